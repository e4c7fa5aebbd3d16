#pragma once
// A row of a movement list (scanner import, goods-issue list, goods-receipt
// list) as the row checks and row bookings of receipt, issue and transfer
// read it, the list form's defaults, the look-ups a check pass prepares once,
// and what the row bookings share.
//
// A row check works without the form: it is given the row's values and a
// TZeilenpruefung, whose callback points the form's grid at the faulty
// column. A row booking is one transaction of its own on the stock
// connection through the engine's writers; it asks its questions before the
// transaction and shows its failure texts after the rollback.

#include "bookings/engine/BuchungsEngine.h"

#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <optional>

class QSqlQuery;

// The row's values as text, as the list shows them (dates "dd.MM.yyyy",
// numbers in the German format); a NULL column is an empty text.
struct TListenzeile {
    QString art; // EINGANG_AUSGANG_UMBUCH
    QString datum;
    QString artikelnummer;
    QString lager, lagerort;   // the source of a transfer
    QString lager2, lagerort2; // the target of a transfer
    QString menge;
    QString preis;
    QString sachbearbeiter;
    std::array<QString, 4> bemerkungen;
    QString kundennummer;
    QString eauNummer; // the receipt, issue or transfer number
    QString serienchargennummer;
    QString haltbarkeitsdatum;
    QString gebucht;
};

// The list form's defaults for a row that leaves them empty: the clerk
// drop-down and the four remark edits.
struct TZeilenvorgaben {
    QString sachbearbeiter;
    std::array<QString, 4> bemerkungen;
};

// The row's clerk, remarks (1 to 4; 5 to 10 empty) and customer, each the
// row's own value when not empty, else the default.
QString UZeilenSachbearbeiter(const TListenzeile& z, const TZeilenvorgaben& v);
std::array<QString, 10> UZeilenBemerkungen(const TListenzeile& z, const TZeilenvorgaben& v);
QString UZeilenKunde(const TListenzeile& z, const QString& vorgabekunde);

// The three look-ups of a check pass, prepared once on the stock
// connection: the article, the location in Lager, the article's row at a
// location. Database errors are thrown.
class TZeilenAbfragen {
public:
    explicit TZeilenAbfragen(Db::Connection& con);
    ~TZeilenAbfragen();
    TZeilenAbfragen(const TZeilenAbfragen&) = delete;
    TZeilenAbfragen& operator=(const TZeilenAbfragen&) = delete;

    bool artikelVorhanden(const QString& artikelnummer);
    // GESPERRT of the Lager row; std::nullopt when the location is not in Lager.
    std::optional<QString> lager(int lager, const QString& lagerort);
    // GESPERRT of the article's Lagerorte row; std::nullopt when it has none.
    std::optional<QString> lagerort(const QString& artikelnummer, int lager, const QString& lagerort);

private:
    std::optional<QString> ersterText(QSqlQuery& q, const QVariantList& werte);
    Db::Connection& m_con;
    std::unique_ptr<QSqlQuery> m_artikel, m_lager, m_lagerort;
};

// Points the list form's grid at the column of a field.
using TSpaltenZeiger = std::function<void(const QString& feldname)>;

// What a row check is given.
struct TZeilenpruefung {
    TZeilenAbfragen& abfragen;
    TSpaltenZeiger spalteEinstellen;
    bool serienChargenAktiv = false;
};

// A faulty row: shows the text (an error, or a warning), points the grid at
// the column and returns false.
bool UZeilenfehler(const TZeilenpruefung& p, const QString& text, const QString& spalte, bool warnung = false);

// A catalogue text in the program's language.
QString UZeilenMeldung(int nummer);
// "Artikelnummer: <a>\rLagernummer/Lagerort: <l>/<o>\r<message>".
QString UZeilenFehlertext(const QString& artikelnummer, const QString& lager, const QString& lagerort, int nummer);
// Message 606 with the article and the location: "<606>\r<a>,<b1>,<b2>\r<l>,<o>".
QString UZeilenUnterNullFrage(const QString& artikelnummer, const QString& bez1, const QString& bez2,
                              const QString& lager, const QString& lagerort);

// The article as a row booking looks it up before its transaction.
struct TZeilenartikel {
    QString artikelnummer, bezeichnung1, bezeichnung2, bezeichnung3;
};
// Reads the article without a lock; std::nullopt when it is not stored.
std::optional<TZeilenartikel> UZeilenartikelLesen(Db::Connection& con, const QString& artikelnummer);

// How one row booking ended; `meldung` is the text to show after the
// rollback (607 to 611 with article and location), empty when none.
struct TZeilenErgebnis : TBuchungsergebnis {
    QString meldung;
    QString datum;   // "dd.MM.yyyy"
    QString uhrzeit; // "HH:mm:ss"
};

// The row's outcome from the engine's: the row's own message on a fault,
// date and time of the movement when it was booked.
template <class Werte>
TZeilenErgebnis UZeilenErgebnis(const TBuchungsergebnis& e, const Werte& w) {
    TZeilenErgebnis ergebnis;
    static_cast<TBuchungsergebnis&>(ergebnis) = e;
    if (e.ausgang == TBuchungsausgang::Fehler) ergebnis.meldung = w.meldung;
    if (e.gebucht()) {
        ergebnis.datum = w.datum;
        ergebnis.uhrzeit = w.uhrzeit;
    }
    return ergebnis;
}

// The frame of a row booking: one transaction that locks the article first
// (the row's message `fehlernummer` when it is gone), then runs the steps
// on the row's values `Werte`.
template <class Werte, class Daten, class Schritte>
TZeilenErgebnis UZeilenTransaktion(Db::Connection& con, const Daten& d, const QString& stammdatenText, int fehlernummer,
                                   Schritte schritte) {
    Werte w;
    const TBuchungsergebnis e = UBuchungAusfuehren(con, [&] {
        w = Werte{};
        std::optional<TArtikelZeile> artikel;
        UBuchungsschritt(stammdatenText, [&] { artikel = UArtikelSperren(con, d.zeile.artikelnummer); });
        if (!artikel) {
            w.meldung = UZeilenFehlertext(d.zeile.artikelnummer, d.zeile.lager, d.zeile.lagerort, fehlernummer);
            throw Buchungsfehler(stammdatenText);
        }
        w.artikel = *artikel;
        schritte(w);
    });
    return UZeilenErgebnis(e, w);
}

// The row's stock at its location and the date of the given column
// ("dd.MM.yyyy", empty when NULL), under the lock when a transaction is
// open; false when the article has no row there.
bool UZeilenLagerortLesen(Db::Connection& con, const TListenzeile& zeile, TLagerortDatum spalte, double& bestand,
                          QString& datumText);

// A stored date as a booking shows it: "dd.MM.yyyy", empty when NULL.
QString UZeilenDatumText(const QVariant& datum);

// Shows what a row booking that did not commit has to tell: the lock
// message, or its step's text.
void UZeilenergebnisZeigen(const TZeilenErgebnis& e);

// The row's numbers: empty text reads as 0 in a booking.
double UZeilenZahl(const QString& text);
