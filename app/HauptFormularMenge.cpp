// The booking pages' handlers, forwarded to their controller, and the
// window's events: a wheel step anywhere in the window reaches the focused
// quantity field of the booking page shown.
#include "HauptFormular.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWheelEvent>

QLineEdit* THauptFormular::MausradMengenfeld() const { return m_buchungsSeiten->MausradMengenfeld(); }
void THauptFormular::MengeErhoehen() { m_buchungsSeiten->MengeErhoehen(); }
void THauptFormular::MengeVerringern() { m_buchungsSeiten->MengeVerringern(); }
bool THauptFormular::FormMouseWheelUp() { return m_buchungsSeiten->FormMouseWheelUp(); }
bool THauptFormular::FormMouseWheelDown() { return m_buchungsSeiten->FormMouseWheelDown(); }
void THauptFormular::DBGridWareneingaengeMouseDown() { m_buchungsSeiten->DBGridWareneingaengeMouseDown(); }
void THauptFormular::DBGridWarenausgaengeMouseDown() { m_buchungsSeiten->DBGridWarenausgaengeMouseDown(); }
void THauptFormular::DBGridWarenumbuchungenMouseDown() { m_buchungsSeiten->DBGridWarenumbuchungenMouseDown(); }

namespace {

// Whole wheel steps of an event (a step is 120 eighths of a degree).
int radSchritte(const QWheelEvent* e) {
    return e->angleDelta().y() / QWheelEvent::DefaultDeltasPerStep;
}

} // namespace

// Steps that no control of the window took end here, handled.
void THauptFormular::wheelEvent(QWheelEvent* event) {
    event->accept();
}

bool THauptFormular::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Wheel) {
        auto* w = qobject_cast<QWidget*>(watched);
        if (w && w->window() == this && MausradMengenfeld()) {
            const int schritte = radSchritte(static_cast<QWheelEvent*>(event));
            for (int i = 0; i < std::abs(schritte); ++i) schritte > 0 ? FormMouseWheelUp() : FormMouseWheelDown();
            event->accept();
            return true;
        }
    } else if (event->type() == QEvent::MouseButtonPress && watched == PanFilter) {
        // A click on the filter panel switches the filter off while one is on.
        PanFilterClick();
    }
    return QMainWindow::eventFilter(watched, event);
}
