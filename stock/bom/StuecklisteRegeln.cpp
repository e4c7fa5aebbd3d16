/*
 * Saves, copies and sums the component rows of the table Stckliste, in which a row is found by
 * finished part and component number. Reads go through ausfuehren, which turns Qt's error results
 * into exceptions; writes go through con.execute. Saving and copying each run in one transaction,
 * and a Db::DatabaseError that leaves it becomes the return value false. The sum text needs no
 * connection, as it walks a dataset the caller provides.
 */
#include "StuecklisteRegeln.h"

#include "db/Dataset.h"
#include "db/Transaktion.h"
#include "text/GermanFormat.h"

#include <QDateTime>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

QString StuecklisteFertigteil;

namespace {

// Values are bound by position, so their order must follow the question marks. The result is
// forward-only: each row can be read once, with no way back.
QSqlQuery ausfuehren(Db::Connection& con, const QString& sql, const QVariantList& werte) {
    QSqlQuery q(con.database_());
    q.setForwardOnly(true);
    if (!q.prepare(sql)) throw con.error(q.lastError());
    for (const QVariant& w : werte) q.addBindValue(w);
    if (!q.exec()) throw con.error(q.lastError());
    return q;
}

bool vorhanden(Db::Connection& con, const QString& sql, const QVariantList& werte) {
    QSqlQuery q = ausfuehren(con, sql, werte);
    return q.next();
}

// Text → stored value: empty is NULL; anything else must convert.
QVariant zahlWert(const QString& text, bool ganz) {
    // With ganz set, " 12 " becomes the integer 12. A text that does not convert throws a
    // Db::DatabaseError, the type UKomponenteSpeichern catches, so bad input ends there as false.
    const QString t = text.trimmed();
    if (t.isEmpty()) return {};
    if (ganz) {
        const std::optional<qint64> n = German::toInteger(t);
        if (!n) throw Db::DatabaseError(QStringLiteral("'%1' ist keine Zahl").arg(t));
        return int(*n);
    }
    const std::optional<double> d = German::toNumber(t);
    if (!d) throw Db::DatabaseError(QStringLiteral("'%1' ist keine Zahl").arg(t));
    return *d;
}

// Midnight of today, so the date columns carry no time of day.
QVariant heute() { return QDateTime(QDate::currentDate(), QTime(0, 0)); }

void speichern(Db::Connection& con, const QString& fertigteil, const TKomponentenzeile& z) {
    // Converted before the first statement, so a bad number stops the save before anything is
    // written.
    const QVariant lager = zahlWert(z.lager, true), menge = zahlWert(z.menge, false);
    QVariantList werte{lager, z.lagerort, menge};
    for (const QString& b : z.bemerkungen) werte << b;
    // UPDATE and INSERT share this list of eleven values. The two key values stand last because
    // the WHERE clause of the UPDATE comes last, and the INSERT names its columns in the same
    // order.
    werte << heute() << heute() << fertigteil << z.artikelnummer;
    const int geaendert = con.execute(
        QStringLiteral("UPDATE Stckliste SET KOMP_LAGER = ?, KOMP_LAGERORT = ?, KOMP_MENGE = ?, KOMP_BEMERKUNG1 = ?, "
                       "KOMP_BEMERKUNG2 = ?, KOMP_BEMERKUNG3 = ?, KOMP_BEMERKUNG4 = ?, DATUM = ?, AENDERUNGSDATUM = ? "
                       "WHERE FERTIGTEIL_ARTNUMMER = ? AND KOMP_ARTNUMMER = ?"),
        werte);
    // No changed row means the pair is not in the list yet.
    if (geaendert == 0)
        con.execute(QStringLiteral("INSERT INTO Stckliste (KOMP_LAGER, KOMP_LAGERORT, KOMP_MENGE, KOMP_BEMERKUNG1, "
                                   "KOMP_BEMERKUNG2, KOMP_BEMERKUNG3, KOMP_BEMERKUNG4, DATUM, AENDERUNGSDATUM, "
                                   "FERTIGTEIL_ARTNUMMER, KOMP_ARTNUMMER) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                    werte);
    QSqlQuery a = ausfuehren(con,
                             QStringLiteral("SELECT ARTIKELBEZEICHNUNG1, ARTIKELBEZEICHNUNG2, ARTIKELBEZEICHNUNG3, "
                                            "GRUPPE FROM Stammdaten WHERE ARTIKELNUMMER = ?"),
                             {z.artikelnummer});
    // Without an article the line stays saved and only the copying of descriptions and group is
    // skipped.
    if (!a.next()) return;
    // The values are taken out before the next a.next(), which leaves this row for good.
    const QVariantList artikel{a.value(0), a.value(1), a.value(2), a.value(3)};
    if (a.next()) return; // not exactly one article row
    a.finish();
    con.execute(QStringLiteral("UPDATE Stckliste SET KOMP_ARTBEZEICHNUNG1 = ?, KOMP_ARTBEZEICHNUNG2 = ?, "
                               "KOMP_ARTBEZEICHNUNG3 = ?, KOMP_GRUPPE = ? WHERE FERTIGTEIL_ARTNUMMER = ? AND "
                               "KOMP_ARTNUMMER = ?"),
                artikel + QVariantList{fertigteil, z.artikelnummer});
}

// UStuecklisteKopieren relies on these being twelve columns: its loop reads indexes 0 to 11, and
// its INSERT has 17 placeholders, 1 for the target, 12 for these, 2 dates and 2 empty texts. A new
// column changes all three places.
const QString kSpalten = QStringLiteral(
    "KOMP_ARTNUMMER, KOMP_ARTBEZEICHNUNG1, KOMP_ARTBEZEICHNUNG2, KOMP_ARTBEZEICHNUNG3, KOMP_GRUPPE, KOMP_MENGE, "
    "KOMP_LAGER, KOMP_LAGERORT, KOMP_BEMERKUNG1, KOMP_BEMERKUNG2, KOMP_BEMERKUNG3, KOMP_BEMERKUNG4");

} // namespace

bool UKomponenteSpeichern(Db::Connection& con, const QString& fertigteil, const TKomponentenzeile& zeile) {
    if (fertigteil.isEmpty() || zeile.artikelnummer.isEmpty() || zeile.artikelnummer == fertigteil) return false;
    try {
        Db::inTransaktion(con, [&] { speichern(con, fertigteil, zeile); });
        return true;
    } catch (const Db::DatabaseError&) {
        return false;
    }
}

bool UStuecklisteEnthaelt(Db::Connection& con, const QString& fertigteil, const QString& komponente) {
    return vorhanden(con,
                     QStringLiteral("SELECT KOMP_ARTNUMMER FROM Stckliste WHERE FERTIGTEIL_ARTNUMMER = ? AND "
                                    "KOMP_ARTNUMMER = ?"),
                     {fertigteil, komponente});
}

bool UStuecklisteVorhanden(Db::Connection& con, const QString& fertigteil) {
    return vorhanden(con, QStringLiteral("SELECT KOMP_ARTNUMMER FROM Stckliste WHERE FERTIGTEIL_ARTNUMMER = ?"),
                     {fertigteil});
}

bool UStuecklisteKopieren(Db::Connection& con, const QString& quelle, const QString& ziel) {
    try {
        Db::inTransaktion(con, [&] {
            // All rows are read and the query is finished before the first INSERT, so the copy
            // does not write to the table it is still reading. Rows the target already has are not
            // removed, and an empty source counts as success.
            QList<QVariantList> zeilen;
            QSqlQuery q = ausfuehren(con,
                                     QStringLiteral("SELECT %1 FROM Stckliste WHERE FERTIGTEIL_ARTNUMMER = ?").arg(kSpalten),
                                     {quelle});
            while (q.next()) {
                QVariantList z{ziel};
                for (int i = 0; i < 12; ++i) z << q.value(i);
                z << heute() << heute() << QString() << QString();
                zeilen << z;
            }
            q.finish();
            for (const QVariantList& z : zeilen)
                con.execute(QStringLiteral("INSERT INTO Stckliste (FERTIGTEIL_ARTNUMMER, %1, DATUM, AENDERUNGSDATUM, "
                                           "AD_USER, AD_APLATZ) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                                .arg(kSpalten),
                            z);
        });
        return true;
    } catch (const Db::DatabaseError&) {
        return false;
    }
}

QString UStuecklisteSummentext(Db::Dataset& ds) {
    // The catch below swallows every exception, so enableControls at the end is reached on both
    // paths; an early return in between would leave the controls disabled.
    ds.disableControls();
    QString text;
    try {
        double menge = 0, preis = 0;
        QString warnung;
        for (ds.first(); !ds.eof(); ds.next()) {
            const double m = ds.fieldByName(QStringLiteral("KOMP_MENGE")).asFloat();
            const double vk = ds.fieldByName(QStringLiteral("VK_EURO")).asFloat();
            const double ve = ds.fieldByName(QStringLiteral("VERPACKUNGSEINHEIT")).asFloat();
            menge += m;
            // Assigned rather than appended, so several components without a price still give one
            // warning.
            if (vk == 0) warnung = QStringLiteral(" (Fehlende VK) ");
            // The price applies to a whole packaging unit: price 12, quantity 5 and unit 10 add 6.
            // With unit 1 or 0 the same row adds 60, which also avoids dividing by zero.
            preis += ve > 1 ? vk * m / ve : vk * m;
        }
        ds.first();
        text = QStringLiteral("Summen: Menge: ") + German::number(menge) + QStringLiteral(" /  VK/Euro: ") +
               German::fixed(preis, 2) + QStringLiteral(" €") + warnung;
    } catch (...) {
        text = QStringLiteral("Stückliste - Fehler bei der Berechnung der Summen");
    }
    ds.enableControls();
    return text;
}
