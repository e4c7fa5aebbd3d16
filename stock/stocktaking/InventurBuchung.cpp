/*
 * Fills the stock-take list from the location stocks, checks the counted rows and books the
 * differences. UInventurPruefen turns the list into rows and a list of problems, and
 * UInventurBuchen works on that result; it does not look at the problems itself, so the caller
 * must not book while there are any. Booking first sets the location stocks, then sums them again
 * and derives the article totals and journal entries from these sums. The read helpers throw on
 * SQL errors, which ends the running step.
 */
#include "InventurBuchung.h"

#include "db/Sperre.h"
#include "db/Transaktion.h"
#include "routines/Meldungen.h"
#include "text/GermanFormat.h"

#include <QHash>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>
#include <cmath>

namespace {

const QString kStammdatenFehler = QStringLiteral("Fehler beim schreiben in die Stammdatendatei");
const QString kBewegungFehler = QStringLiteral("Fehler beim schreiben in eine Warenbewegungsdatei");

QString meldung(int nummer) { return UMeldungstext(0, nummer); }

// The returned query stands before its first row and can be read only once, from front to back.
QSqlQuery lesen(Db::Connection& con, const QString& sql) {
    QSqlQuery q(con.database_());
    q.setForwardOnly(true);
    if (!q.exec(sql)) throw con.error(q.lastError());
    return q;
}

// A fetch that stops early (a row lock met while reading) is an error, not the end.
void endePruefen(Db::Connection& con, const QSqlQuery& q) {
    if (q.lastError().isValid()) throw con.error(q.lastError());
}

double zahl(const QVariant& v) { return v.isNull() ? 0.0 : v.toDouble(); }

// Totals from sums of floating-point stocks: equal up to rounding noise.
bool gleich(double a, double b) { return std::abs(a - b) <= 1e-9 * std::max({1.0, std::abs(a), std::abs(b)}); }

QString ortText(const TInventurZeile& z) { return QStringLiteral("%1, %2 / %3").arg(z.artikelnummer).arg(z.lager).arg(z.lagerort); }

// The rows of the listed articles, locked one by one in the order of their
// numbers (two bookings lock in one order): number → row. One prepared read
// by key, so the whole article master is never scanned.
QHash<QString, TArtikelZeile> artikelSperren(Db::Connection& con, const QStringList& nummern) {
    QSqlQuery q(con.database_());
    q.setForwardOnly(true);
    if (!q.prepare(Db::mitSperre(con, QStringLiteral("SELECT ARTIKELNUMMER, LAGERBESTAND, VERPACKUNGSEINHEIT_PALETTEN "
                                                     "FROM Stammdaten WHERE ARTIKELNUMMER = ?"))))
        throw con.error(q.lastError());
    // An article without a row is simply missing from the result; buchen takes that as deleted.
    QHash<QString, TArtikelZeile> artikel;
    for (const QString& nr : nummern) {
        q.bindValue(0, nr);
        if (!q.exec()) throw con.error(q.lastError());
        if (q.next()) {
            TArtikelZeile a;
            a.artikelnummer = q.value(0).toString();
            a.lagerbestand = zahl(q.value(1));
            a.verpackungseinheitPaletten = q.value(2);
            artikel.insert(nr, a);
        } else {
            // No row can mean a deleted article or a failed fetch; only the second throws.
            endePruefen(con, q);
        }
        // Releases the result so that the prepared statement can run again with the next number.
        q.finish();
    }
    return artikel;
}

// The listed articles' location stocks as they stand in this transaction.
QHash<QString, double> ortSummen(Db::Connection& con) {
    // The DISTINCT is essential: an article with three rows in the list would otherwise be joined
    // three times and its sum tripled. An article without locations does not appear at all, so
    // callers read it with a default of 0.
    QSqlQuery q = lesen(con, QStringLiteral("SELECT L.ARTIKELNUMMER, SUM(L.LAGERORTBESTAND) FROM (SELECT DISTINCT "
                                            "ARTIKELNUMMER FROM Inventur) I INNER JOIN Lagerorte L ON (L.ARTIKELNUMMER = "
                                            "I.ARTIKELNUMMER) GROUP BY L.ARTIKELNUMMER"));
    QHash<QString, double> summen;
    while (q.next()) summen.insert(q.value(0).toString(), zahl(q.value(1)));
    endePruefen(con, q);
    return summen;
}

// The listed articles' totals, read without lock: number → LAGERBESTAND.
QHash<QString, double> artikelBestaende(Db::Connection& con) {
    QSqlQuery q = lesen(con, QStringLiteral("SELECT S.ARTIKELNUMMER, S.LAGERBESTAND FROM (SELECT DISTINCT ARTIKELNUMMER "
                                            "FROM Inventur) I INNER JOIN Stammdaten S ON (S.ARTIKELNUMMER = "
                                            "I.ARTIKELNUMMER)"));
    QHash<QString, double> bestaende;
    while (q.next()) bestaende.insert(q.value(0).toString(), zahl(q.value(1)));
    endePruefen(con, q);
    return bestaende;
}

// Only articles that may need a write are locked: a row counted differently,
// or a total that is not the sum of its locations. Any other article needs
// none, and a booking elsewhere keeps it so (it writes location and total
// together).
QStringList kandidaten(Db::Connection& con, const TInventurPruefung& p) {
    const QHash<QString, double> summen = ortSummen(con), bestaende = artikelBestaende(con);
    QSet<QString> gezaehlt;
    for (const TInventurZeile& z : p.zeilen)
        if (z.differiert()) gezaehlt.insert(z.artikelnummer);
    QStringList nummern;
    for (const TInventurZeile& z : p.zeilen) {
        const QString& nr = z.artikelnummer;
        // Comparing with the last number is enough to drop repeats only because the rows arrive
        // sorted by article. Listed articles without a master row are skipped here.
        if ((!nummern.isEmpty() && nummern.last() == nr) || !bestaende.contains(nr)) continue;
        // An article whose counts all match still qualifies when its total is off, say a total of
        // 10 with locations of 4 and 5.
        if (gezaehlt.contains(nr) || !gleich(bestaende[nr], summen.value(nr, 0.0))) nummern << nr;
    }
    return nummern;
}

void buchen(Db::Connection& con, const TInventurPruefung& p, const TInventurVorgaben& v, TInventurErgebnis& e) {
    // Set back here so that running the block again would not add to earlier counts.
    e.zeilen = e.korrekturen = 0;
    const QStringList nummern = kandidaten(con, p);
    // The old totals used below come from this locked read, not from the unlocked one in
    // kandidaten, which may be out of date by now.
    const QHash<QString, TArtikelZeile> artikel = artikelSperren(con, nummern);
    QList<TLagerortZaehlung> orte;
    QHash<QString, int> korrigiert;
    for (const TInventurZeile& z : p.zeilen) {
        ++e.zeilen;
        // zeilen counts each checked row, korrekturen only those that differ and whose article
        // could be locked.
        if (!z.differiert() || !artikel.contains(z.artikelnummer)) continue;
        ++e.korrekturen;
        ++korrigiert[z.artikelnummer];
        // The location is set to the counted stock itself, not changed by the difference.
        orte.append({z.artikelnummer, z.lager, z.lagerort, z.ist.toDouble()});
    }
    UBuchungsschritt(meldung(107), [&] { ULagerortBestaendeSetzen(con, orte, v.freigebenBeiNull); });
    // Has to follow the location step, so that the sums contain the new counts. They also include
    // locations of the article that are not in the list.
    const QHash<QString, double> summen = ortSummen(con);
    QList<TArtikelKorrektur> korrekturen;
    QList<TInventurBewegung> bewegungen;
    for (const QString& nr : nummern) {
        if (!artikel.contains(nr)) continue; // deleted meanwhile
        const TArtikelZeile& alt = artikel[nr];
        const double neu = summen.value(nr, 0.0);
        // Differences can cancel out: 2 more in one location and 2 fewer in another change both
        // locations, but neither the total nor the journal.
        if (gleich(alt.lagerbestand, neu)) continue;
        korrekturen.append({alt, neu});
        // Here the total did not match its locations although no row was counted differently. The
        // total is corrected, but no movement is written.
        if (korrigiert.value(nr) == 0) continue;
        TInventurBewegung b;
        // With an old total of 10 and locations of 6 and 4, counting 1 in the second gives a new
        // sum of 7: an issue of 3 with 7 as the resulting total.
        b.journal = alt.lagerbestand > neu ? TJournal::Ausgang : TJournal::Eingang;
        b.artikelnummer = nr;
        b.datum = v.datum;
        b.uhrzeit = UBuchungszeitText(v.uhrzeit);
        b.menge = std::abs(alt.lagerbestand - neu);
        b.aktGesamtbestand = neu;
        b.sachbearbeiter = v.sachbearbeiter;
        b.bemerkung = v.bemerkung;
        bewegungen.append(b);
    }
    UBuchungsschritt(kStammdatenFehler, [&] { UArtikelBestaendeKorrigieren(con, korrekturen); });
    UBuchungsschritt(kBewegungFehler, [&] { UInventurBewegungenSchreiben(con, bewegungen); });
}

} // namespace

void UInventurEinlesen(Db::Connection& con) {
    // Emptying and refilling share one transaction, so a failed refill does not leave an empty
    // list behind.
    Db::inTransaktion(con, [&] {
        con.execute(QStringLiteral("DELETE FROM Inventur"));
        // The counted stock starts equal to the expected one, so only rows someone changes show a
        // difference. The inner join leaves out locations whose article has no master row.
        con.execute(QStringLiteral(
            "INSERT INTO Inventur (SOLLBESTAND, ISTBESTAND, ARTIKELNUMMER, LAGER, LAGERORT, ARTIKELBEZEICHNUNG1, "
            "ARTIKELBEZEICHNUNG2, ARTIKELBEZEICHNUNG3) SELECT La.LAGERORTBESTAND, La.LAGERORTBESTAND, La.ARTIKELNUMMER, "
            "La.LAGER, La.LAGERORT, S.ARTIKELBEZEICHNUNG1, S.ARTIKELBEZEICHNUNG2, S.ARTIKELBEZEICHNUNG3 FROM Lagerorte "
            "La INNER JOIN Stammdaten S ON (La.ARTIKELNUMMER = S.ARTIKELNUMMER)"));
    });
}

TInventurPruefung UInventurPruefen(Db::Connection& con, const QString& datumText) {
    TInventurPruefung p;
    // The outer join marks rows of vanished articles with a null in the last column. The sort
    // order is more than cosmetic: kandidaten needs it to drop repeats, and the articles are
    // locked in this order.
    QSqlQuery q = lesen(con, QStringLiteral(
                                 "SELECT I.ARTIKELNUMMER, I.LAGER, I.LAGERORT, I.ISTBESTAND, I.SOLLBESTAND, S.ARTIKELNUMMER "
                                 "FROM Inventur I LEFT OUTER JOIN Stammdaten S ON (I.ARTIKELNUMMER = S.ARTIKELNUMMER) "
                                 "ORDER BY I.ARTIKELNUMMER, I.LAGER, I.LAGERORT"));
    while (q.next()) {
        if (q.value(5).isNull()) continue; // the article no longer exists
        TInventurZeile z;
        z.artikelnummer = q.value(0).toString();
        z.lager = q.value(1).toInt();
        z.lagerort = q.value(2).toString();
        // Null is kept apart from 0: a missing count is a problem, a count of 0 is a valid result.
        // A missing expected stock, in contrast, reads as 0.
        z.ist = q.value(3).isNull() ? QVariant() : QVariant(q.value(3).toDouble());
        z.soll = zahl(q.value(4));
        // A negative count is reported only when it differs, so a stock that was already negative
        // and left as it was does not block the booking.
        if (z.ist.isNull())
            p.probleme << ortText(z) + QStringLiteral(": kein Istbestand eingetragen");
        else if (z.ist.toDouble() < 0 && z.differiert())
            p.probleme << ortText(z) + QStringLiteral(": Istbestand unter 0");
        // Rows with a problem are added too, so zeilen holds each listed row whose article exists.
        p.zeilen << z;
    }
    endePruefen(con, q);
    // An unreadable date becomes one more problem and leaves p.datum unset. Booking itself uses
    // the date in TInventurVorgaben.
    const QDate datum = German::toDate(datumText.trimmed());
    if (datum.isValid()) p.datum = datum;
    else p.probleme << QStringLiteral("Inventurdatum \"%1\": kein gültiges Datum").arg(datumText.trimmed());
    return p;
}

QString UInventurProblemtext(const QStringList& probleme) {
    return QStringLiteral("Die Inventur wurde nicht gebucht - bitte korrigieren Sie diese Zeilen:\n") +
           probleme.join(u'\n');
}

TInventurErgebnis UInventurBuchen(Db::Connection& con, const TInventurPruefung& pruefung, const TInventurVorgaben& v) {
    TInventurErgebnis e;
    // The block fills the counters through the reference while the outcome goes into buchung, so
    // the counters alone do not tell whether the booking succeeded.
    e.buchung = UBuchungAusfuehren(con, [&] { buchen(con, pruefung, v, e); });
    return e;
}

QString UInventurErgebnistext(const TInventurErgebnis& e) {
    // The message texts follow their numbers: 120 rows with 3 corrections give "120", text 103,
    // "3", text 104.
    return QString::number(e.zeilen) + meldung(103) + QString::number(e.korrekturen) + meldung(104);
}
