#pragma once
// The location chart: storage locations as horizontal bars of four series.
//
// TLagerortChartModell holds the bars; the routines of UtilityGrafik fill it
// and tests read it without painting. TLagerortChart paints a model: one row
// per position (position 0 at the top, a page of rows at a time, scrolled
// vertically by dragging with the right mouse button), bars of all active
// series starting at the same baseline and overlapping in the drawing order
// Series2, Series3, Series1, Series4. Each bar has its own colour; Series2
// draws arrows with an outline and its value beside each arrow.
//
// Colours are Windows colour values (blue-green-red), as the callers and the
// tables keep them; they become QColor only for painting.

#include <QObject>
#include <QString>
#include <QVector>
#include <QWidget>

// Colours of the location chart (blue-green-red).
constexpr int GrafikGruen = 0x008000;
constexpr int GrafikGelb = 0x00FFFF;
constexpr int GrafikBlau = 0xFF0000;
constexpr int GrafikRot = 0x0000FF;
constexpr int GrafikHellcyan = 0xFFFF80;
// "No colour of its own": the bar takes its series' colour.
constexpr int GrafikSerienfarbe = 0x20000000;

// A Windows colour value as a colour (text/WindowsColor.h).
QColor UFarbeAusWindows(int farbe);

struct TGrafikBalken {
    QString beschriftung;
    int farbe = GrafikSerienfarbe;
    double wert = 0;     // length along the value axis
    double position = 0; // row on the category axis
};

class TLagerortChartSerie {
public:
    TLagerortChartSerie(bool pfeile, bool umriss, bool wertAnzeigen, int serienfarbe)
        : m_pfeile(pfeile), m_umriss(umriss), m_wertAnzeigen(wertAnzeigen), m_serienfarbe(serienfarbe) {}

    // Adds a bar; the bars stay in ascending order of position.
    void hinzufuegen(double wert, double position, const QString& beschriftung, int farbe);
    void leeren() { m_balken.clear(); }

    const QVector<TGrafikBalken>& balken() const { return m_balken; }
    int anzahl() const { return int(m_balken.size()); }
    const TGrafikBalken& balken(int i) const { return m_balken[i]; }
    // Index of the bar at a position, -1 when there is none.
    int indexBeiPosition(int position) const;
    // The colour a bar is drawn in.
    int zeichenfarbe(const TGrafikBalken& b) const { return b.farbe == GrafikSerienfarbe ? m_serienfarbe : b.farbe; }

    bool aktiv = true;
    bool pfeile() const { return m_pfeile; }
    bool umriss() const { return m_umriss; }
    bool wertAnzeigen() const { return m_wertAnzeigen; }
    // The value marks beside the bars on or off.
    void setWertAnzeigen(bool an) { m_wertAnzeigen = an; }
    int serienfarbe() const { return m_serienfarbe; }

private:
    QVector<TGrafikBalken> m_balken;
    bool m_pfeile, m_umriss, m_wertAnzeigen;
    int m_serienfarbe;
};

class TLagerortChartModell : public QObject {
    Q_OBJECT
public:
    explicit TLagerortChartModell(QObject* parent = nullptr);

    // Series1 to Series4.
    TLagerortChartSerie& serie(int nummer);
    const TLagerortChartSerie& serie(int nummer) const;
    // Drawing order: each series is drawn over the ones before it.
    static const QVector<int>& zeichenfolge();

    void serieAktivieren(int nummer, bool aktiv);
    // Number of rows: one more than the highest position of an active series.
    int zeilen() const;
    // The label of a row: from the first active series (1, 4, 3, 2) that has
    // a bar there.
    QString zeilenbeschriftung(int position) const;
    double groessterWert() const;

    // The chart's title; the views paint it.
    QString titel = QStringLiteral(
        "Lagerorte (Grün=Lagerortbestand dieses Artikels / Blau=Gesamtlagerortbestand / Rot=max. Lagerortbestand)");

    // Call after changing bars so that views repaint.
    void geaendertMelden() { emit geaendert(); }

signals:
    void geaendert();

private:
    TLagerortChartSerie m_serien[4];
};

class TLagerortChart : public QWidget {
    Q_OBJECT
public:
    explicit TLagerortChart(QWidget* parent = nullptr);

    void setModell(TLagerortChartModell* modell);
    TLagerortChartModell* modell() const { return m_modell; }

    // Painted while no model is set; with one, the model's title.
    QString titel = QStringLiteral(
        "Lagerorte (Grün=Lagerortbestand dieses Artikels / Blau=Gesamtlagerortbestand / Rot=max. Lagerortbestand)");
    QString fuss = QStringLiteral("Lagerortbestand");
    QString achsentitel = QStringLiteral("Lager / Lagerortbezeichnung, bei Warenag. (Letztes Eingangsdatum für FIFO)");

    // Rows on one page (0: all rows); scrolling keeps whole rows.
    void setBalkenProSeite(int anzahl);
    int balkenProSeite() const { return m_proSeite; }
    void setErsteZeile(int zeile);
    int ersteZeile() const { return m_ersteZeile; }

    // The row at a vertical pixel position, rounded; negative above the first.
    int positionBeiHoehe(int y) const;
    // The bar under a point, top-most series first: false when none.
    bool balkenBei(const QPoint& punkt, int& serie, int& index) const;

signals:
    // Any mouse button pressed on the chart, with the row at its height.
    void mausGedrueckt(Qt::MouseButton taste, int position);
    // Left button on a bar.
    void balkenGeklickt(int serie, int index);

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;

private:
    QRectF zeichenflaeche() const;
    double zeilenhoehe() const;
    int sichtbareZeilen() const;
    double xFuerWert(double wert) const;
    QRectF balkenRechteck(const TGrafikBalken& b) const;
    void achsenZeichnen(class QPainter& p) const;
    void serieZeichnen(class QPainter& p, const TLagerortChartSerie& s) const;

    TLagerortChartModell* m_modell = nullptr;
    int m_proSeite = 0;
    int m_ersteZeile = 0;
    int m_ziehStartY = -1;
    int m_ziehStartZeile = 0;
};
