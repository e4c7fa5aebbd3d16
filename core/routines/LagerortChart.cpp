/*
 * Keeps the bars of four series in a model and paints them as a page of rows. The model's
 * geaendert signal makes the widget limit its scroll position again and repaint. Painting and hit
 * testing both go through balkenRechteck, which rests on zeichenflaeche, zeilenhoehe and
 * xFuerWert, so a change to that geometry moves the picture and the clickable areas together. Row
 * numbers count from the top of the model, not of the page; m_ersteZeile converts between the two.
 */
#include "LagerortChart.h"
#include "text/GermanFormat.h"
#include "text/WindowsColor.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

QColor UFarbeAusWindows(int farbe) { return windowsColor(farbe); }

namespace {

QString wertText(double wert) { return German::number(wert); }

// A tick step of 1, 2 or 5 times a power of ten giving about five ticks.
double teilung(double maximum) {
    // A maximum of 120 gives a raw step of 24 and a power of ten of 10; 10 and 20 are too small,
    // so the step is 50 and the ticks are 0, 50 and 100. The maximum must be above zero because of
    // the logarithm; achsenZeichnen passes at least 1.
    const double roh = maximum / 5;
    const double zehner = std::pow(10.0, std::floor(std::log10(roh)));
    for (double f : {1.0, 2.0, 5.0})
        if (roh <= f * zehner) return f * zehner;
    return 10 * zehner;
}

constexpr int RandLinks = 160; // room for the location labels
constexpr int RandRechts = 50; // room for the value marks of the arrows
constexpr int RandOben = 40;
constexpr int RandUnten = 50;

} // namespace

// --- series -----------------------------------------------------------------

void TLagerortChartSerie::hinzufuegen(double wert, double position, const QString& beschriftung, int farbe) {
    // upper_bound places a bar behind those with an equal position, so bars of one row keep the
    // order in which they were added.
    auto stelle = std::upper_bound(m_balken.begin(), m_balken.end(), position,
                                   [](double p, const TGrafikBalken& b) { return p < b.position; });
    m_balken.insert(stelle, TGrafikBalken{beschriftung, farbe, wert, position});
}

int TLagerortChartSerie::indexBeiPosition(int position) const {
    // Positions may be fractional and are rounded to their row: 1.8 and 2.2 both belong to row 2.
    // If several bars share a row, the first one in the list is returned.
    for (int i = 0; i < m_balken.size(); ++i)
        if (qRound(m_balken[i].position) == position) return i;
    return -1;
}

// --- model ------------------------------------------------------------------

TLagerortChartModell::TLagerortChartModell(QObject* parent)
    : QObject(parent),
      m_serien{{false, false, false, GrafikBlau},
               {true, true, true, GrafikRot},
               {false, false, false, GrafikHellcyan},
               {false, false, false, GrafikBlau}} {}

// Numbers outside 1 to 4 are limited to the nearest series instead of reading past the array: 0
// gives Series1, 9 gives Series4.
TLagerortChartSerie& TLagerortChartModell::serie(int nummer) { return m_serien[std::clamp(nummer, 1, 4) - 1]; }
const TLagerortChartSerie& TLagerortChartModell::serie(int nummer) const {
    return m_serien[std::clamp(nummer, 1, 4) - 1];
}

const QVector<int>& TLagerortChartModell::zeichenfolge() {
    static const QVector<int> folge{2, 3, 1, 4};
    return folge;
}

// Sends the signal itself. Code that sets aktiv directly has to call geaendertMelden afterwards.
void TLagerortChartModell::serieAktivieren(int nummer, bool aktiv) {
    serie(nummer).aktiv = aktiv;
    emit geaendert();
}

// Gaps count as rows: bars at positions 0 and 4 alone make five rows. Without active bars the
// result is 0.
int TLagerortChartModell::zeilen() const {
    int zeilen = 0;
    for (const TLagerortChartSerie& s : m_serien)
        if (s.aktiv)
            for (const TGrafikBalken& b : s.balken()) zeilen = std::max(zeilen, qRound(b.position) + 1);
    return zeilen;
}

QString TLagerortChartModell::zeilenbeschriftung(int position) const {
    for (int n : {1, 4, 3, 2}) {
        const TLagerortChartSerie& s = serie(n);
        const int i = s.aktiv ? s.indexBeiPosition(position) : -1;
        if (i >= 0) return s.balken(i).beschriftung;
    }
    return {};
}

// Starts at 0, so a model that is empty or has only negative values yields 0; the callers raise
// that to 1 before dividing.
double TLagerortChartModell::groessterWert() const {
    double m = 0;
    for (const TLagerortChartSerie& s : m_serien)
        if (s.aktiv)
            for (const TGrafikBalken& b : s.balken()) m = std::max(m, b.wert);
    return m;
}

// --- widget -----------------------------------------------------------------

TLagerortChart::TLagerortChart(QWidget* parent) : QWidget(parent) {
    setMinimumSize(320, 200);
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
}

void TLagerortChart::setModell(TLagerortChartModell* modell) {
    // Without this, the previous model would go on triggering repaints here. The widget does not
    // own the model and keeps a plain pointer, so a model must be replaced or set to null here
    // before it is destroyed.
    if (m_modell) disconnect(m_modell, nullptr, this, nullptr);
    m_modell = modell;
    if (m_modell)
        connect(m_modell, &TLagerortChartModell::geaendert, this, [this] { setErsteZeile(m_ersteZeile); });
    setErsteZeile(0);
}

void TLagerortChart::setBalkenProSeite(int anzahl) {
    m_proSeite = std::max(0, anzahl);
    setErsteZeile(m_ersteZeile);
}

void TLagerortChart::setErsteZeile(int zeile) {
    const int zeilen = m_modell ? m_modell->zeilen() : 0;
    // The last page stays full: with 12 rows and 5 per page the first row ranges from 0 to 7. When
    // all rows fit, it is 0.
    m_ersteZeile = std::clamp(zeile, 0, std::max(0, zeilen - sichtbareZeilen()));
    update();
}

int TLagerortChart::sichtbareZeilen() const {
    const int zeilen = m_modell ? m_modell->zeilen() : 0;
    // Never below 1, because zeilenhoehe divides by it. A fixed page size keeps the row height
    // constant even when the model has fewer rows.
    return m_proSeite > 0 ? m_proSeite : std::max(1, zeilen);
}

QRectF TLagerortChart::zeichenflaeche() const {
    // The minimum of 10 pixels keeps width and height positive in a very small widget, so the row
    // height stays above zero for the divisions that use it.
    return QRectF(RandLinks, RandOben, std::max(10, width() - RandLinks - RandRechts),
                  std::max(10, height() - RandOben - RandUnten));
}

double TLagerortChart::zeilenhoehe() const { return zeichenflaeche().height() / sichtbareZeilen(); }

int TLagerortChart::positionBeiHoehe(int y) const {
    // Inverse of the row centre in balkenRechteck. With the area's top at 40, rows 30 high and
    // first row 2, y = 55 gives 2 + 0.5 - 0.5 = 2. The result is not limited to existing rows, so
    // callers must check it.
    const double wert = m_ersteZeile + (y - zeichenflaeche().top()) / zeilenhoehe() - 0.5;
    return int(std::lround(wert));
}

double TLagerortChart::xFuerWert(double wert) const {
    const QRectF f = zeichenflaeche();
    // The maximum covers all rows of the active series, not just the visible page, so the scale
    // does not change while scrolling. Negative values are drawn with length zero.
    const double maximum = m_modell ? std::max(1.0, m_modell->groessterWert()) : 1.0;
    return f.left() + std::max(0.0, wert) / maximum * f.width();
}

QRectF TLagerortChart::balkenRechteck(const TGrafikBalken& b) const {
    const QRectF f = zeichenflaeche();
    const double h = zeilenhoehe();
    const double mitte = f.top() + (b.position - m_ersteZeile + 0.5) * h;
    // A bar fills 70 percent of its row height, 35 above and 35 below the centre, which leaves a
    // gap to its neighbours.
    return QRectF(QPointF(f.left(), mitte - h * 0.35), QPointF(xFuerWert(b.wert), mitte + h * 0.35));
}

bool TLagerortChart::balkenBei(const QPoint& punkt, int& serie, int& index) const {
    if (!m_modell) return false;
    const QVector<int>& folge = TLagerortChartModell::zeichenfolge();
    // Runs through the drawing order backwards, so where bars overlap the one painted last is
    // found first. The output parameters are written only on a hit.
    for (auto n = folge.rbegin(); n != folge.rend(); ++n) {
        const TLagerortChartSerie& s = m_modell->serie(*n);
        if (!s.aktiv) continue;
        for (int i = 0; i < s.anzahl(); ++i) {
            QRectF r = balkenRechteck(s.balken(i));
            // Bars of zero or tiny length get a clickable width of 2 pixels.
            if (r.width() < 2) r.setWidth(2);
            if (r.contains(punkt)) {
                serie = *n;
                index = i;
                return true;
            }
        }
    }
    return false;
}

void TLagerortChart::achsenZeichnen(QPainter& p) const {
    const QRectF f = zeichenflaeche();
    p.setPen(palette().color(QPalette::Text));
    QFont titelSchrift = font();
    titelSchrift.setBold(true);
    p.setFont(titelSchrift);
    p.drawText(QRectF(0, 4, width(), RandOben - 8), Qt::AlignCenter | Qt::TextWordWrap,
               m_modell ? m_modell->titel : titel);
    p.setFont(font());
    p.drawText(QRectF(0, height() - 18, width(), 16), Qt::AlignCenter, fuss);
    p.drawLine(f.bottomLeft(), f.bottomRight());
    p.drawLine(f.topLeft(), f.bottomLeft());

    const double maximum = m_modell ? std::max(1.0, m_modell->groessterWert()) : 1.0;
    const double schritt = teilung(maximum);
    // The small tolerance keeps the last tick when rounding puts k * schritt just above the
    // maximum.
    for (int k = 0; k * schritt <= maximum * 1.0000001; ++k) {
        const double x = xFuerWert(k * schritt);
        p.drawLine(QPointF(x, f.bottom()), QPointF(x, f.bottom() + 4));
        // Alternate rows of labels so that long numbers do not collide.
        const double y = f.bottom() + 6 + (k % 2) * 10;
        p.drawText(QRectF(x - 40, y, 80, 14), Qt::AlignHCenter | Qt::AlignTop, wertText(k * schritt));
    }
    if (!m_modell) return;
    const double h = zeilenhoehe();
    // A page can reach beyond the last row, so the loop ends at whichever comes first.
    const int bis = std::min(m_modell->zeilen(), m_ersteZeile + sichtbareZeilen());
    for (int z = m_ersteZeile; z < bis; ++z) {
        const QRectF zeile(2, f.top() + (z - m_ersteZeile) * h, RandLinks - 6, h);
        p.drawText(zeile, Qt::AlignRight | Qt::AlignVCenter,
                   fontMetrics().elidedText(m_modell->zeilenbeschriftung(z), Qt::ElideLeft, int(zeile.width())));
    }
    p.save();
    // Moves the origin to the middle of the axis before turning, so the text rectangle can be
    // centred on zero; restore then undoes the rotation, font and pen.
    p.translate(10, f.center().y());
    p.rotate(-90);
    QFont klein = font();
    // A font sized in pixels reports -1 as its point size; the lower bound of 6 covers that case
    // too.
    klein.setPointSizeF(std::max(6.0, klein.pointSizeF() * 0.8));
    p.setFont(klein);
    p.setPen(palette().color(QPalette::PlaceholderText));
    p.drawText(QRectF(-f.height() / 2, -8, f.height(), 16), Qt::AlignCenter, achsentitel);
    p.restore();
}

void TLagerortChart::serieZeichnen(QPainter& p, const TLagerortChartSerie& s) const {
    const QRectF f = zeichenflaeche();
    for (const TGrafikBalken& b : s.balken()) {
        const QRectF r = balkenRechteck(b);
        if (r.bottom() < f.top() || r.top() > f.bottom()) continue;
        p.setBrush(UFarbeAusWindows(s.zeichenfarbe(b)));
        p.setPen(s.umriss() ? QPen(Qt::black) : QPen(Qt::NoPen));
        if (s.pfeile()) {
            // The head is 80 percent of the bar height long, but never longer than the bar: at
            // height 20 it is 16 for a width of 100, and 10 for a width of 10, where no shaft
            // remains.
            const double spitze = std::min(r.width(), r.height() * 0.8);
            QPainterPath pfeil;
            pfeil.moveTo(r.left(), r.top() + r.height() * 0.25);
            pfeil.lineTo(r.right() - spitze, r.top() + r.height() * 0.25);
            pfeil.lineTo(r.right() - spitze, r.top());
            pfeil.lineTo(r.right(), r.center().y());
            pfeil.lineTo(r.right() - spitze, r.bottom());
            pfeil.lineTo(r.right() - spitze, r.bottom() - r.height() * 0.25);
            pfeil.lineTo(r.left(), r.bottom() - r.height() * 0.25);
            pfeil.closeSubpath();
            p.drawPath(pfeil);
        } else {
            p.drawRect(r);
        }
        if (s.wertAnzeigen()) {
            p.setPen(palette().color(QPalette::Text));
            p.drawText(QRectF(r.right() + 4, r.top(), RandRechts - 6, r.height()), Qt::AlignLeft | Qt::AlignVCenter,
                       wertText(b.wert));
        }
    }
}

void TLagerortChart::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    achsenZeichnen(p);
    if (!m_modell) return;
    // Cuts off bars that reach past the page at top or bottom, but leaves the right margin open
    // for the value texts.
    p.setClipRect(zeichenflaeche().adjusted(0, 0, RandRechts, 0));
    for (int n : TLagerortChartModell::zeichenfolge()) {
        const TLagerortChartSerie& s = m_modell->serie(n);
        if (s.aktiv) serieZeichnen(p, s);
    }
}

void TLagerortChart::mousePressEvent(QMouseEvent* e) {
    const QPoint punkt = e->position().toPoint();
    if (e->button() == Qt::RightButton) {
        // Remembers where the drag began; a value of 0 or more in m_ziehStartY marks a drag in
        // progress.
        m_ziehStartY = punkt.y();
        m_ziehStartZeile = m_ersteZeile;
    }
    emit mausGedrueckt(e->button(), positionBeiHoehe(punkt.y()));
    int serie = 0, index = -1;
    if (e->button() == Qt::LeftButton && balkenBei(punkt, serie, index)) emit balkenGeklickt(serie, index);
}

void TLagerortChart::mouseMoveEvent(QMouseEvent* e) {
    if (m_ziehStartY < 0) return;
    // Vertical panning only: dragging down shows the rows above.
    const int zeilen = int(std::lround((m_ziehStartY - e->position().y()) / zeilenhoehe()));
    setErsteZeile(m_ziehStartZeile + zeilen);
}

void TLagerortChart::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() == Qt::RightButton) m_ziehStartY = -1;
}

void TLagerortChart::wheelEvent(QWheelEvent* e) {
    // The wheel belongs to the window (it changes the quantity there).
    e->ignore();
}
