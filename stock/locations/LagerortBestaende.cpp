/*
 * Empties a location by transferring each listed article to its main location, and deletes stock
 * rows that have reached 0. The booking itself comes in as a registered function, held here for
 * the whole process together with the goods-issue list's functions. One outer transaction covers
 * the run and each article has a nested one inside it, so a failed article is undone alone while a
 * lock or connection error undoes everything. Callers learn the outcome from return values, since
 * exceptions do not leave the two runs.
 */
#include "LagerortBestaende.h"

#include "bookings/engine/BuchungsEngine.h"
#include "db/DbError.h"
#include "db/Transaktion.h"

#include <optional>

namespace {

// Created on first use, so a registration made during static initialisation already finds it.
TWarenumbuchungAutobuchung& autobuchungEintrag() {
    static TWarenumbuchungAutobuchung eintrag;
    return eintrag;
}

TLagerortWarenausgangListe& listeEintrag() {
    static TLagerortWarenausgangListe eintrag;
    return eintrag;
}

struct THauptlagerort {
    int lager = 0;
    QString lagerort;
};

// The article's main location (HAUPTLAGERORT exactly 'J').
std::optional<THauptlagerort> hauptlagerort(Db::Connection& con, const QString& artikelnummer) {
    // If several rows are marked 'J', the order decides: the lowest warehouse number wins, then
    // the lowest location name.
    const std::optional<QVector<QVariant>> zeile =
        UErsteZeile(con,
                    QStringLiteral("SELECT LAGER, LAGERORT FROM Lagerorte WHERE ARTIKELNUMMER = ? AND HAUPTLAGERORT = "
                                   "'J' ORDER BY LAGER, LAGERORT"),
                    {artikelnummer});
    if (!zeile) return std::nullopt;
    return THauptlagerort{zeile->at(0).toInt(), zeile->at(1).toString()};
}

// Errors that end the run as a whole rather than one article.
bool betrifftLauf(const Db::DatabaseError& e) { return e.kind() != Db::ErrorKind::General; }

// One article in its own nested unit; true when transferred.
bool artikelUmbuchen(Db::Connection& con, int lager, const QString& lagerort, const QString& artikelnummer,
                     const QDate& datum, QStringList& texte) {
    const std::optional<THauptlagerort> ziel = hauptlagerort(con, artikelnummer);
    // Without this test an article already at its main location would be booked onto itself.
    if (!ziel || (ziel->lager == lager && ziel->lagerort == lagerort)) return false;
    try {
        Db::Transaktion einheit(con);
        // Read inside the unit and with the row locked, so the quantity booked below is still the
        // stock at that moment.
        const std::optional<TLagerortZeile> quelle = ULagerortLesen(con, artikelnummer, lager, lagerort, true);
        if (!quelle) return false; // gone meanwhile: nothing to move
        TAutobuchung b;
        b.artikelnummer = artikelnummer;
        b.ausgangslager = lager;
        b.ausgangslagerort = lagerort;
        b.eingangslager = ziel->lager;
        b.eingangslagerort = ziel->lagerort;
        b.menge = quelle->bestand;
        b.sachbearbeiter = QStringLiteral("Unbekannt");
        b.bemerkungen = {QStringLiteral("Autobuchung"), QString(), QString(), QString()};
        b.datum = datum;
        b.ausgangslagerortBehalten = true;
        const TAutobuchungErgebnis ergebnis = UWarenumbuchungAutobuchung()(con, b);
        // Collected before the result is checked, so the reason for a refused transfer reaches the
        // caller too.
        if (!ergebnis.text.isEmpty()) texte << ergebnis.text;
        if (!ergebnis.gebucht) return false; // the unit rolls back alone
        einheit.commit();
        return true;
    } catch (const Db::DatabaseError& e) {
        // A general error costs this article only. Other kinds concern the shared transaction, so
        // going on with the next article would make no sense.
        if (betrifftLauf(e)) throw;
        return false;
    } catch (const Db::Abort&) {
        // Has to stand before the std::exception handler, which gives up just the article; an
        // abort ends the run.
        throw;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace

void UWarenumbuchungAutobuchungAnmelden(TWarenumbuchungAutobuchung autobuchung) {
    autobuchungEintrag() = std::move(autobuchung);
}

const TWarenumbuchungAutobuchung& UWarenumbuchungAutobuchung() { return autobuchungEintrag(); }

void ULagerortWarenausgangListeAnmelden(TLagerortWarenausgangListe liste) { listeEintrag() = std::move(liste); }

const TLagerortWarenausgangListe& ULagerortWarenausgangListe() { return listeEintrag(); }

THauptlagerortLauf ULagerortZuHauptlagerortenBuchen(Db::Connection& con, int lager, const QString& lagerort,
                                                    const QStringList& artikelnummern, const QDate& datum) {
    THauptlagerortLauf lauf;
    // With no transfer registered, the result is an empty run with `festgeschrieben` false.
    if (!UWarenumbuchungAutobuchung()) return lauf;
    try {
        Db::inTransaktion(con, [&] {
            // Reset inside the body, so that a repeated pass would not add to the counts and texts
            // of an earlier one.
            lauf.umgebucht = 0;
            lauf.texte.clear();
            for (const QString& artikel : artikelnummern)
                if (artikelUmbuchen(con, lager, lagerort, artikel, datum, lauf.texte)) ++lauf.umgebucht;
        });
        // Reached only when the transaction has ended without an exception.
        lauf.festgeschrieben = true;
    } catch (const Db::DatabaseError& e) {
        // The rollback took back the articles already counted. Their texts stay in the list.
        lauf.umgebucht = 0;
        // A lock wait that ran out is told; any other failure of the run is silent.
        if (e.kind() == Db::ErrorKind::LockTimeout) lauf.texte << Db::LockTimeoutMessage;
    } catch (...) {
        lauf.umgebucht = 0;
    }
    return lauf;
}

bool ULeereLagerortzeilenLoeschen(Db::Connection& con, int lager, const QString& lagerort,
                                  const QString& lagerortFreigeben) {
    // Exactly "N" keeps the rows, and that counts as success; any other value, an empty one
    // included, deletes. Transfers of the run above leave such rows behind, as they keep the
    // source row.
    if (lagerortFreigeben == QLatin1String("N")) return true;
    try {
        Db::inTransaktion(con, [&] {
            con.execute(QStringLiteral("DELETE FROM Lagerorte WHERE  (LAGER = ?) and (LAGERORT = ?) and "
                                       "LAGERORTBESTAND = 0"),
                        {lager, lagerort});
        });
        return true;
    } catch (...) {
        return false;
    }
}
