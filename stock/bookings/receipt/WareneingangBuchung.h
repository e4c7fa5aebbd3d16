#pragma once
// The booking of one goods receipt: the input record that the receipt page
// (and the list rows, components and orders) fill, the transaction with its
// steps, the receipt number and the unit's state.
//
// Wareneingang_Durchfuehren asks its questions first, on values read without
// lock (the location reaching 0 in mode 'F', message 1350), then runs one
// short transaction (Wareneingang_Transaktion) that re-reads the article and
// the location under lock, re-checks what the answers relied on and writes
// master data, location, receipt number, journal row and serial rows. A
// changed answer rolls back and asks once more; a lock wait that ran out
// rolls back and shows the lock message after the rollback.

#include "bookings/engine/BuchungsEngine.h"

#include <QDate>
#include <QList>
#include <QString>
#include <array>
#include <optional>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QTableWidget;

// State of the receipt unit: the location chosen by the input check (or by a
// row booking) and the date and time texts of the last written receipt, which
// the slip reads.
extern QString WeLager, WeLagerort, WeDatum, WeUhrzeit;

// One line of the receipt's serial grid, as typed.
struct TWareneingangSerie {
    QString nummer;
    QString menge;
    QString haltbarkeit;
};

// Everything one receipt books.
struct TWareneingangDaten {
    QString artikelnummer;
    QString menge; // as typed; a text that is no number fails the master-data step
    QString preis; // as typed (a first '.' counts as the decimal comma); read in price modes 'J' and 'M'
    QDate datum;
    QString lager; // warehouse number as text (WeLager)
    QString lagerort;
    QString sachbearbeiter;
    std::array<QString, 10> bemerkungen;
    QString kundennummer;
    QString nummer;               // the receipt number text of the page, empty: none
    QString vorgeschlageneNummer; // what the page proposed (Wareneingang_NaechsteNummer)
    QList<TWareneingangSerie> serienChargen;

    // The settings in force.
    QChar preisModus = u'N';
    QString lagerortFreigeben = QStringLiteral("J");
    bool serienChargenAktiv = false;

    // Mode 'F': the answer to "Lagerortbestand ... Lagerort freigeben?" when it
    // was asked (the location reached exactly 0 when read before the
    // transaction); empty when it was not asked.
    std::optional<bool> freigeben;
};

// The settings of the run, the page's number proposal and nothing else.
TWareneingangDaten Wareneingang_Vorgaben();

struct TWareneingangErgebnis : TBuchungsergebnis {
    QString nummer;  // the number the journal row carries
    QString datum;   // "dd.MM.yyyy"
    QString uhrzeit; // "HH:mm:ss"
    double neuerBestand = 0;
};

// The working values of one run of the transaction.
struct TWareneingangWerte {
    TArtikelZeile artikel;
    double menge = 0;
    double neuerBestand = 0;
    double preis = 0;
    double lagerortbestand = 0;
    QString gespeichertesDatum;
    TDatumsmodus datumsmodus = TDatumsmodus::Leer;
    QString nummer, datum, uhrzeit;
};

// The step texts of the transaction.
inline const QString WeTextArtikelnummerwechsel =
    QStringLiteral("Artikelnummerwechsel - bitte suchen Sie in den Stammdaten die gewünschte Artikelnummer und buchen "
                   "Sie erneut");
inline const QString WeTextStammdaten = QStringLiteral("Fehler beim Buchen der Stammdaten");
inline const QString WeTextLagerorte = QStringLiteral("Fehler beim Buchen der Lagerorte");
inline const QString WeTextBewegungen = QStringLiteral("Fehler beim Buchen der Warenbewegungen");
inline const QString WeTextSerienChargen = QStringLiteral("Fehler beim Buchen der Serien-/Chargennummern");
inline const QString WeTextStueckliste2 = QStringLiteral("Fehlercode 2 beim Buchen der Stückliste");
inline const QString WeTextNullFrage =
    QStringLiteral("Lagerortbestand für diesen Artikel steigt auf Null - Lagerort freigeben?");
inline const QString WeTextFehler =
    QStringLiteral("Wareneingang - Fehler bei der Buchung, Buchung wurde komplett storniert");

// The steps, in their order inside the transaction. Each reports a failure
// through its result; errors that decide about the whole transaction (a lock
// wait, a conflict, a changed answer) pass through.
bool Wareneingang_StammdatenBuchen(Db::Connection& con, const TWareneingangDaten& d, TWareneingangWerte& w);
// The location row of the receipt, read under lock: its stock and its
// receipt date as text ("dd.MM.yyyy"); false when the article has none there.
bool Wareneingang_LagerortLesen(Db::Connection& con, const TWareneingangDaten& d, double& bestand,
                                QString& datumText);
bool Wareneingang_LagerortBuchen(Db::Connection& con, const TWareneingangDaten& d, TWareneingangWerte& w);
bool Wareneingang_BewegungSchreiben(Db::Connection& con, const TWareneingangDaten& d, TWareneingangWerte& w);
bool Wareneingang_SerienChargenSchreiben(Db::Connection& con, const TWareneingangDaten& d,
                                         const TWareneingangWerte& w);
// Bill of materials: a receipt of an article without components books alone;
// a finished part's components cannot be issued yet, so its receipt fails.
bool Wareneingang_StuecklisteBuchen(Db::Connection& con, const TWareneingangDaten& d);

// The next receipt number: WENUMMER of the settings row plus 1; empty when
// the counter is empty (receipts are not numbered).
void Wareneingang_NaechsteNummer(QString& nummer);
// Inside the transaction, after the article and location writes: the number
// the journal row carries (UBuchungsnummerZiehen on WENUMMER).
QString Wareneingang_NummerErhoehen(Db::Connection& con, const TWareneingangDaten& d);

// The transaction alone: no question, no window, no global state; runs on the
// given connection (which has no transaction open), so a thread with its own
// connection may book. Never raises.
TWareneingangErgebnis Wareneingang_Transaktion(Db::Connection& con, const TWareneingangDaten& d);

// The receipt on the stock connection ZConMain: questions before the
// transaction, the transaction (asked again once when an answer became
// stale), the lock message after a rollback, WeDatum and WeUhrzeit, the
// settings row re-read, and the views refreshed: the article list re-reads
// only the booked article's row and stays on it, its location rows, receipts
// and serial numbers are re-read. True when committed; shows no failure
// text of a step (the page shows its own message). `ausgang`, when given,
// gets how the booking ended (Gesperrt: the lock message was shown).
bool Wareneingang_Durchfuehren(TWareneingangDaten& d, TBuchungsausgang* ausgang = nullptr);

// The controls of the receipt page the booking reads.
struct TWareneingangSeite {
    QLineEdit* EditWareneingangNummer = nullptr;
    QDateEdit* DateTimePckWareneingangEingangsdatum = nullptr;
    QLineEdit* EditWareneingangMenge = nullptr;
    QLineEdit* EditWareneingangPreis = nullptr;
    QComboBox* CmbBoxWareneingangSachbearbeiter = nullptr;
    std::array<QComboBox*, 10> CmbBoxWareneingangBemerkungen{}; // Bemerkungen, Bemerkungen2 … Bemerkungen10
    QComboBox* CmbBoxWareneingangKundennummer = nullptr;
    QTableWidget* StringGridWESerienChargen = nullptr; // line 0 holds the titles
};

// The page read into the record: the current article of the article list,
// the location of WeLager/WeLagerort, the settings in force and the proposal.
TWareneingangDaten Wareneingang_SeiteLesen(const TWareneingangSeite& seite);
// The page's receipt: Wareneingang_SeiteLesen, then the booking above.
bool Wareneingang_Durchfuehren(const TWareneingangSeite& seite, TBuchungsausgang* ausgang = nullptr);
