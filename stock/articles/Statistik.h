#pragma once
// The monthly goods-issue statistics of one article: the issue journal walked
// month by month (every month from the first to the last issue, months
// without issues included), one chart point per counted month and four key
// figures. The walk is a pure function over the journal rows; the reading
// routine feeds it from the stock database.

#include <QDate>
#include <QString>
#include <QVector>

// One goods issue as the walk needs it, in journal order (date, time).
struct TAusgangszeile {
    QDate lieferdatum;
    double liefermenge = 0;
    double aktGesamtlagerbestand = 0; // the article's total stock after the issue
};

// One counted month: x from 1, the quantity issued in it, the stock at its
// end and the label "month/year" (3/2021).
struct TStatistikPunkt {
    int x = 0;
    double menge = 0;
    double bestand = 0;
    QString beschriftung;
};

struct TStatistikErgebnis {
    double monate = 0;
    double durchschnittsbestand = 0; // two decimals
    double umschlag = 0;             // turnover rate, two decimals
    double lagertage = 0;            // whole days; a month counts as 30
    QVector<TStatistikPunkt> punkte;
};

// The month walk and the key figures. A last month whose issues sum to 0 or
// less is not counted. With one month or fewer, or when the average stock or
// the rounded turnover is 0, all four figures are 0 (the points stay).
TStatistikErgebnis UStatistikAuswerten(const QVector<TAusgangszeile>& zeilen);

// Reads the article's issues from the stock database (the scratch query
// ZQueryVar1, released on every path) and evaluates them. The points are
// handed back only when asked for. Database errors are thrown.
void Statistik_Berechnen(const QString& artikelnummer, double& monate, double& durchschnittsbestand,
                         double& umschlag, double& lagertage, bool punkte,
                         QVector<TStatistikPunkt>* punkteAusgabe = nullptr);

// The first line of the chart title for the four figures.
QString UStatistikTitel(const TStatistikErgebnis& e);
