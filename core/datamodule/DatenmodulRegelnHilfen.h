#pragma once
// Small tools that the table rules of every area share: refusals, messages,
// count queries, colours, and the secondary work whose failure a rule ignores.

#include "db/Connection.h"
#include "db/Transaktion.h"

#include <QColor>
#include <QString>
#include <QVariant>

class QWidget;

namespace Regeln {

// Runs secondary work whose failure the rule ignores (display, focus,
// refresh, look-up additions). It swallows every failure, so no check that
// may refuse the operation belongs inside.
template <class F>
void ohneFehler(F arbeit) noexcept {
    try {
        arbeit();
    } catch (...) {
    }
}

// A counter step whose failure leaves the save as it is: its own writes are
// undone, only an error that ended the whole transaction reaches the save.
template <class Schritt>
void zaehlerSchrittOhneFehler(Db::Connection& con, Schritt schritt) {
    Db::Transaktion einheit(con);
    try {
        schritt();
        einheit.commit();
    } catch (const Db::DatabaseError& e) {
        if (e.kind() == Db::ErrorKind::TransactionLost) throw;
    }
}

// Background and text colour of an edit or label.
void farbenSetzen(QWidget* w, const QColor& hintergrund, const QColor& schrift = QColor());
// A colour stored as a Windows colour integer: blue-green-red, or a system
// colour (negative: top bit set, COLOR_* index in the low byte) taken from the
// matching role of the application's palette. An unassigned system colour
// gives an invalid QColor. Every Windows colour value is converted here.
QColor windowsFarbe(qint64 wert);

// The info-line colours of this workstation: the settings' copies (see
// TEreignisse::infozeilenfarben), else the colours stored in ALSYSTEMPRV.
void infozeileFarben(QColor& hintergrund, QColor& schrift);

// The German text of a catalogue message.
QString meldung(int nummer);
// A refusal: the operation is cancelled, then the warning with OK is shown
// (after the commit unit of a post or delete has been rolled back).
[[noreturn]] void ablehnen(const QString& text);

// COUNT query with one parameter :P1 through ZQueryVar2 on ZConMain; the
// scratch query is released after. True when the count is at least 1.
bool vorhanden(const QString& sql, const QVariant& wert);

} // namespace Regeln
