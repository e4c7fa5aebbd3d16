#pragma once
// Small tools of the table rules (DataModMain_Artikel.cpp, DataModMain_Lager.cpp):
// controls of announced windows by name, messages, count queries and the
// all-or-nothing block that spans a rule before an operation and the rule
// after it.

#include "db/Connection.h"

#include <QColor>
#include <QString>
#include <QVariant>
#include <memory>

class QWidget;

namespace Regeln {

// Window names as the windows announce themselves.
inline constexpr char Hauptfenster[] = "HauptFormular";
inline constexpr char LagerFormular[] = "LagerFormular";
inline constexpr char LieferantenFormular[] = "LieferantenFormular";

// The control of that name in the announced window; nullptr when either is missing.
QWidget* steuerelement(const char* fenster, const char* name);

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
    Db::Savepoint sp(con);
    try {
        schritt();
        sp.release();
    } catch (const Db::DatabaseError& e) {
        if (e.kind() == Db::ErrorKind::TransactionLost) throw;
    }
}

// The page control shows the page; true when the control exists.
void seiteZeigen(const char* fenster, const char* pageControl, const char* seite);
// Whether the page control currently shows that page.
bool seiteGezeigt(const char* fenster, const char* pageControl, const char* seite);
// Focus to the control when it can take it (visible and enabled).
void fokus(const char* fenster, const char* name);
// A key control read-only with its hint shown, or editable with the hint off.
void schluesselSperren(const char* fenster, const char* name, bool nurLesen, const QString& hinweis);
void freigeben(const char* fenster, const char* name, bool an);
void textSetzen(const char* fenster, const char* name, const QString& text);
void hinweisSetzen(const char* fenster, const char* name, const QString& hinweis);
// Background and text colour of an edit or label.
void farbenSetzen(QWidget* w, const QColor& hintergrund, const QColor& schrift = QColor());
// A colour stored as a Windows colour integer: blue-green-red, or a system
// colour (negative: top bit set, COLOR_* index in the low byte) taken from the
// matching role of the application's palette. An unassigned system colour
// gives an invalid QColor. Every Windows colour value is converted here.
QColor windowsFarbe(qint64 wert);

// The info-line colours of this workstation.
void infozeileFarben(QColor& hintergrund, QColor& schrift);
// The insert flags of the list form and the stock-taking form.
bool scannerImportEinfuegenErlaubt();
bool inventurEinfuegenErlaubt();

// The German text of a catalogue message.
QString meldung(int nummer);
// A refusal: the warning with OK, then the operation is cancelled silently.
[[noreturn]] void ablehnen(const QString& text);

// COUNT query with one parameter :P1 through ZQueryVar2 on ZConMain; the
// scratch query is released after. True when the count is at least 1.
bool vorhanden(const QString& sql, const QVariant& wert);

// An all-or-nothing block on a connection that a rule opens before an
// operation and the rule after it (or the error rule) ends: a savepoint
// inside a caller's transaction, else a transaction of its own.
class Sicherung {
public:
    // Ends a block left open by an earlier operation (rolls it back) first.
    void beginnen(Db::Connection& con);
    // Commits; a failing commit is thrown and leaves nothing open.
    void bestaetigen();
    // Rolls back; never throws.
    void verwerfen() noexcept;
    bool offen() const { return bool(m_sp); }
    // True when the block is a transaction of its own, not a savepoint inside a caller's.
    bool eigeneTransaktion() const { return m_sp && m_eigene; }

private:
    std::unique_ptr<Db::Savepoint> m_sp;
    bool m_eigene = false;
};

} // namespace Regeln
