// The booking pages' handlers, forwarded to their controller, and the
// window's events: a wheel step anywhere in the window reaches the focused
// quantity field of the booking page shown.
#include "HauptFormular.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWheelEvent>

// Passes the booking pages' signals to m_buchungsSeiten and turns wheel movement into quantity
// steps. For a wheel event eventFilter asks MausradMengenfeld for a quantity field, counts whole
// steps with radSchritte and calls FormMouseWheelUp or FormMouseWheelDown once per step, which
// again end in the controller. Without such a field the event goes its normal way, and wheelEvent
// takes what is left over. The filter sees events only of objects it is installed on, and
// m_buchungsSeiten has to exist before the first of them arrives.
QLineEdit* THauptFormular::MausradMengenfeld() const { return m_buchungsSeiten->MausradMengenfeld(); }
void THauptFormular::MengeErhoehen() { m_buchungsSeiten->MengeErhoehen(); }
void THauptFormular::MengeVerringern() { m_buchungsSeiten->MengeVerringern(); }
// The result is for direct callers; eventFilter ignores it and treats the wheel event as handled
// whatever comes back.
bool THauptFormular::FormMouseWheelUp() { return m_buchungsSeiten->FormMouseWheelUp(); }
bool THauptFormular::FormMouseWheelDown() { return m_buchungsSeiten->FormMouseWheelDown(); }
void THauptFormular::DBGridWareneingaengeMouseDown() { m_buchungsSeiten->DBGridWareneingaengeMouseDown(); }
void THauptFormular::DBGridWarenausgaengeMouseDown() { m_buchungsSeiten->DBGridWarenausgaengeMouseDown(); }
void THauptFormular::DBGridWarenumbuchungenMouseDown() { m_buchungsSeiten->DBGridWarenumbuchungenMouseDown(); }
// Besides page changes, buchungsseiteVorbereiten and warenausgangsseiteZeigen call this directly,
// so the controller must cope with it running again for the page already shown.
void THauptFormular::PageCtrlMainChange() { m_buchungsSeiten->PageCtrlMainChange(); }
void THauptFormular::SpeedBtnEingangSpeichernClick() { m_buchungsSeiten->SpeedBtnEingangSpeichernClick(); }
void THauptFormular::SpeedBtnWarenausgangSpeichernClick() { m_buchungsSeiten->SpeedBtnWarenausgangSpeichernClick(); }
void THauptFormular::SpeedBtnWarenumbuchungSpeichernClick() { m_buchungsSeiten->SpeedBtnWarenumbuchungSpeichernClick(); }
void THauptFormular::SpeedBtnEingangCancelClick() { m_buchungsSeiten->SpeedBtnEingangCancelClick(); }
void THauptFormular::SpeedBtnWarenausgangCancelClick() { m_buchungsSeiten->SpeedBtnWarenausgangCancelClick(); }
void THauptFormular::SpeedBtnWarenumbuchungCancelClick() { m_buchungsSeiten->SpeedBtnWarenumbuchungCancelClick(); }
void THauptFormular::EditWareneingangMengeChange() { m_buchungsSeiten->EditWareneingangMengeChange(); }
// Counterpart of EditWarenausgangMengeDblClick, which goes to m_artikelSeite: typing and
// double-clicking in this field reach different controllers.
void THauptFormular::EditWarenausgangMengeChange() { m_buchungsSeiten->EditWarenausgangMengeChange(); }
void THauptFormular::EditWarenumbuchungMengeChange() { m_buchungsSeiten->EditWarenumbuchungMengeChange(); }
void THauptFormular::SpeedBtnEingangDruckenClick() { m_buchungsSeiten->SpeedBtnEingangDruckenClick(); }
void THauptFormular::SpeedBtnAusgangDruckenClick() { m_buchungsSeiten->SpeedBtnAusgangDruckenClick(); }
void THauptFormular::SpeedBtnUmbuchungDruckenClick() { m_buchungsSeiten->SpeedBtnUmbuchungDruckenClick(); }
void THauptFormular::SpeedBtnEingangVorlageClick() { m_buchungsSeiten->SpeedBtnEingangVorlageClick(); }
void THauptFormular::SpeedBtnAusgangVorlageClick() { m_buchungsSeiten->SpeedBtnAusgangVorlageClick(); }
void THauptFormular::SpeedBtnWarenumbuchungVorlageClick() { m_buchungsSeiten->SpeedBtnWarenumbuchungVorlageClick(); }
void THauptFormular::SpeedBtnWareneingangGrafikClick() { m_buchungsSeiten->SpeedBtnWareneingangGrafikClick(); }
void THauptFormular::SpeedBtnWarenausgangGrafikClick() { m_buchungsSeiten->SpeedBtnWarenausgangGrafikClick(); }
void THauptFormular::SpeedBtnWarenumbuchungAusgangslagerortGrafikClick() { m_buchungsSeiten->SpeedBtnWarenumbuchungAusgangslagerortGrafikClick(); }
void THauptFormular::SpeedBtnWarenumbuchungEingangslagerortGrafikClick() { m_buchungsSeiten->SpeedBtnWarenumbuchungEingangslagerortGrafikClick(); }
void THauptFormular::SpeedBtnWareneingangAktuelleKdnrKopierenClick() { m_buchungsSeiten->SpeedBtnWareneingangAktuelleKdnrKopierenClick(); }
void THauptFormular::SpeedBtnWarenausgangAktuelleKdnrKopierenClick() { m_buchungsSeiten->SpeedBtnWarenausgangAktuelleKdnrKopierenClick(); }
void THauptFormular::RadioGrpWETabellenansichtUmschalterClick() { m_buchungsSeiten->RadioGrpWETabellenansichtUmschalterClick(); }
void THauptFormular::RadioGrpWATabellenansichtUmschalterClick() { m_buchungsSeiten->RadioGrpWATabellenansichtUmschalterClick(); }
void THauptFormular::SpeedBtnWASNInWarenausgangClick() { m_buchungsSeiten->SpeedBtnWASNInWarenausgangClick(); }
void THauptFormular::SpeedBtnEingangEtikettenDruckenClick() { m_buchungsSeiten->SpeedBtnEingangEtikettenDruckenClick(); }
void THauptFormular::SpeedBtnStuecklistePruefenClick() { m_buchungsSeiten->SpeedBtnStuecklistePruefenClick(); }
// Fifteen boxes share one controller method, told apart by a letter and a number: E for goods in,
// A for goods out, U for transfer, then remark 1 to 5. The first box has no number in its name but
// is still passed as 1, matching the naming rule in nummer. A wrong pair here would address
// another box's remarks without any error.
void THauptFormular::CmbBoxWareneingangBemerkungenDropDown() { m_buchungsSeiten->BemerkungenDropDown(u'E', 1); }
void THauptFormular::CmbBoxWareneingangBemerkungen2DropDown() { m_buchungsSeiten->BemerkungenDropDown(u'E', 2); }
void THauptFormular::CmbBoxWareneingangBemerkungen3DropDown() { m_buchungsSeiten->BemerkungenDropDown(u'E', 3); }
void THauptFormular::CmbBoxWareneingangBemerkungen4DropDown() { m_buchungsSeiten->BemerkungenDropDown(u'E', 4); }
void THauptFormular::CmbBoxWareneingangBemerkungen5DropDown() { m_buchungsSeiten->BemerkungenDropDown(u'E', 5); }
void THauptFormular::CmbBoxWarenausgangBemerkungenDropDown() { m_buchungsSeiten->BemerkungenDropDown(u'A', 1); }
void THauptFormular::CmbBoxWarenausgangBemerkungen2DropDown() { m_buchungsSeiten->BemerkungenDropDown(u'A', 2); }
void THauptFormular::CmbBoxWarenausgangBemerkungen3DropDown() { m_buchungsSeiten->BemerkungenDropDown(u'A', 3); }
void THauptFormular::CmbBoxWarenausgangBemerkungen4DropDown() { m_buchungsSeiten->BemerkungenDropDown(u'A', 4); }
void THauptFormular::CmbBoxWarenausgangBemerkungen5DropDown() { m_buchungsSeiten->BemerkungenDropDown(u'A', 5); }
void THauptFormular::CmbBoxWarenumbuchungBemerkungenDropDown() { m_buchungsSeiten->BemerkungenDropDown(u'U', 1); }
void THauptFormular::CmbBoxWarenumbuchungBemerkungen2DropDown() { m_buchungsSeiten->BemerkungenDropDown(u'U', 2); }
void THauptFormular::CmbBoxWarenumbuchungBemerkungen3DropDown() { m_buchungsSeiten->BemerkungenDropDown(u'U', 3); }
void THauptFormular::CmbBoxWarenumbuchungBemerkungen4DropDown() { m_buchungsSeiten->BemerkungenDropDown(u'U', 4); }
void THauptFormular::CmbBoxWarenumbuchungBemerkungen5DropDown() { m_buchungsSeiten->BemerkungenDropDown(u'U', 5); }
void THauptFormular::CmbBoxWareneingangLagerortDrawItem(QPainter* painter, const QStyleOptionViewItem& option,
                                                        const QModelIndex& index) {
    // Painter, option and index are handed on untouched, so the controller does the drawing of the
    // list entry.
    m_buchungsSeiten->CmbBoxWareneingangLagerortDrawItem(painter, option, index);
}
void THauptFormular::CmbBoxWarenumbuchungLagerortEingangDrawItem(QPainter* painter, const QStyleOptionViewItem& option,
                                                                 const QModelIndex& index) {
    m_buchungsSeiten->CmbBoxWarenumbuchungLagerortEingangDrawItem(painter, option, index);
}
bool THauptFormular::EditWareneingangPreisKeyPress(QKeyEvent* taste) {
    // The controller's answer is returned as it is, so it and not the window decides what the
    // caller learns about the key.
    return m_buchungsSeiten->EditWareneingangPreisKeyPress(taste);
}
int THauptFormular::SerienChargenZeileSuchen(const QString& nummer, bool& doppelt) const {
    // There are two results: the return value and doppelt, which is passed by reference and filled
    // in by the controller.
    return m_buchungsSeiten->SerienChargenZeileSuchen(nummer, doppelt);
}

namespace {

// Whole wheel steps of an event (a step is 120 eighths of a degree).
int radSchritte(const QWheelEvent* e) {
    // Integer division cuts towards zero: 240 gives 2, -120 gives -1, and 60 gives 0. The sign
    // carries the direction, positive for a turn away from the user.
    return e->angleDelta().y() / QWheelEvent::DefaultDeltasPerStep;
}

} // namespace

// Steps that no control of the window took end here, handled.
void THauptFormular::wheelEvent(QWheelEvent* event) {
    // The base class would ignore the event; accepting it marks it as dealt with.
    event->accept();
}

bool THauptFormular::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Wheel) {
        auto* w = qobject_cast<QWidget*>(watched);
        // Other top-level windows, such as dialogs or an open combo box list, have a different
        // window() and keep their wheel. The field is asked for at each event, so moving the focus
        // takes effect at once.
        if (w && w->window() == this && MausradMengenfeld()) {
            // The cast relies on the type test above.
            const int schritte = radSchritte(static_cast<QWheelEvent*>(event));
            // The loop runs on the absolute value and the sign picks the direction: an angle of
            // -360 gives -3 and so three calls of FormMouseWheelDown. With 0 the quantity stays
            // unchanged.
            for (int i = 0; i < std::abs(schritte); ++i) schritte > 0 ? FormMouseWheelUp() : FormMouseWheelDown();
            event->accept();
            // Returning true keeps the event from the widget under the pointer; otherwise a table
            // or combo box there would scroll along with the quantity.
            return true;
        }
    } else if (event->type() == QEvent::MouseButtonPress && watched == PanFilter) {
        // A click on the filter panel switches the filter off while one is on.
        if (!PanFilter->text().isEmpty()) Suchfilteraus1->trigger();
    }
    // Everything not consumed above ends here, including the press on the filter panel, which is
    // therefore still delivered to the panel after the filter was switched off.
    return QMainWindow::eventFilter(watched, event);
}
