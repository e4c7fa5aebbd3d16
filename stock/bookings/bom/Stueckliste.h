#pragma once
// Bill of materials: receiving a finished part issues each of its components
// (quantity per finished part times the received quantity) from the
// component's location, written to Stammdaten, Lagerorte and Ausgang like a
// goods issue, inside the receipt's own transaction.
//
// The questions come first, on values read without lock (UStuecklisteFragen:
// 1350, 1351, the check with 1352). Inside the transaction
// UStuecklisteAusbuchen locks each component's article and location rows,
// checks them again and books; a component that now fails the check (or now
// goes below 0 without a Yes to 1352) raises Antwortveraltet, so the receipt
// rolls back and its flow asks once more. It shows nothing: a failing step is
// handed back as a code, which the flow shows after the rollback.

#include "bookings/engine/BuchungsEngine.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>
#include <array>

// One component row of Stckliste, its values as stored.
struct TStuecklisteKomponente {
    QString artikelnummer;
    QVariant lager; // warehouse; NULL when empty
    QString lagerort;
    QVariant menge; // per finished part; NULL when empty
    std::array<QString, 4> bemerkungen;
};

// The finished part's component rows in the order of their article numbers.
// Components whose article is missing are listed too (check code 6).
QList<TStuecklisteKomponente> UStuecklisteKomponentenLesen(Db::Connection& con, const QString& fertigteil);

// Check codes: 0 passes; 1 warehouse empty, 2 warehouse not a number,
// 3 location empty, 4 quantity not greater than 0, 5 quantity not a number,
// 6 article unknown, 7 location not in Lager, 8 that location locked,
// 9 no Lagerorte row of the component there, 10 that row locked,
// 11 the row's stock minus quantity per part times `fertigteilmenge` below 0.
// With `sperren` (inside a transaction) the article and location rows are
// read under lock.
int UStuecklisteKomponentePruefen(Db::Connection& con, const TStuecklisteKomponente& k, double fertigteilmenge,
                                  bool sperren = false);
// The first nonzero code of the rows in their order, or 0. Each row is
// compared with the full stock of its location.
int UStuecklistePruefen(Db::Connection& con, const QList<TStuecklisteKomponente>& komponenten,
                        double fertigteilmenge, bool sperren = false);

// What a receipt settled about its bill of materials before its transaction.
struct TStuecklisteAntworten {
    enum class Wahl {
        Offen,  // not asked: a finished part is refused (no one confirmed its components)
        Ohne,   // no components (1350 shown) or No to 1351: the receipt books alone
        Buchen, // Yes to 1351 and the check passed
    };
    Wahl wahl = Wahl::Offen;
    QList<TStuecklisteKomponente> komponenten; // the rows the answers relied on
    bool ueberbuchen = false;                  // Yes to 1352
};

// The questions before the receipt's transaction, for `fertigteilmenge`
// pieces of `fertigteil`: message 1350 when it has no components; otherwise
// 1351, then the check, and 1352 when a location would go below 0. False:
// the receipt is cancelled (a faulty component row, or No to 1352), the
// page shows its own message. `nurPruefen` asks again after a stale answer:
// the components are read and checked again and 1352 asked when needed, but
// 1350 and 1351 are not repeated.
bool UStuecklisteFragen(Db::Connection& con, const QString& fertigteil, double fertigteilmenge,
                        TStuecklisteAntworten& antworten, bool nurPruefen = false);

// The arguments of the booking; the receipt passes today's date, its clerk,
// quantity, remarks 1 to 4, customer and its number with "S" appended.
struct TStuecklisteBuchung {
    QList<TStuecklisteKomponente> komponenten;
    QDate datum;
    QString sachbearbeiter;
    double fertigteilmenge = 0;
    std::array<QString, 4> bemerkungen;
    QString kundennummer;
    QString belegnummer;
    bool ueberbuchen = false;                        // Yes to 1352
    QString lagerortFreigeben = QStringLiteral("J"); // an emptied location is freed unless 'N'
};

// Booking codes of a failed component step.
enum TStuecklisteFehler {
    StuecklisteLagerortFehler = 1,   // the location step failed with an error
    StuecklisteLagerortFehlt = 2,    // no single Lagerorte row
    StuecklisteArtikelFehlt = 3,     // the component's Stammdaten row not found
    StuecklisteStammdatenFehler = 4, // the article step failed
    StuecklisteBewegungFehler = 5,   // the journal step failed
};

inline const QString StuecklisteFehlerText = QStringLiteral("Fehler in Modul U_Stueckliste_Buchen - Fehlercode: ");

// Inside the caller's open transaction (starts, commits and rolls back
// nothing): checks each component again under lock and books it. True when
// every component was booked; false with the failing step's code in
// `Fehlercode`. A check that no longer passes raises Antwortveraltet; a lock
// wait or conflict passes through to the transaction frame.
bool UStuecklisteAusbuchen(Db::Connection& con, const TStuecklisteBuchung& b, int& Fehlercode);
bool U_Stueckliste_Buchen(Db::Connection& con, const TStuecklisteBuchung& b, int& Fehlercode);

// One component: article, location, journal row.
bool UStuecklisteKomponenteBuchen(Db::Connection& con, const TStuecklisteBuchung& b, const TStuecklisteKomponente& k,
                                  int& Fehlercode);
// The component's total stock less `menge`, its pallets and LETZTER_WA;
// `gesperrt` is the row read under lock. Returns the new total.
double UStuecklisteStammdatenBuchen(Db::Connection& con, const TStuecklisteBuchung& b, const TArtikelZeile& gesperrt,
                                    double menge);
// The component's location row less `menge` (AUSGANGSDATUM with
// VORLETZTES_AUSGANGSDATUM); freed at exactly 0 unless the setting is 'N'.
// False when the component has no row there.
bool UStuecklisteLagerorteBuchen(Db::Connection& con, const TStuecklisteBuchung& b, const QString& artikelnummer,
                                 int lager, const QString& lagerort, double menge);
// The component's row of a location: its stock and AUSGANGSDATUM as text
// ("dd.MM.yyyy", empty when NULL); false when there is none.
bool UStuecklisteLagerortbestandLesen(Db::Connection& con, const QString& artikelnummer, int lager,
                                      const QString& lagerort, double& bestand, QString& ausgangsdatum);
// The Ausgang row of one component issue; PREIS is the component's VK_EURO.
void UStuecklisteWarenbewegungBuchen(Db::Connection& con, const TStuecklisteBuchung& b,
                                     const TStuecklisteKomponente& k, int lager, double menge, double neuerBestand,
                                     const QVariant& vkEuro);
