// The article page: copy, look-up drop-downs, the calculations on leaving a
// field, the navigator's hooks and the refresh timer.
#include "ArtikelSeite.h"

#include "datamodule/DataModuleMain.h"
#include "routines/HauptfensterWerte.h"
#include "routines/Lesemodus.h"
#include "routines/Meldungen.h"
#include "routines/UtilityListen.h"
#include "routines/UtilityZahlen.h"
#include "db/DbError.h"
#include "dialogs/Dialogs.h"
#include "text/GermanFormat.h"
#include "widgets/DBControls.h"
#include "widgets/DBGrid.h"
#include "widgets/DBNavigator.h"

#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

// Fills fields of the article row in ZQueryMain from what the user types, copies or clicks on the
// article page. The free functions turn texts and values into a date, price, number or colour and
// return nothing when an input cannot be used; the exit handlers write their result only while the
// row is in Edit or Insert. The constructor wires the controls: signals go through verbinden,
// focus changes through eventFilter, and both run the handlers inside Dlg::guarded. The datasets
// belong to the shared DataModuleMain, which has to exist before a control fires.
const char* const KopierteArtikelfelder[18] = {
    "ARTIKELBEZEICHNUNG1", "ARTIKELBEZEICHNUNG2", "ARTIKELBEZEICHNUNG3", "GRUPPE", "MENGENEINHEIT", "EK_EURO",
    "VK_EURO", "EK_2W", "VK_2W", "MINDESTBESTAND", "BESTELLBESTAND", "MAXIMALBESTAND", "ERFORD_LAGER",
    "ERFORD_LAGERORTTYP", "VERPACKUNGSEINHEIT", "FREIFELD1", "FREIFELD2", "FREIFELD3"};

QString UKatalogtext(int nummer) { return UMeldungstext(Sprachnummer, nummer); }

// --- calculations -----------------------------------------------------------------------

std::optional<QString> ULieferterminText(const QString& bestelltAm, const QString& lieferzeitTage) {
    if (bestelltAm.trimmed().isEmpty() || lieferzeitTage.trimmed().isEmpty()) return std::nullopt;
    const QDate datum = German::toDate(bestelltAm.trimmed());
    const std::optional<qint64> tage = German::toInteger(lieferzeitTage);
    // Up to 3,650,000 days, roughly ten thousand years, are accepted in either direction; a
    // negative count gives a date before the order date.
    if (!datum.isValid() || !tage || *tage > 3650000 || *tage < -3650000) return std::nullopt;
    // An order date of 05.03.2024 with 10 days gives 15.03.2024.
    const QDate termin = datum.addDays(*tage);
    if (!termin.isValid()) return std::nullopt;
    return German::date(termin);
}

std::optional<double> UPreisUmrechnen(const QString& preis, const QString& faktor, bool teilen) {
    if (preis.trimmed().isEmpty() || faktor.trimmed().isEmpty()) return std::nullopt;
    const std::optional<double> wert = UTextAlsZahl(preis);
    const std::optional<double> f = UTextAlsZahl(faktor);
    if (!wert || !f) return std::nullopt;
    // Only the division has to refuse a zero factor; a multiplication by 0 gives a valid price of
    // 0.
    if (teilen && *f == 0) return std::nullopt;
    // The product or quotient is rounded only once, at the end: 10 times 1.95583 is 19.5583 and
    // becomes 19.56.
    const long double ergebnis = teilen ? static_cast<long double>(*wert) / *f : static_cast<long double>(*wert) * *f;
    const double gerundet = URunden(2, ergebnis);
    // Two very large inputs can overflow to infinity when multiplied, and that must not reach a
    // price field.
    if (!std::isfinite(gerundet)) return std::nullopt;
    return gerundet;
}

std::optional<QString> UArtikelnummerVorschlag(const QString& zaehler) {
    const std::optional<qint64> n = German::toInteger(zaehler);
    // The largest 64-bit value is refused because adding 1 to it would overflow. A counter of 41
    // proposes "42"; the text is built from the number, so it carries no leading zeros.
    if (!n || *n == std::numeric_limits<qint64>::max()) return std::nullopt;
    return QString::number(*n + 1);
}

// The order of the tests is the precedence: selection first, then warehouse 99, then the lock. A
// locked row in warehouse 99 is therefore yellow, not red.
std::optional<QColor> ULagerortZellfarbe(bool ausgewaehlt, const QVariant& lager, const QVariant& gesperrt,
                                         const QColor& beschriftungsfarbe) {
    if (ausgewaehlt) return beschriftungsfarbe;
    if (!lager.isNull() && lager.toInt() == 99) return QColor(Qt::yellow);
    if (gesperrt.toString() == QLatin1String("J")) return QColor(Qt::red);
    return std::nullopt;
}

// Asks the registered events first and falls back to the settings table. Without an open, filled
// table the text is empty, and UPreisUmrechnen then converts nothing.
QString UUmrechnungsfaktorText() {
    if (auto text = TEreignisse::instanz().umrechnungsfaktorText()) return *text;
    Db::Dataset* system = DataModuleMain ? DataModuleMain->ZTblSystem : nullptr;
    if (!system || !system->active() || system->isEmpty()) return {};
    const Db::Field* f = system->findField(QStringLiteral("EURO_UMRECHNUNGSFAKTOR"));
    return f ? f->displayText() : QString();
}

// --- the controller ---------------------------------------------------------------------

namespace {

// The exit handlers run on each loss of focus, also while the user only browses. This test keeps
// them from writing to a row that is not being edited.
bool bearbeitet(const Db::Dataset* ds) {
    return ds->state() == Db::State::Edit || ds->state() == Db::State::Insert;
}

} // namespace

TArtikelSeite::TArtikelSeite(const TArtikelSeiteSteuerelemente& s, QObject* parent) : QObject(parent), m_s(s) {
    seiteVerbinden();
    lagerorteVerbinden();
    lieferantenVerbinden();
    statistikAnlegen();
}

TArtikelSeite::~TArtikelSeite() = default;

TArtikelSeitenSicht* TArtikelSeite::sicht() { return TEreignisse::instanz().sicht<TArtikelSeitenSicht>(); }

void TArtikelSeite::seiteVerbinden() {
    verbinden(m_s.SpeedBtnKopieren, &QToolButton::clicked, &TArtikelSeite::SpeedBtnKopierenClick);
    verbinden(m_s.DBCmbBoxGruppe, &Widgets::TDBComboBox::dropDown, &TArtikelSeite::DBCmbBoxGruppeDropDown);
    verbinden(m_s.DBCmbBoxMengeneinheiten, &Widgets::TDBComboBox::dropDown,
              &TArtikelSeite::DBCmbBoxMengeneinheitenDropDown);
    // These edits must be present, whereas the navigator, the timer and the issue quantity are
    // tested for null and may be left out.
    for (QWidget* edit : {m_s.DBEditBestelltAm, m_s.DBEditLieferZeit, m_s.DBEditArtikelnr, m_s.DBEditEKEuro,
                          m_s.DBEditEK, m_s.DBEditVKEuro, m_s.DBEditVK})
        edit->installEventFilter(this);
    if (m_s.DBNavMain) {
        // The hints are assigned by position, so their order has to follow the navigator's buttons
        // from first record to refresh.
        m_s.DBNavMain->setHints({QStringLiteral("Erster Artikel"), QStringLiteral("Vorheriger Artikel"),
                                 QStringLiteral("Nächster Artikel"), QStringLiteral("Letzter Artikel"),
                                 QStringLiteral("Neuer Artikel"), QStringLiteral("Artikel löschen"),
                                 QStringLiteral("Artikel bearbeiten"), QStringLiteral("Artikel/Änderung speichern"),
                                 QStringLiteral("Artikel/Änderung nicht speichern"),
                                 QStringLiteral("Artikel-Daten vom Server aktualisieren")});
        // Called without Dlg::guarded, unlike the other handlers, so that the abort raised in
        // DBNavMainBeforeAction reaches the navigator and stops its own action.
        m_s.DBNavMain->BeforeAction = [this](Widgets::TDBNavigator::Button b) { DBNavMainBeforeAction(int(b)); };
        connect(m_s.DBNavMain, &Widgets::TDBNavigator::clicked, this,
                [this](Widgets::TDBNavigator::Button b) { Dlg::guarded([this, b] { DBNavMainClick(int(b)); }); });
    }
    if (m_s.Timer1) verbinden(m_s.Timer1, &QTimer::timeout, &TArtikelSeite::Timer1Timer);
    if (m_s.EditWarenausgangMenge) m_s.EditWarenausgangMenge->installEventFilter(this);
}

// The exit handlers run after the edit has handed its text to the field.
bool TArtikelSeite::eventFilter(QObject* watched, QEvent* event) {
    // Returning true keeps the double click from the edit, which would otherwise select the word
    // under the cursor.
    if (event->type() == QEvent::MouseButtonDblClick && watched == m_s.EditWarenausgangMenge) {
        Dlg::guarded([this] { EditWarenausgangMengeDblClick(); });
        return true;
    }
    if (event->type() != QEvent::FocusOut) return QObject::eventFilter(watched, event);
    // A filter sees the event before its widget does, so the edit is made to process the loss of
    // focus here first. The call goes through QObject because event() is public there and still
    // dispatches to the edit's override. Returning true below prevents a second delivery.
    static_cast<QObject*>(watched)->event(event);
    Dlg::guarded([this, watched] {
        if (watched == m_s.DBEditBestelltAm) DBEditBestelltAmExit();
        else if (watched == m_s.DBEditLieferZeit) DBEditLieferZeitExit();
        else if (watched == m_s.DBEditArtikelnr) DBEditArtikelnrExit();
        else if (watched == m_s.DBEditEKEuro) DBEditEKEuroExit();
        else if (watched == m_s.DBEditEK) DBEditEKExit();
        else if (watched == m_s.DBEditVKEuro) DBEditVKEuroExit();
        else if (watched == m_s.DBEditVK) DBEditVKExit();
    });
    return true;
}

// A copy starts only from a browsed article; a failure cancels the new row quietly.
void TArtikelSeite::SpeedBtnKopierenClick() {
    Db::Dataset* ds = DataModuleMain->ZQueryMain;
    if (!ds->active() || ds->state() != Db::State::Browse) return;
    QVariantList werte;
    try {
        // The values are read before insert(), because afterwards the current row is the new one.
        for (const char* feld : KopierteArtikelfelder) werte << ds->value(QLatin1String(feld));
        if (!ds->insert()) return;
        // Values and names are paired by index, so both follow the order of KopierteArtikelfelder.
        // The article number is not in that list; DBEditArtikelnrExit can propose one for the
        // copy.
        for (int i = 0; i < werte.size(); ++i)
            ds->fieldByName(QLatin1String(KopierteArtikelfelder[i])).setValue(werte[i]);
        m_s.SpeedBtnKopieren->setEnabled(false);
    } catch (...) {
        try {
            // A failure while reading leaves the row in Browse with nothing to undo. The cancel
            // may throw as well, hence the inner try.
            if (ds->state() == Db::State::Insert) ds->cancel();
        } catch (...) {
        }
    }
}

void TArtikelSeite::DBCmbBoxGruppeDropDown() { UGruppenLaden(m_s.DBCmbBoxGruppe); }

void TArtikelSeite::DBCmbBoxMengeneinheitenDropDown() { UMengeneinheitenLaden(m_s.DBCmbBoxMengeneinheiten); }

// Shared by both exits, so it does not matter which of the two fields is filled last. If either
// text is unusable, the LIEFERTERMIN already in the row stays.
void TArtikelSeite::lieferterminBerechnen() {
    Db::Dataset* ds = DataModuleMain->ZQueryMain;
    if (!bearbeitet(ds)) return;
    const std::optional<QString> termin = ULieferterminText(m_s.DBEditBestelltAm->text(), m_s.DBEditLieferZeit->text());
    if (!termin) return;
    try {
        ds->fieldByName(QStringLiteral("LIEFERTERMIN")).setValue(German::toDate(*termin).startOfDay());
    } catch (...) {
    }
}

void TArtikelSeite::DBEditBestelltAmExit() { lieferterminBerechnen(); }
void TArtikelSeite::DBEditLieferZeitExit() { lieferterminBerechnen(); }

// Only an empty number gets the proposal; the counter itself moves when the
// article is saved.
void TArtikelSeite::DBEditArtikelnrExit() {
    Db::Dataset* ds = DataModuleMain->ZQueryMain;
    if (!m_s.DBEditArtikelnr->text().isEmpty() || !bearbeitet(ds)) return;
    try {
        Db::Dataset* system = DataModuleMain->ZTblSystem;
        // The counter is only read here, so the same number is proposed again until the counter
        // moves.
        if (!system->active() || system->isEmpty()) return;
        const std::optional<QString> nummer =
            UArtikelnummerVorschlag(system->value(QStringLiteral("ARTIKELNUMMER")).toString());
        if (nummer) ds->fieldByName(QStringLiteral("ARTIKELNUMMER")).setValue(*nummer);
    } catch (...) {
    }
}

// Writes the converted price into the field named by ziel and leaves that field alone when price
// or factor is unusable. Setting the field starts no conversion back, since the handlers hang on
// loss of focus and not on a change of value.
void TArtikelSeite::preisUmrechnen(Widgets::TDBEdit* edit, const char* ziel, bool teilen) {
    Db::Dataset* ds = DataModuleMain->ZQueryMain;
    if (!bearbeitet(ds)) return;
    const std::optional<double> wert = UPreisUmrechnen(edit->text(), UUmrechnungsfaktorText(), teilen);
    if (!wert) return;
    try {
        ds->fieldByName(QLatin1String(ziel)).setValue(*wert);
    } catch (...) {
    }
}

// The factor counts units of the second currency per euro, so euro prices are multiplied and
// prices in the second currency divided.
void TArtikelSeite::DBEditEKEuroExit() { preisUmrechnen(m_s.DBEditEKEuro, "EK_2W", false); }
void TArtikelSeite::DBEditEKExit() { preisUmrechnen(m_s.DBEditEK, "EK_EURO", true); }
void TArtikelSeite::DBEditVKEuroExit() { preisUmrechnen(m_s.DBEditVKEuro, "VK_2W", false); }
void TArtikelSeite::DBEditVKExit() { preisUmrechnen(m_s.DBEditVK, "VK_EURO", true); }

void TArtikelSeite::DBNavMainBeforeAction(int knopf) {
    if (knopf != Widgets::TDBNavigator::Delete) return;
    if (Dlg::askYesNo(UKatalogtext(26))) {
        try {
            // The article's delete rule refuses an article with stock and
            // reports it; other errors end quietly.
            DataModuleMain->ZQueryMain->deleteRecord();
        } catch (const std::exception&) {
        }
    }
    // Reached after yes, after no and after a failed delete alike. Without the abort the navigator
    // would go on to delete whatever row is current by then.
    Db::abortOperation();
}

void TArtikelSeite::DBNavMainClick(int knopf) {
    using N = Widgets::TDBNavigator;
    switch (knopf) {
    case N::First:
    case N::Prior:
    case N::Next:
    case N::Last: {
        QWidget* seite = m_s.PageCtrlMain ? m_s.PageCtrlMain->currentWidget() : nullptr;
        // The null test on seite comes first because page pointers that were not handed over are
        // null too and would compare equal. A booking page left open is prepared again, since the
        // move has changed the article it belongs to.
        if (seite && (seite == m_s.TabSheetWareneingang || seite == m_s.TabSheetWarenausgang ||
                      seite == m_s.TabSheetWarenumbuchung))
            if (auto* v = sicht()) v->buchungsseiteVorbereiten();
        break;
    }
    case N::Refresh: UDatenAktualisieren(); break;
    default: break;
    }
}

// Takes the same path as the navigator's refresh button.
void TArtikelSeite::Timer1Timer() { UDatenAktualisieren(); }
