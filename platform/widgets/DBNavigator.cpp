/*
 * Builds a row of tool buttons that move through and edit a dataset, with symbols painted in code.
 * A click goes through btnClick, which first asks BeforeAction, then runs the matching dataset
 * call and emits clicked only if that went through. Independently of clicks, signals of the data
 * source lead to updateButtons, which works out from the dataset's state and position which
 * buttons are enabled. The button's number links everything: it indexes the look table and the
 * button array and gives the bit in the visibility mask.
 */
#include "DBNavigator.h"

#include "dialogs/Dialogs.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIconEngine>
#include <QPainter>
#include <QPalette>
#include <QPolygonF>
#include <QToolButton>

namespace Widgets {
namespace {

struct ButtonLook {
    const char* hint;
    const char* name;
};
// Indexed by the button's number, so the entries have to stay in the order of the Button enum.
const ButtonLook kLook[TDBNavigator::kButtonCount] = {
    {"Erster Datensatz", "First"},
    {"Vorheriger Datensatz", "Prior"},
    {"Nächster Datensatz", "Next"},
    {"Letzter Datensatz", "Last"},
    {"Datensatz einfügen", "Insert"},
    {"Datensatz löschen", "Delete"},
    {"Datensatz bearbeiten", "Edit"},
    {"Daten übernehmen", "Post"},
    {"Bearbeitung abbrechen", "Cancel"},
    {"Daten aktualisieren", "Refresh"},
};

// Gives a triangle 6 units wide and 10 high with its left edge at x. For dreieck(true, 6) the
// upright side is at 12 and the tip at (6, 8), pointing left.
QPolygonF dreieck(bool links, double x) {
    return links ? QPolygonF{{x + 6, 3}, {x + 6, 13}, {x, 8}} : QPolygonF{{x, 3}, {x, 13}, {x + 6, 8}};
}

// The buttons' symbols are painted by the program, so every installation
// shows them whatever fonts and icon themes it has. Drawn on a 16 x 16 grid
// scaled to the requested size, in the palette's button text colour.
class SymbolEngine : public QIconEngine {
public:
    explicit SymbolEngine(TDBNavigator::Button b) : m_button(b) {}
    // QIcon asks for a copy when a shared icon is detached; the button's number is all the state
    // there is to copy.
    QIconEngine* clone() const override { return new SymbolEngine(m_button); }

    void paint(QPainter* p, const QRect& rect, QIcon::Mode mode, QIcon::State) override {
        const QPalette pal = QGuiApplication::palette();
        // The colour is read at each painting, so a changed palette shows the next time the symbol
        // is drawn. Apart from disabled, the modes look the same.
        const QColor farbe =
            pal.color(mode == QIcon::Disabled ? QPalette::Disabled : QPalette::Active, QPalette::ButtonText);
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        const double seite = qMin(rect.width(), rect.height());
        // Centres the square symbol in the rectangle: at 24 x 16 the side is 16, and the drawing
        // starts 4 pixels further right.
        p->translate(rect.x() + (rect.width() - seite) / 2.0, rect.y() + (rect.height() - seite) / 2.0);
        p->scale(seite / 16.0, seite / 16.0);
        p->setPen(QPen(farbe, 2.0, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
        p->setBrush(farbe);
        zeichnen(*p, farbe);
        p->restore();
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return scaledPixmap(size, mode, state, 1.0);
    }

    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override {
        QPixmap pm(size * scale);
        pm.fill(Qt::transparent);
        {
            // The inner block ends the painter before the pixmap is handed on. The pixel ratio is
            // set only afterwards, so that paint works in plain pixels: size 16 at scale 2 paints
            // 32 pixels, which then count as 16.
            QPainter p(&pm);
            paint(&p, QRect(QPoint(0, 0), pm.size()), mode, state);
        }
        pm.setDevicePixelRatio(scale);
        return pm;
    }

private:
    void zeichnen(QPainter& p, const QColor& farbe) const {
        switch (m_button) {
        case TDBNavigator::First:
            p.fillRect(QRectF(3, 3, 2, 10), farbe);
            p.drawPolygon(dreieck(true, 6));
            break;
        case TDBNavigator::Prior: p.drawPolygon(dreieck(true, 5)); break;
        case TDBNavigator::Next: p.drawPolygon(dreieck(false, 5)); break;
        case TDBNavigator::Last:
            p.drawPolygon(dreieck(false, 4));
            p.fillRect(QRectF(11, 3, 2, 10), farbe);
            break;
        case TDBNavigator::Insert:
            p.fillRect(QRectF(3, 7, 10, 2), farbe);
            p.fillRect(QRectF(7, 3, 2, 10), farbe);
            break;
        case TDBNavigator::Delete: p.fillRect(QRectF(3, 7, 10, 2), farbe); break;
        case TDBNavigator::Edit: p.drawPolygon(QPolygonF{{3, 11}, {13, 11}, {8, 5}}); break;
        case TDBNavigator::Post:
            p.setBrush(Qt::NoBrush);
            p.drawPolyline(QPolygonF{{3, 8}, {6.5, 11.5}, {13, 4}});
            break;
        case TDBNavigator::Cancel:
            p.drawLine(QPointF(4, 4), QPointF(12, 12));
            p.drawLine(QPointF(12, 4), QPointF(4, 12));
            break;
        case TDBNavigator::Refresh:
            p.setBrush(Qt::NoBrush);
            // Qt counts angles in sixteenths of a degree, anticlockwise from three o'clock. The
            // arc starts at the top and runs 270 degrees, leaving the upper right quarter open for
            // the arrow head.
            p.drawArc(QRectF(3, 3, 10, 10), 90 * 16, 270 * 16);
            // Without a pen the arrow head keeps its exact size; the outline, 2 units wide, would
            // make it bulkier.
            p.setPen(Qt::NoPen);
            p.setBrush(farbe);
            p.drawPolygon(QPolygonF{{7, 0.5}, {11, 3}, {7, 5.5}});
            break;
        }
    }

    TDBNavigator::Button m_button;
};

} // namespace

TDBNavigator::TDBNavigator(QWidget* parent) : QWidget(parent) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (int i = 0; i < kButtonCount; ++i) {
        auto* b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(kLook[i].name));
        b->setIcon(QIcon(new SymbolEngine(Button(i))));
        b->setText(QString::fromUtf8(kLook[i].hint)); // read by screen readers; the icon is shown
        b->setToolTip(QString::fromUtf8(kLook[i].hint));
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        // The number is captured by value, so each button keeps its own after the loop has moved
        // on.
        connect(b, &QToolButton::clicked, this, [this, i] { btnClick(Button(i)); });
        layout->addWidget(b);
        m_buttons[i] = b;
    }
    // No source is set yet, so this disables all the buttons.
    updateButtons();
}

void TDBNavigator::setDataSource(Db::DataSource* source) {
    for (const auto& c : m_links) disconnect(c);
    m_links.clear();
    // The pointer is guarded: when the source is destroyed it becomes null, and the checks in
    // runAction and updateButtons treat that as no dataset.
    m_source = source;
    if (source) {
        m_links << connect(source, &Db::DataSource::stateChanged, this, &TDBNavigator::updateButtons);
        m_links << connect(source, &Db::DataSource::recordChanged, this, &TDBNavigator::updateButtons);
        m_links << connect(source, &Db::DataSource::rowsReset, this, &TDBNavigator::updateButtons);
        m_links << connect(source, &Db::DataSource::dataSetChanged, this, &TDBNavigator::updateButtons);
    }
    updateButtons();
}

void TDBNavigator::setVisibleButtons(int buttons) {
    m_visible = buttons;
    // Each button tests its own bit: a mask of 9 is 1 + 8 and shows First and Last.
    for (int i = 0; i < kButtonCount; ++i) m_buttons[i]->setVisible(m_visible & (1 << i));
}

void TDBNavigator::setHints(const QStringList& hints) {
    m_hints = hints;
    // A list of three hints changes the first three tool tips and gives the other seven their
    // default back. The text for screen readers is not touched.
    for (int i = 0; i < kButtonCount; ++i)
        m_buttons[i]->setToolTip(i < hints.size() ? hints[i] : QString::fromUtf8(kLook[i].hint));
}

void TDBNavigator::btnClick(Button b) {
    if (BeforeAction) {
        try {
            BeforeAction(b);
        } catch (const Db::Abort&) {
            return;
        }
    }
    try {
        // False means that nothing was run, because there is no active dataset or the user
        // declined the deletion; then clicked is not emitted.
        if (!runAction(b)) return;
    } catch (const Db::DatabaseError& e) {
        Dlg::showError(e.message());
        return;
    }
    emit clicked(b);
}

bool TDBNavigator::runAction(Button b) {
    // Looked up after BeforeAction has run, so a dataset the hook closed or replaced is seen in
    // its new state.
    Db::Dataset* ds = m_source ? m_source->dataSet() : nullptr;
    if (!ds || !ds->active()) return false;
    switch (b) {
    case First: ds->first(); break;
    case Prior: ds->prior(); break;
    case Next: ds->next(); break;
    case Last: ds->last(); break;
    case Insert: ds->insert(); break;
    case Delete:
        if (m_confirmDelete && !Dlg::askOkCancel(QStringLiteral("Datensatz löschen?"))) return false;
        ds->deleteRecord();
        break;
    case Edit: ds->edit(); break;
    case Post: ds->post(); break;
    case Cancel: ds->cancel(); break;
    case Refresh: ds->refresh(); break;
    }
    return true;
}

void TDBNavigator::updateButtons() {
    Db::Dataset* ds = m_source ? m_source->dataSet() : nullptr;
    // The checks below start with active or !active, so ds is not used when it is null.
    const bool active = ds && m_source->state() != Db::State::Inactive;
    const bool editing = active && (ds->state() == Db::State::Edit || ds->state() == Db::State::Insert);
    const bool writable = active && !ds->readOnly();
    const bool browse = active && !editing;
    // By position: the Bof/Eof flags may lag behind a move when the record signal comes.
    const bool atStart = !active || ds->recNo() <= 1;
    // The last row read is the end only if no more can be fetched: on record 50 of 50 buffered
    // rows, Next stays enabled while canFetchMore is true.
    const bool atEnd = !active || (!ds->canFetchMore() && ds->recNo() >= ds->bufferedCount());
    // Moving is offered only while browsing; during an edit the user has to post or cancel first.
    m_buttons[First]->setEnabled(browse && !atStart);
    m_buttons[Prior]->setEnabled(browse && !atStart);
    m_buttons[Next]->setEnabled(browse && !atEnd);
    m_buttons[Last]->setEnabled(browse && !atEnd);
    // Unlike Edit, Insert and Delete stay enabled during an edit; Delete also needs a dataset that
    // isn't empty.
    m_buttons[Insert]->setEnabled(writable);
    m_buttons[Delete]->setEnabled(writable && !ds->isEmpty());
    m_buttons[Edit]->setEnabled(writable && browse);
    m_buttons[Post]->setEnabled(editing);
    m_buttons[Cancel]->setEnabled(editing);
    m_buttons[Refresh]->setEnabled(active);
}

} // namespace Widgets
