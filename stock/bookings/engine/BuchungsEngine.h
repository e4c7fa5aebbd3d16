#pragma once
// The writers every stock booking shares: the transaction frame, the article
// total, the stock of one location, the movement journal, the serial and
// batch rows and the booking's running number.
//
// The engine knows no window and no dataset of the data module: each routine
// works on the connection it is given and on plain values, so a booking runs
// in any thread that owns its connection. It shows nothing; questions are
// asked by the flows before the transaction, and what an answer relied on is
// passed in and checked again here under lock.
//
// Rows are read under a lock (Db::mitSperre) and stocks are written relative
// to the stored value, so two workstations booking one article never lose an
// update: the second waits for the first (bounded), and on Firebird its
// transaction runs again after the first committed.
//
// Typical use (a goods issue):
//
//   TBuchungsergebnis e = UBuchungAusfuehren(con, [&] {
//       TArtikelBuchung a;  a.menge = -menge;  a.datumsspalte = TArtikelDatum::LetzterWa;  a.datum = datum;
//       const double gesamt = UArtikelBestandBuchen(con, artikel, a, QStringLiteral("Artikelnummerwechsel ..."));
//       TLagerortBuchung l{...};  l.menge = -menge;  l.datumsspalte = TLagerortDatum::Ausgang;
//       l.beiNull = LagerortFreigeben != "N" ? TNullRegel::Freigeben : TNullRegel::Behalten;
//       ULagerortBestandBuchen(con, l);
//       ... UBuchungsnummerZiehen, UBewegungSchreiben(con, TJournal::Ausgang, zeile) ...
//   });
//   if (!e.gebucht()) ...   // e.text: the failed step's text or the lock message

#include "db/Connection.h"
#include "routines/Buchungsfehler.h"
#include "routines/Einstellungen.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>
#include <array>
#include <functional>
#include <memory>
#include <optional>

// --- the frame -------------------------------------------------------------------

// A value that a question before the transaction relied on changed meanwhile
// (for example the location no longer reaches exactly 0): the transaction
// rolls back and the flow asks again or cancels.
class Antwortveraltet : public Buchungsfehler {
public:
    using Buchungsfehler::Buchungsfehler;
};

enum class TBuchungsausgang {
    Gebucht,         // committed
    Fehler,          // a step failed (text: the step's message); rolled back
    Gesperrt,        // a lock wait ran out or the last re-run met a conflict; rolled back
    AntwortVeraltet, // see Antwortveraltet; rolled back
};

struct TBuchungsergebnis {
    TBuchungsausgang ausgang = TBuchungsausgang::Fehler;
    QString text; // the step's message, or Db::LockTimeoutMessage
    bool gebucht() const { return ausgang == TBuchungsausgang::Gebucht; }
};

// Keeps the engine's statements prepared while it is open: a statement run
// again on the connection (the same text) is executed without being prepared
// again, so a booking of many rows prepares each statement once. Scopes nest
// per connection; the outermost frees its statements when it ends, so no
// prepared statement outlives the work that used it. A booking
// (UBuchungAusfuehren) opens one.
class TAnweisungsvorrat {
public:
    explicit TAnweisungsvorrat(Db::Connection& con);
    ~TAnweisungsvorrat();
    TAnweisungsvorrat(const TAnweisungsvorrat&) = delete;
    TAnweisungsvorrat& operator=(const TAnweisungsvorrat&) = delete;

    struct Daten;

private:
    std::unique_ptr<Daten> m_daten; // null inside an outer scope of the connection
};

// Runs the steps as one transaction on the connection, which must have none
// open. An update conflict or deadlock runs the steps again from the start,
// up to `versuche` times in all, so they must start from their inputs each
// time. Any exception rolls back; nothing is thrown and nothing shown.
TBuchungsergebnis UBuchungAusfuehren(Db::Connection& con, const std::function<void()>& schritte, int versuche = 5);

// Runs one step of a booking: a failure becomes Buchungsfehler with the
// step's text. Errors that decide about the whole transaction pass unchanged:
// a lock wait that ran out, a conflict (re-run), a transaction the server
// ended, and Antwortveraltet.
void UBuchungsschritt(const QString& fehlertext, const std::function<void()>& schritt);

// Runs a step body inside a booking: true when it went through, false on a
// plain failure. Errors that decide about the whole transaction pass
// unchanged: Antwortveraltet and every database error other than a general one.
template <class F>
bool UBuchungsschrittVersucht(F&& body) {
    try {
        body();
        return true;
    } catch (const Antwortveraltet&) {
        throw;
    } catch (const Db::DatabaseError& e) {
        if (e.kind() != Db::ErrorKind::General) throw;
        return false;
    } catch (...) {
        return false;
    }
}

// Raises Buchungsfehler with the text unless `ok`.
inline void UBuchungPruefen(bool ok, const QString& text) {
    if (!ok) throw Buchungsfehler(text);
}

// A warehouse number as typed; std::nullopt when it is no whole number in range.
std::optional<int> ULagerNummer(const QString& lager);

// The first row of a SELECT with positional values ("?"), through the
// connection's handle; std::nullopt when there is none. Database errors are
// thrown with their kind (lock wait, conflict, ...).
std::optional<QVector<QVariant>> UErsteZeile(Db::Connection& con, const QString& sql, const QVariantList& werte = {});

// The identity texts of a movement row: date "dd.MM.yyyy", time "HH:mm:ss"
// (zero-padded, no zone, so the time texts of one day sort as text).
QString UBuchungsdatumText(const QDate& datum);
QString UBuchungszeitText(const QTime& zeit);

// --- article total (Stammdaten) ------------------------------------------------

// The article's row as read under lock.
struct TArtikelZeile {
    QString artikelnummer;
    double lagerbestand = 0; // NULL counts as 0
    QVariant letzterWe, letzterWa, letzteUmb;
    QVariant bestellmenge;
    QVariant ekEuro;
    QVariant vkEuro;
    QVariant lieferantNr;
    QString lieferantName1;
    QVariant verpackungseinheitPaletten;
};

// Locks and reads the article's row; std::nullopt when no row has that
// number (renamed or deleted by another workstation).
std::optional<TArtikelZeile> UArtikelSperren(Db::Connection& con, const QString& artikelnummer);

// The date of the last movement of a kind.
enum class TArtikelDatum { Keines,
                           LetzterWe,
                           LetzterWa,
                           LetzteUmb };
// Further columns a booking may set, with the value to store (NULL clears).
enum class TArtikelSpalte { Bestellmenge,
                            Bestelldatum,
                            Liefertermin,
                            Bestellnummer,
                            EkEuro,
                            Ek2w };

struct TArtikelBuchung {
    double menge = 0; // added to LAGERBESTAND (negative for issues)
    // The date column is set to `datum` when that is strictly later than the
    // stored date (an empty or unreadable stored date counts as the earliest).
    TArtikelDatum datumsspalte = TArtikelDatum::Keines;
    QDate datum;
    QList<std::pair<TArtikelSpalte, QVariant>> setzen;
};

// Adds the quantity to LAGERBESTAND relative to the stored value, sets
// LAGERBESTAND_PALETTEN to the pallets of the new total (the article's
// VERPACKUNGSEINHEIT_PALETTEN, rounded up; 0 without a unit), the date
// column and the further columns. Returns the new total. `gesperrt` must be
// the row UArtikelSperren read in this transaction.
double UArtikelBestandBuchen(Db::Connection& con, const TArtikelZeile& gesperrt, const TArtikelBuchung& buchung);
// The same after locking and reading the row; a missing row raises
// Buchungsfehler(fehltText) and writes nothing.
double UArtikelBestandBuchen(Db::Connection& con, const QString& artikelnummer, const TArtikelBuchung& buchung,
                             const QString& fehltText);

// Only the date column (a transfer leaves the total alone): set to `datum`
// when that is strictly later than the stored date. `gesperrt` must be the
// row UArtikelSperren read in this transaction.
void UArtikelDatumBuchen(Db::Connection& con, const TArtikelZeile& gesperrt, TArtikelDatum spalte, const QDate& datum);

// --- stock of one location (Lagerorte) -----------------------------------------

// Which date columns of the row a booking keeps.
enum class TLagerortDatum { Eingang,     // EINGANGSDATUM, VORLETZTES_EINGANGSDATUM
                            Ausgang,     // AUSGANGSDATUM, VORLETZTES_AUSGANGSDATUM
                            Umbuchung }; // UMBUCHUNGSDATUM, VORLETZTES_UMBUCHUNGSDATUM
enum class TDatumsfuehrung {
    MitVorletztem,  // the date, and the replaced date moves to VORLETZTES_ (NULL when it was empty)
    OhneVorletztes, // only the date column
    Keine,          // no date column
};
// How the stored date compares with the booking's date: "leer" (empty or
// unreadable), "ersetzen" (the booking is strictly later), "nicht_ersetzen".
enum class TDatumsmodus { Leer,
                          Ersetzen,
                          NichtErsetzen };
TDatumsmodus UDatumsmodus(const QVariant& gespeichert, const QDate& datum);

// What a row whose stock reaches exactly 0 gets.
enum class TNullRegel { Freigeben,  // the row is deleted: the location is free for other articles
                        Behalten }; // the row is updated and stays with stock 0

struct TLagerortBuchung {
    QString artikelnummer;
    int lager = 0;
    QString lagerort;
    double menge = 0; // added to LAGERORTBESTAND (negative for issues)
    TLagerortDatum datumsspalte = TLagerortDatum::Eingang;
    TDatumsfuehrung fuehrung = TDatumsfuehrung::MitVorletztem;
    QDate datum;
    bool anlegen = false; // a missing row is inserted with the quantity and the date
    TNullRegel beiNull = TNullRegel::Behalten;
    // Set when a question asked before the transaction relied on whether the
    // stock reaches exactly 0: a different outcome under lock raises
    // Antwortveraltet and writes nothing.
    std::optional<bool> nullErwartet;
    // False when nobody agreed to the stock going below 0 (an issue whose
    // question was not asked, or not answered Yes): a new stock below 0
    // under lock raises Antwortveraltet and writes nothing.
    bool unterNullErlaubt = true;
};

struct TLagerortZeile {
    double bestand = 0;            // NULL counts as 0
    QVariant datum;                // the booking kind's date column
    std::array<QVariant, 3> daten; // EINGANGSDATUM, AUSGANGSDATUM, UMBUCHUNGSDATUM
};

// Reads the article's row of a location, under lock when asked (inside a
// transaction); std::nullopt when it has none.
std::optional<TLagerortZeile> ULagerortLesen(Db::Connection& con, const QString& artikelnummer, int lager,
                                             const QString& lagerort, bool sperren);

struct TLagerortErgebnis {
    enum class Art { Angelegt,
                     Geaendert,
                     Freigegeben,
                     Fehlt }; // no row and none allowed: nothing written
    Art art = Art::Fehlt;
    double alterBestand = 0, neuerBestand = 0;
    TDatumsmodus modus = TDatumsmodus::Leer;
    QVariant gespeicherterDatum;
};

// Locks and reads the row (whether it exists is decided in the database),
// then inserts, updates relative to the stored stock, or deletes it.
TLagerortErgebnis ULagerortBestandBuchen(Db::Connection& con, const TLagerortBuchung& buchung);

// Locks the article's rows of several locations in one fixed order (by
// warehouse, then location), so that two bookings touching the same pair
// never wait for each other crosswise. Returns the rows in the order given;
// std::nullopt for a location the article has no row at.
struct TLagerortSchluessel {
    int lager = 0;
    QString lagerort;
};
QList<std::optional<TLagerortZeile>> ULagerorteSperren(Db::Connection& con, const QString& artikelnummer,
                                                       const QList<TLagerortSchluessel>& orte);

// --- movement journal (Eingang, Ausgang) ---------------------------------------

enum class TJournal { Eingang,
                      Ausgang };

struct TBewegung {
    QString artikelnummer;
    QDate datum;
    QString uhrzeit;
    double menge = 0;
    int paletten = 0;
    int lager = 0;
    QString lagerort;
    double aktGesamtbestand = 0;
    QString sachbearbeiter;
    std::array<QString, 10> bemerkungen;
    // How many remarks the rows carry (a list row has four): the remark
    // columns after them stay NULL, here and in the serial rows.
    int bemerkungenAnzahl = 10;
    QString kundennummer;
    QString auftragsnummer;
    QVariant preis;
    // Eingang only: the article's supplier at booking time.
    QVariant lieferantennummer;
    QString lieferantenname1;
};

void UBewegungSchreiben(Db::Connection& con, TJournal journal, const TBewegung& zeile);

// --- transfer journal (Umbuch) ---------------------------------------------------

struct TUmbuchung {
    QString artikelnummer;
    QDate datum;
    QString uhrzeit;
    double menge = 0;
    int ausgangslager = 0;
    QString ausgangslagerort;
    int eingangslager = 0;
    QString eingangslagerort;
    QString sachbearbeiter;
    std::array<QString, 10> bemerkungen;
    int bemerkungenAnzahl = 10; // the remark columns after them stay NULL
    QString auftragsnummer;
};

// One Umbuch row; PALETTEN and KUNDENNUMMER stay empty.
void UUmbuchungSchreiben(Db::Connection& con, const TUmbuchung& zeile);

// --- serial and batch numbers (Seriennummern) ----------------------------------

struct TSerienCharge {
    QString nummer;
    double menge = 0;
    QString haltbarkeit; // best-before date as text, or empty
};

// One row per number, with the receipt's date, time, location and remarks.
void USeriennummernSchreiben(Db::Connection& con, const TBewegung& eingang, const QList<TSerienCharge>& nummern);

// Takes a quantity of one number out of stock: lowers its MENGE in one
// statement that only matches while MENGE still covers the quantity, deletes
// the row at 0, and writes one history row (Seriennummern_alt) with the
// number's receipt data, the issued quantity and the date, time,
// remarks and customer. False, with nothing written, when the number is gone
// or no longer holds the quantity (another workstation took it meanwhile).
bool USeriennummerAusbuchen(Db::Connection& con, const TBewegung& ausgang, const TSerienCharge& nummer);

// --- stock-taking ------------------------------------------------------------------

// The stock-take members of the writer family. A count replaces the book
// stock, so these set values the caller computed under lock instead of
// adding to them. Each runs one prepared statement for all its rows.

struct TLagerortZaehlung {
    QString artikelnummer;
    int lager = 0;
    QString lagerort;
    double gezaehlt = 0;
};

// Sets each location row's stock to the counted quantity and keeps every
// date column. A count of exactly 0 deletes the row when `freigebenBeiNull`
// (LagerortFreigeben 'J'; 'N' and 'F' keep it, nobody is asked). A row that
// is gone stays gone.
void ULagerortBestaendeSetzen(Db::Connection& con, const QList<TLagerortZaehlung>& zaehlungen, bool freigebenBeiNull);

struct TArtikelKorrektur {
    TArtikelZeile gesperrt; // as read under lock in this transaction
    double neuerBestand = 0;
};

// Moves each article's LAGERBESTAND from the locked value to the new total
// (written relative to the stored value) and sets LAGERBESTAND_PALETTEN by
// the article's own pallet unit.
void UArtikelBestaendeKorrigieren(Db::Connection& con, const QList<TArtikelKorrektur>& korrekturen);

// The journal row of a stock-take: the change of the article's total, not of
// a location (LAGER NULL, LAGERORT empty), without a number; 0 pallets.
struct TInventurBewegung {
    TJournal journal = TJournal::Eingang;
    QString artikelnummer;
    QDate datum;
    QString uhrzeit;
    double menge = 0; // the absolute difference
    double aktGesamtbestand = 0;
    QString sachbearbeiter;
    QString bemerkung;
};
void UInventurBewegungenSchreiben(Db::Connection& con, const QList<TInventurBewegung>& zeilen);

// --- booking templates (Quikbuch) ------------------------------------------------

// One template of a booking page: kind 'E', 'A' or 'U', the quantity, the
// source (issue, transfer) and target (receipt, transfer) location, clerk and
// remarks. Texts are stored as typed, empty ones as empty texts, so that the
// same input finds its template again.
struct TBuchungsvorlage {
    QString artikelnummer;
    QChar art = u'E';
    double menge = 0;
    std::optional<TLagerortSchluessel> ausgang, eingang;
    QString sachbearbeiter;
    std::array<QString, 10> bemerkungen;
    int lfdNummer = 0;
    QDate anlagedatum;
};

// Stores a template unless the article holds one of the same kind with the
// same quantity, locations, clerk and remarks (a failing search counts as
// none). The insert runs in a transaction of its own; its errors are thrown
// (Db::DatabaseError) after the rollback.
enum class TVorlageGespeichert { Gespeichert,
                                 Vorhanden };
TVorlageGespeichert UBuchungsvorlageSpeichern(Db::Connection& con, const TBuchungsvorlage& vorlage);

// --- running number of the booking ------------------------------------------------

// The number a booking's rows carry, drawn inside its transaction as the last
// step before those rows. `nummer` is the page's number text, `vorschlag` the
// number the page proposed (counter + 1 when it was preset):
//   - empty: no number, the counter stays;
//   - the proposal: the counter moves to it; when another workstation took
//     it meanwhile, the counter's next number is drawn instead;
//   - typed: kept as typed; the counter stays, except that an empty counter
//     takes a typed 1 (numbering switched on).
// A rollback of the transaction gives the number back.
QString UBuchungsnummerZiehen(Db::Connection& con, Zaehler zaehler, const QString& nummer, const QString& vorschlag);
