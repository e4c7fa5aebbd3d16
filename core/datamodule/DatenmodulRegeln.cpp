/*
 * Finds windows and their controls by object name, so that rules can switch pages, lock keys, set
 * texts or colour fields without holding pointers to them. UAngemeldetesFenster resolves the
 * window, steuerelement finds the control inside it, and the small setters build on that pair and
 * do nothing when either is missing. The rest serves the rules themselves: colour conversion,
 * messages and refusals, a count query, savepoint handling and the insert flags. Hooks, flags and
 * the window list are shared by the whole program and start empty or closed.
 */
#include "DatenmodulRegeln.h"
#include "DataModuleMain.h"
#include "DatenmodulRegelnHilfen.h"
#include "routines/Einstellungen.h"
#include "routines/Meldungen.h"
#include "routines/UtilityTabellen.h"

#include "dialogs/Dialogs.h"
#include "widgets/DBControls.h"

#include <QApplication>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPointer>
#include <QTabWidget>
#include <QWidget>

#include <iterator>
#include <optional>

// Calling an empty std::function throws, so a caller has to test a hook first, as infozeileFarben
// does.
std::function<void()> LagerFormular_SummenBerechnungSteuerung;
std::function<void()> LagerFormular_WarenbewegungenNeuAufbauen;
std::function<void()> StuecklistenFormular_ArtikelLabelBeschriften;
std::function<void()> Hauptfenster_StatistikBerechnen;
std::function<void(QColor&, QColor&)> InfozeileFarbenHolen;

QString BildEinfuegenGesperrt = QStringLiteral("J");
QString DokumentEinfuegenGesperrt = QStringLiteral("J");
QString NeuerBildpfad;
bool BestellungEinfuegenErlaubt = false;

namespace {

// A static inside the function exists from the first call on, whatever the initialisation order of
// other globals. QPointer turns null when its window is destroyed, so an old entry never dangles.
QHash<QString, QPointer<QWidget>>& fenster() {
    static QHash<QString, QPointer<QWidget>> liste;
    return liste;
}

} // namespace

// The object name must be set before this call, because it is the key. A second window of the same
// name replaces the first.
void UFensterAnmelden(QWidget* f) {
    if (f) fenster().insert(f->objectName(), f);
}

QWidget* UAngemeldetesFenster(const QString& name) {
    // An entry whose window is gone yields null here and falls through to the search, which then
    // overwrites it.
    if (QWidget* w = fenster().value(name).data()) return w;
    // A window that did not announce itself is found once by its object name.
    if (!qApp) return nullptr;
    // Only top-level widgets are searched, so a window embedded in another one has to announce
    // itself. With duplicate names the first match wins.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() == name) {
            fenster().insert(name, w);
            return w;
        }
    }
    return nullptr;
}

// Tests character by character and stops at the first forbidden one: "Regal|2" is refused at "|".
// An empty name passes, so a caller that needs a name must check for that itself.
bool ULagerortnameErlaubt(const QString& lagerort) {
    static const QString verboten = QStringLiteral("äöüÄÖÜß|[]");
    for (const QChar c : lagerort)
        if (verboten.contains(c)) return false;
    return true;
}

namespace Regeln {

// The search covers all descendants of the window, not just direct children, so controls nested in
// tab pages are found too. Every helper below relies on the nullptr for a missing window or
// control.
QWidget* steuerelement(const char* f, const char* name) {
    QWidget* w = UAngemeldetesFenster(QLatin1String(f));
    return w ? w->findChild<QWidget*>(QLatin1String(name)) : nullptr;
}

void seiteZeigen(const char* f, const char* pageControl, const char* seite) {
    auto* tabs = qobject_cast<QTabWidget*>(steuerelement(f, pageControl));
    QWidget* page = steuerelement(f, seite);
    // indexOf gives -1 for a widget that exists in the window but is not a page of this tab
    // widget; such a page is left alone.
    if (tabs && page && tabs->indexOf(page) >= 0) tabs->setCurrentWidget(page);
}

// Compares the current page by object name. A missing window, a missing tab widget or one without
// pages counts as not shown.
bool seiteGezeigt(const char* f, const char* pageControl, const char* seite) {
    auto* tabs = qobject_cast<QTabWidget*>(steuerelement(f, pageControl));
    return tabs && tabs->currentWidget() && tabs->currentWidget()->objectName() == QLatin1String(seite);
}

void fokus(const char* f, const char* name) {
    QWidget* w = steuerelement(f, name);
    // A control on a hidden tab page is not visible and gets no focus, so seiteZeigen has to run
    // before fokus.
    if (w && w->isVisible() && w->isEnabled()) w->setFocus();
}

// Uses the read-only mode where the control has one, so its text can still be selected and copied;
// any other widget is disabled instead. Unlocking also clears the tooltip that explained the lock.
void schluesselSperren(const char* f, const char* name, bool nurLesen, const QString& hinweis) {
    QWidget* w = steuerelement(f, name);
    if (!w) return;
    if (auto* e = qobject_cast<Widgets::TDBEdit*>(w)) e->setReadOnly(nurLesen);
    else if (auto* c = qobject_cast<Widgets::TDBComboBox*>(w)) c->setReadOnly(nurLesen);
    else if (auto* l = qobject_cast<QLineEdit*>(w)) l->setReadOnly(nurLesen);
    else w->setEnabled(!nurLesen);
    w->setToolTip(nurLesen ? hinweis : QString());
}

void freigeben(const char* f, const char* name, bool an) {
    if (QWidget* w = steuerelement(f, name)) w->setEnabled(an);
}

void textSetzen(const char* f, const char* name, const QString& text) {
    // Setting the text as a property serves labels, edits and buttons alike without a cast. On a
    // widget without a "text" property it has no visible effect.
    if (QWidget* w = steuerelement(f, name)) w->setProperty("text", text);
}

void hinweisSetzen(const char* f, const char* name, const QString& hinweis) {
    if (QWidget* w = steuerelement(f, name)) w->setToolTip(hinweis);
}

void farbenSetzen(QWidget* w, const QColor& hintergrund, const QColor& schrift) {
    if (!w) return;
    QPalette pal = w->palette();
    // Line edits paint with Base and Text, labels and similar widgets with Window and WindowText,
    // so the roles must match the kind of widget.
    const bool eingabe = qobject_cast<QLineEdit*>(w) != nullptr;
    pal.setColor(eingabe ? QPalette::Base : QPalette::Window, hintergrund);
    // An invalid text colour means "keep the present one".
    if (schrift.isValid()) pal.setColor(eingabe ? QPalette::Text : QPalette::WindowText, schrift);
    w->setPalette(pal);
    // A child widget does not paint its Window colour by itself; without this the new background
    // would stay invisible.
    if (!eingabe) w->setAutoFillBackground(true);
    w->update();
}

namespace {

// The palette colour that stands for each Windows system colour, by its
// COLOR_* index (0 to 30; 25 is not assigned).
struct Systemfarbe {
    QPalette::ColorGroup gruppe;
    QPalette::ColorRole rolle;
};
constexpr QPalette::ColorGroup Aktiv = QPalette::Active, Inaktiv = QPalette::Inactive, Gesperrt = QPalette::Disabled;
// The position in the table is the COLOR_* index, so entries must not be moved or left out; the
// empty entry at 25 keeps 26 to 30 in place.
const std::optional<Systemfarbe> Systemfarben[] = {
    Systemfarbe{Aktiv, QPalette::Midlight},          // 0 scroll bar
    Systemfarbe{Aktiv, QPalette::Dark},              // 1 desktop
    Systemfarbe{Aktiv, QPalette::Highlight},         // 2 active caption
    Systemfarbe{Inaktiv, QPalette::Highlight},       // 3 inactive caption
    Systemfarbe{Aktiv, QPalette::Window},            // 4 menu
    Systemfarbe{Aktiv, QPalette::Base},              // 5 window
    Systemfarbe{Aktiv, QPalette::Shadow},            // 6 window frame
    Systemfarbe{Aktiv, QPalette::WindowText},        // 7 menu text
    Systemfarbe{Aktiv, QPalette::Text},              // 8 window text
    Systemfarbe{Aktiv, QPalette::HighlightedText},   // 9 caption text
    Systemfarbe{Aktiv, QPalette::Button},            // 10 active border
    Systemfarbe{Inaktiv, QPalette::Button},          // 11 inactive border
    Systemfarbe{Aktiv, QPalette::Mid},               // 12 application workspace
    Systemfarbe{Aktiv, QPalette::Highlight},         // 13 highlight
    Systemfarbe{Aktiv, QPalette::HighlightedText},   // 14 highlight text
    Systemfarbe{Aktiv, QPalette::Button},            // 15 button face
    Systemfarbe{Aktiv, QPalette::Dark},              // 16 button shadow
    Systemfarbe{Gesperrt, QPalette::Text},           // 17 grey text
    Systemfarbe{Aktiv, QPalette::ButtonText},        // 18 button text
    Systemfarbe{Inaktiv, QPalette::HighlightedText}, // 19 inactive caption text
    Systemfarbe{Aktiv, QPalette::Light},             // 20 button highlight
    Systemfarbe{Aktiv, QPalette::Shadow},            // 21 3D dark shadow
    Systemfarbe{Aktiv, QPalette::Midlight},          // 22 3D light
    Systemfarbe{Aktiv, QPalette::ToolTipText},       // 23 info text
    Systemfarbe{Aktiv, QPalette::ToolTipBase},       // 24 info background
    std::nullopt,                                    // 25
    Systemfarbe{Aktiv, QPalette::Link},              // 26 hot-tracked item
    Systemfarbe{Aktiv, QPalette::Highlight},         // 27 active caption gradient
    Systemfarbe{Inaktiv, QPalette::Highlight},       // 28 inactive caption gradient
    Systemfarbe{Aktiv, QPalette::Highlight},         // 29 menu highlight
    Systemfarbe{Aktiv, QPalette::Window},            // 30 menu bar
};

} // namespace

QColor windowsFarbe(qint64 wert) {
    // Keeps the low 32 bits, so the stored negative number -2147483643 becomes 0x80000005: a
    // system colour with index 5, the active Base role.
    const auto w = quint32(wert);
    // The top bit marks a system colour, its low byte the COLOR_* index; the
    // application's palette stands for the Windows settings.
    if (w & 0x80000000u) {
        const quint32 index = w & 0xFFu;
        // The range is tested before the table is read. Index 25 and everything from 31 on give an
        // invalid QColor.
        if (index >= std::size(Systemfarben) || !Systemfarben[index]) return {};
        return QApplication::palette().color(Systemfarben[index]->gruppe, Systemfarben[index]->rolle);
    }
    // Red sits in the lowest byte: 0x00FF8000 gives red 0, green 128 and blue 255.
    return QColor(int(w & 0xFF), int((w >> 8) & 0xFF), int((w >> 16) & 0xFF));
}

QString meldung(int nummer) {
    QString text;
    UMeldungstextHolen(SpracheDeutsch, nummer, text);
    return text;
}

// The warning is shown before the operation is aborted, so whatever is open at that moment stays
// open until the user closes the dialog.
void ablehnen(const QString& text) {
    Dlg::showWarning(text);
    Db::abortOperation();
}

// The SQL has to name its parameter P1 and return the count in its first column. An empty result
// counts as not present.
bool vorhanden(const QString& sql, const QVariant& wert) {
    TAusleihe<Db::Query> q(DataModuleMain->ZQueryVar2, DataModuleMain->ZConMain);
    q->setSql(sql);
    q->setParam(QStringLiteral("P1"), wert);
    q->open();
    return !q->isEmpty() && q->field(0)->asInteger() >= 1;
}

// Starting again first rolls back a savepoint that is still pending, so there is at most one at a
// time.
void Sicherung::beginnen(Db::Connection& con) {
    verwerfen();
    // Must be read before the savepoint is made, so that it records whether the caller already had
    // a transaction running.
    m_eigene = !con.inTransaction();
    m_sp = std::make_unique<Db::Savepoint>(con);
}

void Sicherung::bestaetigen() {
    // The member is emptied before release, so if release throws, a later verwerfen finds nothing
    // and does not roll back the same savepoint again.
    std::unique_ptr<Db::Savepoint> sp = std::move(m_sp);
    if (sp) sp->release();
}

// Can be called repeatedly or without a savepoint. Being noexcept, it has to swallow a failing
// rollback, as an escaping exception would end the program.
void Sicherung::verwerfen() noexcept {
    std::unique_ptr<Db::Savepoint> sp = std::move(m_sp);
    if (!sp) return;
    try {
        sp->rollback();
    } catch (...) {
    }
}

} // namespace Regeln

namespace {
bool g_scannerImportEinfuegen = false;
bool g_inventurEinfuegen = false;
} // namespace

void UScannerImportEinfuegenErlauben(bool erlaubt) { g_scannerImportEinfuegen = erlaubt; }
void UInventurEinfuegenErlauben(bool erlaubt) { g_inventurEinfuegen = erlaubt; }

namespace Regeln {

bool scannerImportEinfuegenErlaubt() { return g_scannerImportEinfuegen; }
bool inventurEinfuegenErlaubt() { return g_inventurEinfuegen; }

void infozeileFarben(QColor& hintergrund, QColor& schrift) {
    if (InfozeileFarbenHolen) {
        InfozeileFarbenHolen(hintergrund, schrift);
        return;
    }
    // Until the settings hand over their copies: the colours stored for this workstation.
    const QVariant h = USystemPrvWert(QStringLiteral("FARBE_INFOZEILE_HINTERGRUND"));
    const QVariant s = USystemPrvWert(QStringLiteral("FARBE_INFOZEILE_FONT"));
    // A missing setting counts as 0, which windowsFarbe turns into black, not into an invalid
    // colour.
    hintergrund = windowsFarbe(h.isNull() ? 0 : h.toLongLong());
    schrift = windowsFarbe(s.isNull() ? 0 : s.toLongLong());
}

} // namespace Regeln
