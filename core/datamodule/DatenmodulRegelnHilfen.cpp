/*
 * Gives the table rules their shared tools for colouring widgets, converting stored colours,
 * fetching German messages, refusing an operation and testing for existing rows. The info-line
 * colours come from TEreignisse when a provider is registered, otherwise from the stored
 * workstation settings.
 */
#include "DatenmodulRegelnHilfen.h"
#include "DataModuleMain.h"
#include "events/Ereignisse.h"
#include "routines/Einstellungen.h"
#include "routines/Meldungen.h"
#include "routines/UtilityTabellen.h"

#include "dialogs/Dialogs.h"
#include "text/WindowsColor.h"

#include <QApplication>
#include <QLineEdit>
#include <QPalette>
#include <QWidget>

#include <iterator>
#include <optional>

namespace Regeln {

void farbenSetzen(QWidget* w, const QColor& hintergrund, const QColor& schrift) {
    if (!w) return;
    QPalette pal = w->palette();
    const bool eingabe = qobject_cast<QLineEdit*>(w) != nullptr;
    pal.setColor(eingabe ? QPalette::Base : QPalette::Window, hintergrund);
    // Without a valid text colour the widget keeps the one it has; only the background changes.
    if (schrift.isValid()) pal.setColor(eingabe ? QPalette::Text : QPalette::WindowText, schrift);
    w->setPalette(pal);
    if (!eingabe) w->setAutoFillBackground(true);
    w->update();
}

QColor windowsFarbe(qint64 wert) { return windowsColor(wert); }

QString meldung(int nummer) { return UMeldungstext(SpracheDeutsch, nummer); }

void ablehnen(const QString& text) {
    // The lambda holds its own copy of the text, because it may run after the caller's string is
    // gone.
    Db::refuseOperation([text] { Dlg::showWarning(text); });
}

bool vorhanden(const QString& sql, const QVariant& wert) {
    TAusleihe<Db::Query> q(DataModuleMain->ZQueryVar2, DataModuleMain->ZConMain);
    q->setSql(sql);
    q->setParam(QStringLiteral("P1"), wert);
    q->open();
    // An aggregate count returns one row even for no match, so the value decides; 0 gives false.
    return !q->isEmpty() && q->field(0)->asInteger() >= 1;
}

} // namespace Regeln

namespace Regeln {

void infozeileFarben(QColor& hintergrund, QColor& schrift) {
    // The optional is empty while no provider is registered; only then are the stored values read.
    if (const auto farben = TEreignisse::instanz().infozeilenfarben()) {
        hintergrund = farben->first;
        schrift = farben->second;
        return;
    }
    const QVariant h = USystemPrvWert(QStringLiteral("FARBE_INFOZEILE_HINTERGRUND"));
    const QVariant s = USystemPrvWert(QStringLiteral("FARBE_INFOZEILE_FONT"));
    hintergrund = windowsFarbe(h.isNull() ? 0 : h.toLongLong());
    schrift = windowsFarbe(s.isNull() ? 0 : s.toLongLong());
}

} // namespace Regeln
