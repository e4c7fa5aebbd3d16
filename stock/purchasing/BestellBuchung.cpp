/*
 * Reads the order lines from the private database and books them into the article rows of the
 * stock database. Every line runs through one set of prepared statements inside one stock
 * transaction, which also collects the articles it found. Once that transaction is through, those
 * articles are marked in Bestell by a second transaction on the other connection. A failure there
 * cannot undo the stock booking, so it is reported in fields of its own and the outcome stays
 * Gebucht.
 */
#include "BestellBuchung.h"

#include "db/Query.h"
#include "db/Transaktion.h"

#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <memory>
#include <optional>

namespace {

// A statement prepared once for every line of a run; its errors carry their
// kind (a lock wait that ran out, a conflict), as Connection::execute's do.
class TAnweisung {
public:
    // Nothing is sent to the database here. The statement is prepared by the first ausfuehren, so
    // one that no line of the run needs is not prepared at all.
    TAnweisung(Db::Connection& con, const QString& sql) : m_con(con), m_q(con.database_()), m_sql(sql) {}
    int ausfuehren(const QVariantList& werte) {
        if (!m_vorbereitet) {
            if (!m_q.prepare(m_sql)) throw m_con.error(m_q.lastError());
            m_vorbereitet = true;
        }
        // Values are bound by position from 0, so the list must hold one value for each question
        // mark, in the order of the statement text.
        for (int i = 0; i < werte.size(); ++i) m_q.bindValue(i, werte[i]);
        if (!m_q.exec()) throw m_con.error(m_q.lastError());
        return m_q.numRowsAffected();
    }
    // Gives access to the rows of a SELECT after ausfuehren, whose return value only tells
    // something for an UPDATE.
    QSqlQuery& abfrage() { return m_q; }

private:
    Db::Connection& m_con;
    QSqlQuery m_q;
    QString m_sql;
    bool m_vorbereitet = false;
};

struct TBuchungsanweisungen {
    explicit TBuchungsanweisungen(Db::Connection& c)
        : bestellung(c, QStringLiteral("UPDATE Stammdaten SET Bestelldatum = ?, BestellMenge = COALESCE(BestellMenge, "
                                       "0) + ? WHERE Artikelnummer = ?")),
          lieferzeit(c, QStringLiteral("SELECT Lieferzeit FROM Stammdaten WHERE Artikelnummer = ?")),
          termin(c, QStringLiteral("UPDATE Stammdaten SET Liefertermin = ? WHERE Artikelnummer = ?")),
          nummer(c, QStringLiteral("UPDATE Stammdaten SET Bestellnummer = ? WHERE Artikelnummer = ? AND "
                                   "(Bestellnummer IS NULL OR Bestellnummer = '')")) {}
    TAnweisung bestellung, lieferzeit, termin, nummer;
};

// The article's delivery time from the row this transaction has just
// locked: std::nullopt when there is no such row, an invalid QVariant when
// it is empty.
std::optional<QVariant> lieferzeitLesen(TAnweisung& lieferzeit, const QString& artikel) {
    lieferzeit.ausfuehren({artikel});
    QSqlQuery& q = lieferzeit.abfrage();
    std::optional<QVariant> wert;
    if (q.next()) wert = q.value(0).isNull() ? QVariant() : q.value(0);
    // Releases the result set, so the same prepared statement can be executed again for the next
    // line.
    q.finish();
    return wert;
}

// One line; false when its article is not in Stammdaten. MariaDB counts only
// rows it changed, so a line that changes nothing is looked up to tell.
bool zeileBuchen(TBuchungsanweisungen& a, const TBestellbuchungszeile& z, const QDate& heute) {
    // The UPDATE comes first because it locks the article row for the reads and updates that
    // follow. The sum is formed in the database: with an empty BestellMenge, two lines of 5 and 3
    // leave 5 and then 8. A result of 0 is ambiguous: the article may be missing, or the line has
    // quantity 0 and the order date is already today's.
    const bool geaendert = a.bestellung.ausfuehren({QDateTime(heute, QTime(0, 0)), z.menge, z.artikelnummer}) > 0;
    std::optional<QVariant> lieferzeit;
    // The lookup is needed to tell a missing article from an unchanged row, or to get the delivery
    // time for a line without a date. When neither applies, `lieferzeit` stays empty; the code
    // below then does not dereference it, because the line's own date is valid.
    if (!geaendert || !z.termin.isValid()) {
        lieferzeit = lieferzeitLesen(a.lieferzeit, z.artikelnummer);
        if (!lieferzeit) return false;
    }
    QDateTime termin = z.termin;
    // A delivery time of 14 on 10 March gives 24 March. With neither a date on the line nor a
    // delivery time, the stored Liefertermin is left as it is.
    if (!termin.isValid() && lieferzeit->isValid()) termin = QDateTime(heute.addDays(lieferzeit->toInt()), QTime(0, 0));
    if (termin.isValid()) a.termin.ausfuehren({termin, z.artikelnummer});
    // The statement only fills an empty number, so with two lines of one article the first line
    // that has a number sets it.
    if (!z.bestellnummer.isEmpty()) a.nummer.ausfuehren({z.bestellnummer, z.artikelnummer});
    return true;
}

// BESTELLT of the booked lines, in blocks of articles; all lines of one
// article share its outcome.
void markieren(Db::Connection& prv, const QStringList& artikel, TBestellbuchung& e) {
    constexpr int Block = 100;
    // Builds an UPDATE with as many question marks as there are articles; 3 gives "IN (?, ?, ?)".
    const auto anweisung = [&prv](qsizetype anzahl) {
        QStringList platzhalter(anzahl, QStringLiteral("?"));
        return std::make_unique<TAnweisung>(
            prv, QStringLiteral("UPDATE Bestell SET Bestellt = 'T' WHERE Artikelnummer IN (%1)")
                     .arg(platzhalter.join(QStringLiteral(", "))));
    };
    try {
        Db::inTransaktion(prv, [&] {
            // Full blocks share one prepared statement and only a shorter last block needs its
            // own: 250 articles run `voll` twice and then a statement for 50.
            std::unique_ptr<TAnweisung> voll;
            for (qsizetype von = 0; von < artikel.size(); von += Block) {
                const QStringList teil = artikel.mid(von, Block);
                if (teil.size() < Block) anweisung(teil.size())->ausfuehren(QVariantList(teil.begin(), teil.end()));
                else {
                    if (!voll) voll = anweisung(Block);
                    voll->ausfuehren(QVariantList(teil.begin(), teil.end()));
                }
            }
        });
    } catch (const Db::DatabaseError& fehler) {
        // All blocks share one transaction, so a failure in any of them leaves every article
        // unmarked, not just those of the failing block. The error stops here because the stock
        // booking is already committed.
        e.unmarkiert = artikel;
        e.markierungsfehlertext = fehler.message();
    }
}

} // namespace

QVector<TBestellbuchungszeile> UBestellzeilenLesen(Db::Connection& prv) {
    Db::Query q;
    q.setConnection(&prv);
    q.setSql(QStringLiteral("SELECT Artikelnummer, Menge, Termin, Bestellnummer FROM Bestell ORDER BY Lieferantennummer"));
    q.open();
    QVector<TBestellbuchungszeile> zeilen;
    for (q.first(); !q.eof(); q.next()) {
        TBestellbuchungszeile z;
        z.artikelnummer = q.field(0)->asString();
        z.menge = q.field(1)->asFloat();
        // An empty date leaves `termin` invalid, which makes zeileBuchen work the date out from
        // the delivery time.
        if (!q.field(2)->isNull()) z.termin = q.field(2)->asDateTime();
        z.bestellnummer = q.field(3)->asString();
        zeilen << z;
    }
    return zeilen;
}

TBestellbuchung UBestellungenBuchen(Db::Connection& lager, Db::Connection& prv,
                                    const QVector<TBestellbuchungszeile>& zeilen, const QDate& heute) {
    TBestellbuchung e;
    QStringList gebucht;
    QSet<QString> schonGebucht;
    // Declared outside the transaction so that the handler can still name the line being worked
    // on. If the commit itself fails, this is the last line.
    QString aktuell;
    try {
        Db::inTransaktion(lager, [&] {
            // A re-run after a conflict starts from the first line again.
            e.nichtGefunden.clear();
            gebucht.clear();
            schonGebucht.clear();
            // Created inside the callback, so each attempt starts with freshly prepared
            // statements.
            TBuchungsanweisungen a(lager);
            for (const TBestellbuchungszeile& z : zeilen) {
                aktuell = z.artikelnummer;
                // A missing article is no error: the line is noted and the run goes on. The set
                // keeps an article with several lines from being listed twice for marking, while
                // the list keeps the line order.
                if (!zeileBuchen(a, z, heute)) e.nichtGefunden << z.artikelnummer;
                else if (!schonGebucht.contains(z.artikelnummer)) {
                    schonGebucht.insert(z.artikelnummer);
                    gebucht << z.artikelnummer;
                }
            }
        });
    } catch (const Db::DatabaseError& fehler) {
        const bool gesperrt = fehler.kind() == Db::ErrorKind::LockTimeout || fehler.kind() == Db::ErrorKind::Conflict;
        e.ausgang = gesperrt ? TBestellbuchung::Ausgang::Gesperrt : TBestellbuchung::Ausgang::Fehler;
        e.fehlerArtikel = aktuell;
        e.fehlertext = gesperrt ? Db::LockTimeoutMessage : fehler.message();
        // The rollback undid every line, so a partial list of missing articles would mislead;
        // `gebucht` is still 0 here.
        e.nichtGefunden.clear();
        return e;
    }
    // Counts lines, not articles: 5 lines with 1 not found give 4, even if two of those share an
    // article.
    e.gebucht = int(zeilen.size() - e.nichtGefunden.size());
    if (!gebucht.isEmpty()) markieren(prv, gebucht, e);
    return e;
}
