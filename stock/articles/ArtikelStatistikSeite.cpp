// The statistics page: the chart of monthly issues and month-end stock with
// its key figures, paging, printing and copying; and the double click on the
// goods-issue quantity.
#include "ArtikelSeite.h"

#include "datamodule/DataModuleMain.h"
#include "dialogs/Dialogs.h"
#include "report/Document.h"
#include "report/OutputService.h"
#include "text/GermanFormat.h"
#include "widgets/DBGrid.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtCharts/QAreaSeries>
#include <QtCharts/QCategoryAxis>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QLineSeries>
#include <QtCharts/QValueAxis>
#include <algorithm>

namespace {

// Computes an article's monthly issues and stock, shows them as two curves and prints or copies
// the chart. statistikAnlegen builds the chart once and connects the buttons; the compute handler
// then fills m_statistik, from which statistikZeigen loads the complete series. Paging only moves
// m_ersterPunkt and has statistikSeiteZeichnen set the axes to another stretch of the same points.
// Printing draws the current page anew from m_statistik, whereas copying grabs the chart view from
// the screen. The double click on the issue quantity is independent of all this.
const QString kAnfangstitel = QStringLiteral("Warenausgänge und Lagerbstände / Monat");

// The two accessors rely on the order of the addSeries calls in statistikAnlegen: index 0 is the
// line, index 1 the area. The casts are unchecked, so a series inserted before them would be taken
// for the wrong type.
QLineSeries* mengenreihe(QChart* c) { return static_cast<QLineSeries*>(c->series().value(0)); }
QAreaSeries* bestandsreihe(QChart* c) { return static_cast<QAreaSeries*>(c->series().value(1)); }

} // namespace

// Builds the chart inside its container widget, hides the controls that need a result and connects
// the handlers. Without a container no chart is made, which is why statistikTitel and the compute
// handler test m_chart.
void TArtikelSeite::statistikAnlegen() {
    if (!m_s.ChartArtikelStatistik) return;
    m_chart = new QChart;
    m_chart->setObjectName(QStringLiteral("ChartArtikelStatistikChart"));
    m_chart->legend()->hide();
    m_chart->setTitle(kAnfangstitel);
    auto* series1 = new QLineSeries;
    series1->setName(QStringLiteral("Series1"));
    series1->setColor(Qt::red);
    series1->setPointLabelsVisible(true);
    series1->setPointLabelsFormat(QStringLiteral("@yPoint"));
    // An area series does not own its line: the line belongs to it as a child.
    auto* series2 = new QAreaSeries;
    series2->setUpperSeries(new QLineSeries(series2));
    series2->setName(QStringLiteral("Series2"));
    series2->setColor(Qt::yellow);
    series2->setBorderColor(QColor(Qt::yellow).darker(130));
    series2->setPointLabelsVisible(true);
    series2->setPointLabelsFormat(QStringLiteral("@yPoint"));
    // A series must belong to the chart before an axis can be attached to it, and this order fixes
    // the indexes that mengenreihe and bestandsreihe use.
    m_chart->addSeries(series1);
    m_chart->addSeries(series2);

    // The issues run along the upper month axis, the stock along the lower one.
    // statistikSeiteZeichnen must give both the same range, or the curves would shift against each
    // other; the shared left axis keeps their heights comparable.
    auto* oben = new QCategoryAxis;
    oben->setTitleText(QStringLiteral("Monat/Jahr"));
    auto* unten = new QCategoryAxis;
    auto* links = new QValueAxis;
    links->setTitleText(QStringLiteral("Menge"));
    links->setMin(0);
    for (auto* achse : {oben, unten}) achse->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    m_chart->addAxis(oben, Qt::AlignTop);
    m_chart->addAxis(unten, Qt::AlignBottom);
    m_chart->addAxis(links, Qt::AlignLeft);
    series1->attachAxis(oben);
    series1->attachAxis(links);
    series2->attachAxis(unten);
    series2->attachAxis(links);

    // The view takes ownership of the chart and is itself a child of the container.
    m_chartView = new QChartView(m_chart, m_s.ChartArtikelStatistik);
    m_chartView->setObjectName(QStringLiteral("ChartArtikelStatistikView"));
    m_chartView->setRenderHint(QPainter::Antialiasing);
    m_chartView->setRubberBand(QChartView::HorizontalRubberBand);
    auto* layout = new QVBoxLayout(m_s.ChartArtikelStatistik);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_chartView);
    m_s.ChartArtikelStatistik->setMinimumHeight(200);
    m_s.ChartArtikelStatistik->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);

    // Hidden until the first computation; the compute button is always shown.
    for (QWidget* w : {static_cast<QWidget*>(m_s.ChartArtikelStatistik), static_cast<QWidget*>(m_s.SpeedBtnStatistikDrucken),
                       static_cast<QWidget*>(m_s.SpeedBtnStatistikGrafikKopieren),
                       static_cast<QWidget*>(m_s.SpeedBtnStatistikNaechsteSeite),
                       static_cast<QWidget*>(m_s.SpeedBtnStatistikVorherigeSeite)})
        if (w) w->setVisible(false);
    m_s.SpeedBtnStatistikBerechnen->setToolTip(QStringLiteral("Berechnet die Warenausgangs-Statisitk erneut"));
    m_s.SpeedBtnStatistikDrucken->setToolTip(QStringLiteral("Druckt die angezeigte Grafik"));
    m_s.SpeedBtnStatistikGrafikKopieren->setToolTip(QStringLiteral("Kopiert die Grafik in die Zwischenablage"));
    verbinden(m_s.SpeedBtnStatistikBerechnen, &QToolButton::clicked, &TArtikelSeite::SpeedBtnStatistikBerechnenClick);
    verbinden(m_s.SpeedBtnStatistikNaechsteSeite, &QToolButton::clicked,
              &TArtikelSeite::SpeedBtnStatistikNaechsteSeiteClick);
    verbinden(m_s.SpeedBtnStatistikVorherigeSeite, &QToolButton::clicked,
              &TArtikelSeite::SpeedBtnStatistikVorherigeSeiteClick);
    verbinden(m_s.SpeedBtnStatistikDrucken, &QToolButton::clicked, &TArtikelSeite::SpeedBtnStatistikDruckenClick);
    verbinden(m_s.SpeedBtnStatistikGrafikKopieren, &QToolButton::clicked,
              &TArtikelSeite::SpeedBtnStatistikGrafikKopierenClick);
    // The same computation also runs when the statistics are reported outdated, without a click.
    verbinden(&TEreignisse::instanz(), &TEreignisse::artikelstatistikVeraltet,
              &TArtikelSeite::SpeedBtnStatistikBerechnenClick);

    if (m_s.DBGridLagerorte) {
        Widgets::TDBGrid* grid = m_s.DBGridLagerorte;
        // Runs while the grid paints, so no error may leave it: on a failure, or when the rule
        // gives no colour, the cell keeps the style it came with.
        grid->OnDrawCell = [grid](QPainter&, const QRect&, const Widgets::CellInfo& cell, Widgets::CellStyle& style) {
            try {
                const QColor beschriftung = grid->palette().color(QPalette::Active, QPalette::Highlight);
                const auto farbe = ULagerortZellfarbe(cell.selected, cell.value(QStringLiteral("LAGER")),
                                                      cell.value(QStringLiteral("GESPERRT")), beschriftung);
                if (farbe) style.background = *farbe;
            } catch (...) {
            }
        };
    }
}

QString TArtikelSeite::statistikTitel() const { return m_chart ? m_chart->title() : QString(); }

// The whole computation replaces both series and the title; a database error
// leaves the title as it was and goes on to the error display.
void TArtikelSeite::SpeedBtnStatistikBerechnenClick() {
    if (!m_chart) return;
    // The old result goes first. If the computation then throws, both series are empty and the
    // paging handlers find no further page, rather than old figures standing under another
    // article.
    m_ersterPunkt = 0;
    m_statistik = {};
    mengenreihe(m_chart)->clear();
    bestandsreihe(m_chart)->upperSeries()->clear();
    // Undoes a zoom made with the rubber band before the new page range is set.
    m_chart->zoomReset();
    const QString artikelnummer = DataModuleMain->ZQueryMain->value(QStringLiteral("ARTIKELNUMMER")).toString();
    // Filled locally and taken over only after the call has returned, so a failed computation
    // leaves no half-filled result in m_statistik.
    TStatistikErgebnis e;
    Statistik_Berechnen(artikelnummer, e.monate, e.durchschnittsbestand, e.umschlag, e.lagertage, true, &e.punkte);
    m_statistik = e;
    statistikZeigen();
    for (QWidget* w : {static_cast<QWidget*>(m_s.ChartArtikelStatistik), static_cast<QWidget*>(m_s.SpeedBtnStatistikDrucken),
                       static_cast<QWidget*>(m_s.SpeedBtnStatistikGrafikKopieren),
                       static_cast<QWidget*>(m_s.SpeedBtnStatistikNaechsteSeite),
                       static_cast<QWidget*>(m_s.SpeedBtnStatistikVorherigeSeite)})
        if (w) w->setVisible(true);
    m_chart->setTitle(UStatistikTitel(m_statistik));
}

// Loads all points of the result, not just those of the page; the axis ranges decide which are
// visible. replace() swaps the whole list at once instead of updating the chart for each point.
void TArtikelSeite::statistikZeigen() {
    QLineSeries* menge = mengenreihe(m_chart);
    QLineSeries* bestand = bestandsreihe(m_chart)->upperSeries();
    QList<QPointF> mengen, bestaende;
    for (const TStatistikPunkt& p : m_statistik.punkte) {
        mengen << QPointF(p.x, p.menge);
        bestaende << QPointF(p.x, p.bestand);
    }
    menge->replace(mengen);
    bestand->replace(bestaende);
    statistikSeiteZeichnen();
}

// One page of at most 24 points; the left axis from 0 to the highest value shown.
void TArtikelSeite::statistikSeiteZeichnen() {
    const QList<QAbstractAxis*> achsen = m_chart->axes();
    const int von = m_ersterPunkt;
    // Exclusive end of the page. With 30 points and von = 24 it is min(30, 48) = 30, so the second
    // page has six points.
    const int bis = std::min<int>(int(m_statistik.punkte.size()), von + PunkteJeSeite);
    double hoechster = 0;
    for (QAbstractAxis* a : achsen) {
        auto* kategorien = qobject_cast<QCategoryAxis*>(a);
        if (!kategorien) continue;
        // The old labels must go first: the axis accepts no label twice and wants ascending end
        // values, which paging back would break. categoriesLabels() returns a copy, so removing
        // inside the loop is possible.
        for (const QString& l : kategorien->categoriesLabels()) kategorien->remove(l);
        kategorien->setStartValue(von + 0.5);
        for (int i = von; i < bis; ++i) kategorien->append(m_statistik.punkte[i].beschriftung, i + 1.5);
        // The range is a full page wide even when fewer points are left: von = 24 gives 24.5 to
        // 48.5, so the spacing stays the same on the last page.
        kategorien->setRange(von + 0.5, von + PunkteJeSeite + 0.5);
    }
    for (int i = von; i < bis; ++i)
        hoechster = std::max({hoechster, m_statistik.punkte[i].menge, m_statistik.punkte[i].bestand});
    // A tenth of headroom leaves space for the labels above the curve: a highest value of 100
    // gives an axis up to 110. With nothing above zero it ends at 1, as a range from 0 to 0 could
    // not be drawn.
    for (QAbstractAxis* a : achsen)
        if (auto* werte = qobject_cast<QValueAxis*>(a)) werte->setRange(0, hoechster > 0 ? hoechster * 1.1 : 1);
}

void TArtikelSeite::SpeedBtnStatistikNaechsteSeiteClick() {
    // With exactly 48 points the second page is the last: 24 + 24 >= 48 returns, so no empty page
    // appears. An empty result returns here too.
    if (m_ersterPunkt + PunkteJeSeite >= m_statistik.punkte.size()) return;
    m_ersterPunkt += PunkteJeSeite;
    statistikSeiteZeichnen();
}

void TArtikelSeite::SpeedBtnStatistikVorherigeSeiteClick() {
    if (m_ersterPunkt == 0) return;
    m_ersterPunkt = std::max(0, m_ersterPunkt - PunkteJeSeite);
    statistikSeiteZeichnen();
}

namespace {

// The chart of the page shown, drawn as lines and texts on a landscape page
// with the margins 5, 40, 5, 40 percent (left, top, right, bottom).
Report::Document statistikDokument(const QString& titel, const TStatistikErgebnis& e, int von, int anzahl) {
    Report::Document doc(297, 210);
    Report::Page& seite = doc.addPage();
    // The plot area spans 14.85 to 282.15 across and 84 to 126 down. y grows downwards, so unten
    // is the larger value.
    const double links = 297 * 0.05, rechts = 297 * 0.95, oben = 210 * 0.40, unten = 210 * 0.60;
    const auto text = [&seite](const QRectF& r, const QString& t, double groesse = 7, int ausrichtung = Qt::AlignCenter) {
        Report::PageItem i;
        i.rect = r;
        i.text = t;
        i.fontSize = groesse;
        i.align = ausrichtung;
        seite.items << i;
    };
    const auto linie = [&seite](QPointF a, QPointF b) {
        Report::PageItem i;
        i.kind = Report::PageItem::Line;
        // The rectangle carries the two end points. A line rising to the right has a negative
        // height; normalising it would turn it into a falling one.
        i.rect = QRectF(a, b);
        seite.items << i;
    };
    text(QRectF(links, oben - 22, rechts - links, 8), titel, 8);
    text(QRectF(links, oben - 13, rechts - links, 5), QStringLiteral("Monat/Jahr"), 7);
    linie({links, unten}, {rechts, unten});
    linie({links, oben}, {links, unten});
    const int bis = std::min<int>(int(e.punkte.size()), von + anzahl);
    double hoechster = 0;
    for (int i = von; i < bis; ++i) hoechster = std::max({hoechster, e.punkte[i].menge, e.punkte[i].bestand});
    // Keeps the division in punkt away from zero when the page has no positive value.
    if (hoechster <= 0) hoechster = 1;
    // Divided by the page size, not by the points left, so a short last page keeps its column
    // width: 267.3 / 24 is about 11.14.
    const double schritt = (rechts - links) / anzahl;
    const auto punkt = [&](int i, double wert) {
        // The point lies in the middle of its column, scaled as on the screen. With a highest
        // value of 100, that value lands at 126 - 42 * 100 / 110, about 87.8, just below the top
        // edge at 84.
        return QPointF(links + (i - von + 0.5) * schritt, unten - (unten - oben) * wert / (hoechster * 1.1));
    };
    for (int i = von; i < bis; ++i) {
        const TStatistikPunkt& p = e.punkte[i];
        text(QRectF(links + (i - von) * schritt, oben - 7, schritt, 4), p.beschriftung, 5);
        // The issue figure stands above its point and the stock figure below, so the two stay
        // apart even when both values are equal.
        text(QRectF(punkt(i, p.menge).x() - schritt / 2, punkt(i, p.menge).y() - 4, schritt, 3.5),
             German::number(p.menge), 5);
        text(QRectF(punkt(i, p.bestand).x() - schritt / 2, punkt(i, p.bestand).y() + 0.5, schritt, 3.5),
             German::number(p.bestand), 5);
        // The first point of a page has no predecessor on it, so no line comes in from the page
        // before.
        if (i > von) {
            linie(punkt(i - 1, e.punkte[i - 1].menge), punkt(i, p.menge));
            linie(punkt(i - 1, e.punkte[i - 1].bestand), punkt(i, p.bestand));
        }
    }
    text(QRectF(0, oben, links - 1, 5), QStringLiteral("Menge"), 6, Qt::AlignRight | Qt::AlignVCenter);
    doc.setComplete();
    return doc;
}

} // namespace

void TArtikelSeite::SpeedBtnStatistikDruckenClick() {
    if (!Dlg::askYesNo(UKatalogtext(702))) return;
    // Drawn from the figures and not from the view, so a zoom on the screen does not affect the
    // print.
    Report::Document doc =
        statistikDokument(statistikTitel(), m_statistik, m_ersterPunkt, PunkteJeSeite);
    Report::PrintSetup setup;
    setup.destination = Report::Destination::Printer;
    QString fehler;
    Report::printShowingError(doc, QStringLiteral("Statistik"), setup, m_s.fenster, &fehler);
    if (m_chartView) m_chartView->update();
}

void TArtikelSeite::SpeedBtnStatistikGrafikKopierenClick() {
    // isHidden() asks whether the container itself was hidden, as it is until the first
    // computation; a tab page merely out of sight does not count.
    if (!m_s.ChartArtikelStatistik || m_s.ChartArtikelStatistik->isHidden()) {
        Dlg::showInformation(UKatalogtext(701));
        return;
    }
    if (!Dlg::askYesNo(UKatalogtext(700))) return;
    // Takes the view as it is displayed, including the page and any zoom.
    QApplication::clipboard()->setPixmap(m_chartView->grab());
}

// The article's whole stock into the issue quantity; a failure changes nothing.
void TArtikelSeite::EditWarenausgangMengeDblClick() {
    try {
        const Db::Field& f = DataModuleMain->ZQueryMain->fieldByName(QStringLiteral("LAGERBESTAND"));
        // A NULL stock empties the edit instead of writing a zero.
        m_s.EditWarenausgangMenge->setText(f.isNull() ? QString() : German::number(f.asFloat()));
    } catch (...) {
    }
}
