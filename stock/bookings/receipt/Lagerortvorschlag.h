#pragma once
// The choice of storage locations for a receipt: which locations a list
// offers for an article, in which order, which entry is preselected and which
// chart bars go with them. It works on rows already read (the article's own
// location rows and the rows of the proposal statement), so the receipt page,
// the transfer target list and the movement line editor share it and each
// writes the result into its own list.
//
// The modes (`LagerortvorschlagModus`; any other value counts as 'A'):
//   'A'   every own location first, then every other location;
//   'AST' own locations that exist and are not locked, then unlocked
//         locations of the required warehouse and type;
//   'AF', 'AF1'  no own locations; free unlocked locations of the required
//         warehouse and type;
//   'AFZ' own locations as 'AST', then as 'AF'.

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>

enum class TVorschlagModus { A,
                             AST,
                             AF,
                             AF1,
                             AFZ };

// The mode of a setting value ('A', 'AST', 'AF', 'AF1', 'AFZ'; else 'A').
TVorschlagModus UVorschlagModus(const QString& wert);

// The proposal statement of a mode, with or without the chart's columns
// (Bestand_Max, Anzahl). The free-location modes always read the count of
// articles (Anzahl1). Ordered by warehouse and location.
QString UVorschlagSql(TVorschlagModus modus, bool grafik);

// One row of the proposal statement. Columns the statement does not read
// stay empty or 0.
struct TVorschlagLagerort {
    QString lager; // warehouse number as text
    QString lagerort;
    QString lagerorttyp;
    QString gesperrt;
    double bestandMax = 0; // Bestand_Max
    qint64 anzahl1 = 0;    // number of Lagerorte rows at the location
    double anzahl = 0;     // stock of all articles at the location
};

// One location row of the article (its Lagerorte rows in their list order).
struct TEigenerLagerort {
    QString lager;
    QString lagerort;
    double bestand = 0; // Lagerortbestand
};

struct TVorschlagEingabe {
    TVorschlagModus modus = TVorschlagModus::A;
    QString erfordLager; // ERFORD_LAGER of the article
    QString erfordTyp;   // ERFORD_LAGERORTTYP of the article
    bool grafik = false; // also compute the chart bars
    QVector<TEigenerLagerort> eigene;
    QVector<TVorschlagLagerort> zeilen;
};

// A bar for the location chart (series 1 to 3; colours blue-green-red,
// series 1 colours before its colour rule).
struct TVorschlagBalken {
    int serie = 1;
    QString beschriftung;
    int farbe = 0;
    double wert = 0;
    int position = 0;
};

struct TVorschlag {
    QStringList eintraege; // entry texts, own locations first
    int anzahlEigene = 0;  // own locations at the head of the list
    int auswahl = -1;      // entry to select, -1: none
    QVector<TVorschlagBalken> balken;
    // The listed own locations by key (UVorschlagSchluessel): their entry.
    QHash<QString, int> eigenePositionen;
};

// The rows of the statement by warehouse and location.
using TVorschlagIndex = QHash<QString, int>;
QString UVorschlagSchluessel(const QString& lager, const QString& lagerort);
TVorschlagIndex UVorschlagIndex(const QVector<TVorschlagLagerort>& zeilen);

// Lists every own location (a green bar each); returns the bars drawn.
int UEigeneLagerorteVorschlagen(const TVorschlagEingabe& e, TVorschlag& v);
// Lists the own locations that the statement holds and that are not locked
// there; returns the bars drawn.
int UEigeneFreieLagerorteVorschlagen(const TVorschlagEingabe& e, const TVorschlagIndex& index, TVorschlag& v);

// The whole choice: own locations by the mode, then the statement's rows
// that pass the mode's tests (required warehouse, required type, not locked,
// free), the bars, and the entry to select (the first when the article has
// exactly one location row and some own location is listed, or when the list
// holds exactly one entry).
TVorschlag ULagerortVorschlagBerechnen(const TVorschlagEingabe& e);
