/*
 * Books stock movements in the database: it locks article and location rows, changes their
 * quantities and writes journal, serial, transfer, stock-taking and template rows.
 * UBuchungAusfuehren is the frame that runs a caller's steps in a transaction and turns exceptions
 * into a result, while UBuchungsschritt gives a single step its own error text. Inside the frame
 * the caller first locks rows and then hands them to the booking functions, which derive the new
 * totals and the date decisions from them. Statements run through one helper that reuses prepared
 * queries as long as a TAnweisungsvorrat is open for the connection on this thread.
 */
#include "BuchungsEngine.h"

#include "db/Sperre.h"
#include "db/Transaktion.h"
#include "routines/UtilityZahlen.h"
#include "text/GermanFormat.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <limits>
#include <map>
#include <memory>
#include <tuple>

// The prepared statements of an open scope, by their text.
struct TAnweisungsvorrat::Daten {
    Db::Connection* con = nullptr;
    // The key is the complete SQL text, so values belong in bound marks; a value written into the
    // text would add one more prepared statement for every different value.
    std::map<QString, std::unique_ptr<QSqlQuery>> anweisungen;
};

namespace {

using Vorrat = TAnweisungsvorrat::Daten;
// The outermost open scope of each connection of this thread.
thread_local QList<Vorrat*> offeneVorraete;

Vorrat* vorratVon(const Db::Connection& con) {
    for (Vorrat* v : std::as_const(offeneVorraete))
        if (v->con == &con) return v;
    return nullptr;
}

// A statement ready to run: the scope's prepared one, or a fresh one.
class Anweisung {
public:
    Anweisung(Db::Connection& con, const QString& sql) {
        Vorrat* vorrat = vorratVon(con);
        if (!vorrat) {
            // Without an open scope the query belongs to this object and ends with it; m_q points
            // into m_eigene here and into the scope's map otherwise, so q() need not tell the two
            // apart.
            m_eigene.emplace(con.database_());
            m_q = &*m_eigene;
            vorbereiten(con, sql);
            return;
        }
        std::unique_ptr<QSqlQuery>& q = vorrat->anweisungen[sql];
        // A statement of a connection opened again meanwhile is prepared anew.
        if (q && q->driver() == con.database_().driver()) {
            m_q = q.get();
            return;
        }
        q = std::make_unique<QSqlQuery>(con.database_());
        m_q = q.get();
        try {
            vorbereiten(con, sql);
        } catch (...) {
            // The slot was already filled above. If it stayed, the next call with this text would
            // find a query with a matching driver and run it although its preparation had failed.
            vorrat->anweisungen.erase(sql);
            throw;
        }
    }
    QSqlQuery& q() { return *m_q; }

private:
    void vorbereiten(Db::Connection& con, const QString& sql) {
        // Forward-only has to be set before the query is prepared and run. The readers here step
        // through a result once, so the rows need no caching.
        m_q->setForwardOnly(true);
        if (!m_q->prepare(sql)) throw con.error(m_q->lastError());
    }

    std::optional<QSqlQuery> m_eigene;
    QSqlQuery* m_q = nullptr;
};

// One statement through the connection's own database handle, with
// positional values; an error is classified by the connection (lock wait,
// conflict, lost transaction). The engine reads only single rows, so a
// dataset with its field declarations would be weight without use.
template <class F = std::nullptr_t>
void ausfuehren(Db::Connection& con, const QString& sql, const QVariantList& werte, F&& lesen = nullptr) {
    Anweisung a(con, sql);
    QSqlQuery& q = a.q();
    // Values are bound by position from 0, so their order must follow the question marks in the
    // text. A reused statement gets its old values overwritten this way, provided the list covers
    // every mark.
    for (int i = 0; i < werte.size(); ++i) q.bindValue(i, werte[i]);
    if (!q.exec()) throw con.error(q.lastError());
    // The reader runs while the statement object is still alive; it has to copy what it needs,
    // because the query may be gone or run again afterwards.
    if constexpr (!std::is_same_v<std::decay_t<F>, std::nullptr_t>) lesen(q);
}

std::optional<QVector<QVariant>> ersteZeileLesen(Db::Connection& con, const QString& sql, const QVariantList& werte) {
    // The first row is copied in the order of the select list, so it outlives the query and
    // callers address it by column position. std::nullopt means that no row matched; a database
    // failure is thrown instead.
    std::optional<QVector<QVariant>> zeile;
    ausfuehren(con, sql, werte, [&](QSqlQuery& q) {
        if (q.next()) {
            const int n = q.record().count();
            zeile.emplace();
            zeile->reserve(n);
            for (int i = 0; i < n; ++i) zeile->append(q.value(i));
        } else if (q.lastError().isValid()) {
            // A locking read meets a held row while fetching: that is no empty result.
            throw con.error(q.lastError());
        }
        q.finish(); // a kept statement is run again later
    });
    return zeile;
}

double zahlOderNull(const QVariant& v) {
    bool ok = false;
    // ok stays false for a null value, so null and unreadable text both end as 0. QVariant reads
    // text with a decimal point, which makes "12.5" 12.5 but "12,5" 0.
    const double d = v.isNull() ? 0 : v.toDouble(&ok);
    return ok ? d : 0;
}

QDate alsDatum(const QVariant& v) {
    if (v.isNull() || !v.isValid()) return {};
    // The same date may arrive as a timestamp, a date or a text, depending on driver and column
    // type. The time of day is dropped, so that comparisons work on whole days.
    switch (v.metaType().id()) {
    case QMetaType::QDateTime: return v.toDateTime().date();
    case QMetaType::QDate: return v.toDate();
    default: return German::toDate(v.toString().trimmed());
    }
}

// An invalid date becomes an empty variant and is thereby stored as NULL.
QVariant zeitpunkt(const QDate& d) { return d.isValid() ? QVariant(d.startOfDay()) : QVariant(); }

QString artikelDatumsspalte(TArtikelDatum d) {
    switch (d) {
    case TArtikelDatum::LetzterWe: return QStringLiteral("LETZTER_WE");
    case TArtikelDatum::LetzterWa: return QStringLiteral("LETZTER_WA");
    case TArtikelDatum::LetzteUmb: return QStringLiteral("LETZTE_UMB");
    case TArtikelDatum::Keines: break;
    }
    // Keines has no column. The empty name must not reach a statement, so the callers test for
    // Keines before they build one.
    return {};
}

QString artikelSpalte(TArtikelSpalte s) {
    switch (s) {
    case TArtikelSpalte::Bestellmenge: return QStringLiteral("BESTELLMENGE");
    case TArtikelSpalte::Bestelldatum: return QStringLiteral("BESTELLDATUM");
    case TArtikelSpalte::Liefertermin: return QStringLiteral("LIEFERTERMIN");
    case TArtikelSpalte::Bestellnummer: return QStringLiteral("BESTELLNUMMER");
    case TArtikelSpalte::EkEuro: return QStringLiteral("EK_EURO");
    case TArtikelSpalte::Ek2w: return QStringLiteral("EK_2W");
    }
    return QStringLiteral("EK_EURO");
}

const QVariant& artikelDatum(const TArtikelZeile& z, TArtikelDatum d) {
    // The function returns a reference, so the empty value needs static storage. The other results
    // point into z and are valid as long as z is.
    static const QVariant leer;
    switch (d) {
    case TArtikelDatum::LetzterWe: return z.letzterWe;
    case TArtikelDatum::LetzterWa: return z.letzterWa;
    case TArtikelDatum::LetzteUmb: return z.letzteUmb;
    case TArtikelDatum::Keines: break;
    }
    return leer;
}

QString ortDatumsspalte(TLagerortDatum d) {
    switch (d) {
    case TLagerortDatum::Eingang: return QStringLiteral("EINGANGSDATUM");
    case TLagerortDatum::Ausgang: return QStringLiteral("AUSGANGSDATUM");
    case TLagerortDatum::Umbuchung: return QStringLiteral("UMBUCHUNGSDATUM");
    }
    return QStringLiteral("EINGANGSDATUM");
}

// These three marks stand at the end of the statement, so article number, LAGER and LAGERORT must
// be the last three values, in this order.
const QString OrtBedingung = QStringLiteral(" WHERE (ARTIKELNUMMER = ?) and (LAGER = ?) and (LAGERORT = ?)");

// Any kind but General has to reach the frame unchanged, because the frame chooses between
// Gesperrt and Fehler by the kind. Replaced by a step's own text, a lock wait would look like an
// ordinary booking error.
bool entscheidetUeberTransaktion(const Db::DatabaseError& e) { return e.kind() != Db::ErrorKind::General; }

// The remark columns a row carries: BEMERKUNG, BEMERKUNG2 ... for the
// journals, <prefix>BEMERKUNG1 ... for the serial rows; the first `anzahl`.
void bemerkungenAnhaengen(const QString& praefix, const std::array<QString, 10>& bemerkungen, int anzahl,
                          QStringList& spalten, QVariantList& werte) {
    // The array holds ten texts, so a count of 12 yields ten columns and a negative count none.
    anzahl = std::clamp(anzahl, 0, 10);
    for (int i = 0; i < anzahl; ++i) {
        if (praefix.isEmpty()) spalten << (i == 0 ? QStringLiteral("BEMERKUNG") : QStringLiteral("BEMERKUNG%1").arg(i + 1));
        else spalten << praefix + QStringLiteral("BEMERKUNG%1").arg(i + 1);
        werte << bemerkungen[size_t(i)];
    }
}

// One INSERT of the named columns (names from the lists of this unit).
void einfuegen(Db::Connection& con, const QString& tabelle, const QStringList& spalten, const QVariantList& werte) {
    QStringList marken;
    // The marks are counted from the values, so spalten and werte must have the same length and
    // order; a column added to one list needs its value in the other.
    for (qsizetype i = 0; i < werte.size(); ++i) marken << QStringLiteral("?");
    ausfuehren(con,
               QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                   .arg(tabelle, spalten.join(QStringLiteral(", ")), marken.join(QStringLiteral(", "))),
               werte);
}

} // namespace

TAnweisungsvorrat::TAnweisungsvorrat(Db::Connection& con) {
    // A nested scope on the same connection owns nothing: m_daten stays null, its statements land
    // in the outer scope's store, and its destructor leaves that store open.
    if (vorratVon(con)) return;
    m_daten = std::make_unique<Daten>();
    m_daten->con = &con;
    offeneVorraete.append(m_daten.get());
}

TAnweisungsvorrat::~TAnweisungsvorrat() {
    // The entry leaves the list before m_daten is freed, so vorratVon cannot return a dangling
    // pointer. The list is per thread, therefore a scope must end on the thread that opened it.
    if (m_daten) offeneVorraete.removeOne(m_daten.get());
}

std::optional<QVector<QVariant>> UErsteZeile(Db::Connection& con, const QString& sql, const QVariantList& werte) {
    return ersteZeileLesen(con, sql, werte);
}

// --- frame ---------------------------------------------------------------------------

TBuchungsergebnis UBuchungAusfuehren(Db::Connection& con, const std::function<void()>& schritte, int versuche) {
    // The handlers for Buchungsfehler, std::exception and unknown exceptions set just the text, so
    // the ausgang that TBuchungsergebnis starts with is what they report.
    TBuchungsergebnis ergebnis;
    // Opened outside the transaction, the store survives from one attempt to the next, so steps
    // that are run again find their statements already prepared.
    const TAnweisungsvorrat vorrat(con);
    try {
        Db::inTransaktion(con, schritte, versuche);
        ergebnis.ausgang = TBuchungsausgang::Gebucht;
    } catch (const Antwortveraltet& e) {
        // This outcome arises, for example, when ULagerortBestandBuchen finds under the lock that
        // the stock no longer fits what the caller had been told or had confirmed.
        ergebnis.ausgang = TBuchungsausgang::AntwortVeraltet;
        ergebnis.text = e.meldung();
    } catch (const Buchungsfehler& e) {
        ergebnis.text = e.meldung();
    } catch (const Db::DatabaseError& e) {
        // A lock wait and a conflict give the same outcome and the same fixed message; other
        // database errors keep the message of the connection.
        const bool sperre = e.kind() == Db::ErrorKind::LockTimeout || e.kind() == Db::ErrorKind::Conflict;
        ergebnis.ausgang = sperre ? TBuchungsausgang::Gesperrt : TBuchungsausgang::Fehler;
        ergebnis.text = sperre ? Db::LockTimeoutMessage : e.message();
    } catch (const std::exception& e) {
        ergebnis.text = QString::fromUtf8(e.what());
    } catch (...) {
        ergebnis.text = QStringLiteral("Unbekannter Fehler");
    }
    return ergebnis;
}

void UBuchungsschritt(const QString& fehlertext, const std::function<void()>& schritt) {
    try {
        schritt();
    } catch (const Buchungsfehler&) {
        // A Buchungsfehler from inside already carries a text, so with nested steps the innermost
        // text is the one reported.
        throw;
    } catch (const Db::DatabaseError& e) {
        // A lock timeout passes through as it is, whereas a General error, such as a rejected
        // statement, becomes a Buchungsfehler with fehlertext.
        if (entscheidetUeberTransaktion(e)) throw;
        throw Buchungsfehler(fehlertext);
    } catch (...) {
        throw Buchungsfehler(fehlertext);
    }
}

std::optional<int> ULagerNummer(const QString& lager) {
    const std::optional<qint64> n = German::toInteger(lager.trimmed());
    // The cast below would cut a number outside the range of int, so 3000000000 gives
    // std::nullopt, just like a text that is no integer.
    if (!n || *n < std::numeric_limits<int>::min() || *n > std::numeric_limits<int>::max()) return std::nullopt;
    return int(*n);
}

QString UBuchungsdatumText(const QDate& datum) { return datum.toString(QStringLiteral("dd.MM.yyyy")); }

QString UBuchungszeitText(const QTime& zeit) { return zeit.toString(QStringLiteral("HH:mm:ss")); }

// --- article -------------------------------------------------------------------------

std::optional<TArtikelZeile> UArtikelSperren(Db::Connection& con, const QString& artikelnummer) {
    // The row is read with a lock because later functions compute from this copy. It must
    // therefore be read in the same transaction as the update that uses it; std::nullopt means
    // that the article does not exist.
    const auto zeile = ersteZeileLesen(
        con,
        Db::mitSperre(con, QStringLiteral("SELECT ARTIKELNUMMER, LAGERBESTAND, LETZTER_WE, LETZTER_WA, LETZTE_UMB, "
                                          "BESTELLMENGE, EK_EURO, LIEFERANT_NR, LIEFERANT_NAME1, "
                                          "VERPACKUNGSEINHEIT_PALETTEN, VK_EURO FROM Stammdaten WHERE "
                                          "ARTIKELNUMMER = ?")),
        {artikelnummer});
    if (!zeile) return std::nullopt;
    const QVector<QVariant>& z = *zeile;
    TArtikelZeile a;
    // The indexes follow the select list above, so a new column is best added at its end. The
    // article number is taken as stored, and the later updates use it in their WHERE clause.
    a.artikelnummer = z[0].toString();
    a.lagerbestand = zahlOderNull(z[1]);
    a.letzterWe = z[2];
    a.letzterWa = z[3];
    a.letzteUmb = z[4];
    a.bestellmenge = z[5];
    a.ekEuro = z[6];
    a.lieferantNr = z[7];
    a.lieferantName1 = z[8].toString();
    a.verpackungseinheitPaletten = z[9];
    a.vkEuro = z[10];
    return a;
}

// Adds buchung.menge to the stock and returns the new total: 10 in stock and a menge of -3 give 7,
// and the pallets are computed from 7. The database adds relatively, but total and pallets come
// from gesperrt. A second booking of the article therefore needs a freshly read row, otherwise
// both would start from the old stock.
double UArtikelBestandBuchen(Db::Connection& con, const TArtikelZeile& gesperrt, const TArtikelBuchung& buchung) {
    const double neu = gesperrt.lagerbestand + buchung.menge;
    const int paletten = UPalettenBerechnenMitEinheit(neu, zahlOderNull(gesperrt.verpackungseinheitPaletten));
    QString sql = QStringLiteral(
        "UPDATE Stammdaten SET LAGERBESTAND = COALESCE(LAGERBESTAND, 0) + ?, LAGERBESTAND_PALETTEN = ?");
    QVariantList werte{buchung.menge, paletten};
    // The date moves forward only: with 05.03. stored, a booking dated 03.03. changes the quantity
    // but leaves the date column out of the statement.
    if (buchung.datumsspalte != TArtikelDatum::Keines &&
        UDatumsmodus(artikelDatum(gesperrt, buchung.datumsspalte), buchung.datum) != TDatumsmodus::NichtErsetzen) {
        sql += QStringLiteral(", %1 = ?").arg(artikelDatumsspalte(buchung.datumsspalte));
        werte << zeitpunkt(buchung.datum);
    }
    // Each pass adds one column and one value together, which keeps the marks and the list in
    // step; the article number for the WHERE clause has to follow last.
    for (const auto& [spalte, wert] : buchung.setzen) {
        sql += QStringLiteral(", %1 = ?").arg(artikelSpalte(spalte));
        werte << wert;
    }
    sql += QStringLiteral(" WHERE ARTIKELNUMMER = ?");
    werte << gesperrt.artikelnummer;
    ausfuehren(con, sql, werte);
    return neu;
}

double UArtikelBestandBuchen(Db::Connection& con, const QString& artikelnummer, const TArtikelBuchung& buchung,
                             const QString& fehltText) {
    // For callers that hold no locked row yet. A missing article ends the booking with fehltText
    // instead of an update that would match nothing without any error.
    const std::optional<TArtikelZeile> zeile = UArtikelSperren(con, artikelnummer);
    if (!zeile) throw Buchungsfehler(fehltText);
    return UArtikelBestandBuchen(con, *zeile, buchung);
}

void UArtikelDatumBuchen(Db::Connection& con, const TArtikelZeile& gesperrt, TArtikelDatum spalte, const QDate& datum) {
    // Keines must be tested first: artikelDatum gives an empty value for it, which UDatumsmodus
    // rates as Leer, and the statement would then be built with an empty column name.
    if (spalte == TArtikelDatum::Keines || UDatumsmodus(artikelDatum(gesperrt, spalte), datum) == TDatumsmodus::NichtErsetzen)
        return;
    ausfuehren(con, QStringLiteral("UPDATE Stammdaten SET %1 = ? WHERE ARTIKELNUMMER = ?").arg(artikelDatumsspalte(spalte)),
               {zeitpunkt(datum), gesperrt.artikelnummer});
}

// --- location ------------------------------------------------------------------------

TDatumsmodus UDatumsmodus(const QVariant& gespeichert, const QDate& datum) {
    // Leer means that nothing readable is stored, so any date may be written. With 10.05. stored,
    // a booking of 10.05. gives NichtErsetzen and one of 11.05. gives Ersetzen; an equal day does
    // not count as newer.
    const QDate alt = alsDatum(gespeichert);
    if (!alt.isValid()) return TDatumsmodus::Leer;
    return datum > alt ? TDatumsmodus::Ersetzen : TDatumsmodus::NichtErsetzen;
}

std::optional<TLagerortZeile> ULagerortLesen(Db::Connection& con, const QString& artikelnummer, int lager,
                                             const QString& lagerort, bool sperren) {
    const QString sql =
        QStringLiteral("SELECT LAGERORTBESTAND, EINGANGSDATUM, AUSGANGSDATUM, UMBUCHUNGSDATUM FROM Lagerorte") +
        OrtBedingung;
    // Without sperren the row is not held, so its stock may have changed by the time a booking is
    // made; a booking has to read it again with the lock.
    const auto zeile = ersteZeileLesen(con, sperren ? Db::mitSperre(con, sql) : sql, {artikelnummer, lager, lagerort});
    if (!zeile) return std::nullopt;
    TLagerortZeile z;
    z.bestand = zahlOderNull((*zeile)[0]);
    // The order receipt, issue, transfer is fixed, because ULagerortBestandBuchen picks the entry
    // by the numeric value of TLagerortDatum. Select list and enum must be changed together, or a
    // date is compared with the wrong column.
    z.daten = {(*zeile)[1], (*zeile)[2], (*zeile)[3]};
    return z;
}

namespace {

void lagerortAnlegen(Db::Connection& con, const TLagerortBuchung& b) {
    // The booked quantity becomes the whole stock of the new row. A date adds a fifth column and a
    // fifth mark; a VORLETZTES_ column is not written, since a new row has no earlier date.
    const bool mitDatum = b.fuehrung != TDatumsfuehrung::Keine;
    QString sql = QStringLiteral("INSERT INTO Lagerorte (ARTIKELNUMMER, LAGER, LAGERORT, LAGERORTBESTAND");
    QVariantList werte{b.artikelnummer, b.lager, b.lagerort, b.menge};
    if (mitDatum) {
        sql += QStringLiteral(", ") + ortDatumsspalte(b.datumsspalte);
        werte << zeitpunkt(b.datum);
    }
    sql += mitDatum ? QStringLiteral(") VALUES (?, ?, ?, ?, ?)") : QStringLiteral(") VALUES (?, ?, ?, ?)");
    ausfuehren(con, sql, werte);
}

void lagerortAendern(Db::Connection& con, const TLagerortBuchung& b, TDatumsmodus modus, const QVariant& alterDatum) {
    const QString spalte = ortDatumsspalte(b.datumsspalte);
    QString sql = QStringLiteral("UPDATE Lagerorte SET LAGERORTBESTAND = COALESCE(LAGERORTBESTAND, 0) + ?");
    QVariantList werte{b.menge};
    if (b.fuehrung != TDatumsfuehrung::Keine && modus != TDatumsmodus::NichtErsetzen) {
        sql += QStringLiteral(", %1 = ?").arg(spalte);
        werte << zeitpunkt(b.datum);
        // The replaced date moves to the column for the last but one: with 01.02. stored and
        // 05.02. booked, EINGANGSDATUM becomes 05.02. and VORLETZTES_EINGANGSDATUM 01.02. If no
        // date was stored, the second column is set to NULL.
        if (b.fuehrung == TDatumsfuehrung::MitVorletztem) {
            sql += QStringLiteral(", VORLETZTES_%1 = ?").arg(spalte);
            werte << (modus == TDatumsmodus::Ersetzen ? zeitpunkt(alsDatum(alterDatum)) : QVariant());
        }
    }
    werte << b.artikelnummer << b.lager << b.lagerort;
    ausfuehren(con, sql + OrtBedingung, werte);
}

} // namespace

TLagerortErgebnis ULagerortBestandBuchen(Db::Connection& con, const TLagerortBuchung& b) {
    TLagerortErgebnis e;
    // The stock is read under the lock, so the checks below and the write that follows refer to
    // the same value. The exceptions are thrown before this function has written anything.
    const std::optional<TLagerortZeile> zeile = ULagerortLesen(con, b.artikelnummer, b.lager, b.lagerort, true);
    if (!zeile) {
        e.neuerBestand = b.menge;
        // Without anlegen a missing location is not an error: nothing is written, art keeps its
        // initial value, and neuerBestand tells what the stock would have been.
        if (!b.anlegen) return e;
        // A missing row counts as stock 0, so the new stock equals b.menge. If the caller expected
        // zero but books 5, or books -2 where negative stock is not allowed, the assumption no
        // longer holds.
        if ((b.nullErwartet && *b.nullErwartet != (b.menge == 0)) || (!b.unterNullErlaubt && b.menge < 0))
            throw Antwortveraltet(QStringLiteral("Der Lagerortbestand wurde inzwischen geändert"));
        lagerortAnlegen(con, b);
        e.art = TLagerortErgebnis::Art::Angelegt;
        return e;
    }
    const QVariant& gespeichert = zeile->daten[static_cast<int>(b.datumsspalte)];
    e.alterBestand = zeile->bestand;
    e.neuerBestand = zeile->bestand + b.menge;
    e.gespeicherterDatum = gespeichert;
    e.modus = UDatumsmodus(gespeichert, b.datum);
    const bool null = e.neuerBestand == 0;
    // nullErwartet carries what the caller assumed about the result. With 5 in stock and a menge
    // of -5 the new stock is 0; if the caller had expected a remainder, the booking stops here
    // instead of releasing the location unasked.
    if ((b.nullErwartet && *b.nullErwartet != null) || (!b.unterNullErlaubt && e.neuerBestand < 0))
        throw Antwortveraltet(QStringLiteral("Der Lagerortbestand wurde inzwischen geändert"));
    // Freigeben removes the whole row, its dates included. The returned stock and date were filled
    // in before, so the caller still learns what the row held.
    if (null && b.beiNull == TNullRegel::Freigeben) {
        ausfuehren(con, QStringLiteral("DELETE FROM Lagerorte") + OrtBedingung, {b.artikelnummer, b.lager, b.lagerort});
        e.art = TLagerortErgebnis::Art::Freigegeben;
        return e;
    }
    lagerortAendern(con, b, e.modus, gespeichert);
    e.art = TLagerortErgebnis::Art::Geaendert;
    return e;
}

QList<std::optional<TLagerortZeile>> ULagerorteSperren(Db::Connection& con, const QString& artikelnummer,
                                                       const QList<TLagerortSchluessel>& orte) {
    // Rows are locked in ascending order of LAGER and LAGERORT, whatever order the caller gives.
    // Two transfers between the same locations in opposite directions thus ask for the locks in
    // the same order and do not block each other crosswise.
    QList<int> reihenfolge;
    for (int i = 0; i < orte.size(); ++i) reihenfolge << i;
    std::sort(reihenfolge.begin(), reihenfolge.end(), [&](int a, int b) {
        return std::tie(orte[a].lager, orte[a].lagerort) < std::tie(orte[b].lager, orte[b].lagerort);
    });
    QList<std::optional<TLagerortZeile>> zeilen(orte.size());
    // The results keep the caller's positions: for (2, "B") and (1, "A") the second is locked
    // first, yet zeilen[0] belongs to (2, "B"). A location that does not exist leaves std::nullopt
    // at its index.
    for (int i : reihenfolge) zeilen[i] = ULagerortLesen(con, artikelnummer, orte[i].lager, orte[i].lagerort, true);
    return zeilen;
}

// --- journal and serial rows ----------------------------------------------------------

void UBewegungSchreiben(Db::Connection& con, TJournal journal, const TBewegung& z) {
    const bool eingang = journal == TJournal::Eingang;
    QStringList spalten{QStringLiteral("ARTIKELNUMMER"), QStringLiteral("LIEFERDATUM"), QStringLiteral("UHRZEIT"),
                        QStringLiteral("LIEFERMENGE"), QStringLiteral("PALETTEN"), QStringLiteral("LAGER"),
                        QStringLiteral("LAGERORT"), QStringLiteral("AKTGESAMTLAGERBESTAND"),
                        QStringLiteral("SACHBEARBEITER")};
    QVariantList werte{z.artikelnummer, zeitpunkt(z.datum), z.uhrzeit, z.menge, z.paletten, z.lager, z.lagerort,
                       z.aktGesamtbestand, z.sachbearbeiter};
    // The number of remark columns varies, so columns and values grow side by side from here on;
    // the supplier fields below exist for receipts alone.
    bemerkungenAnhaengen(QString(), z.bemerkungen, z.bemerkungenAnzahl, spalten, werte);
    spalten << QStringLiteral("KUNDENNUMMER") << QStringLiteral("AUFTRAGSNUMMER") << QStringLiteral("PREIS");
    werte << z.kundennummer << z.auftragsnummer << z.preis;
    if (eingang) {
        spalten << QStringLiteral("LIEFERANTENNUMMER") << QStringLiteral("LIEFERANTENNAME1");
        werte << z.lieferantennummer << z.lieferantenname1;
    }
    einfuegen(con, eingang ? QStringLiteral("Eingang") : QStringLiteral("Ausgang"), spalten, werte);
}

void USeriennummernSchreiben(Db::Connection& con, const TBewegung& e, const QList<TSerienCharge>& nummern) {
    QStringList spalten{QStringLiteral("ARTIKELNUMMER"), QStringLiteral("SERIENCHARGENNUMMER"),
                        QStringLiteral("EINGANGSDATUM"), QStringLiteral("E_UHRZEIT"), QStringLiteral("MENGE"),
                        QStringLiteral("LAGER"), QStringLiteral("LAGERORT"), QStringLiteral("HALTBARKEITSDATUM")};
    // The remarks are the same for every serial row, so their columns join the list once and their
    // values wait here. Each row appends them after its own eight values: with two remarks, ten
    // columns meet ten values.
    QVariantList bemerkungen;
    bemerkungenAnhaengen(QStringLiteral("E_"), e.bemerkungen, e.bemerkungenAnzahl, spalten, bemerkungen);
    for (const TSerienCharge& s : nummern) {
        // Entries without a number are skipped, so fewer rows may be written than the list has
        // entries.
        if (s.nummer.isEmpty()) continue;
        QVariantList werte{e.artikelnummer, s.nummer, zeitpunkt(e.datum), e.uhrzeit, s.menge, e.lager, e.lagerort,
                           s.haltbarkeit};
        werte << bemerkungen;
        einfuegen(con, QStringLiteral("Seriennummern"), spalten, werte);
    }
}

void UUmbuchungSchreiben(Db::Connection& con, const TUmbuchung& z) {
    QStringList spalten{QStringLiteral("ARTIKELNUMMER"), QStringLiteral("UMBUCHDATUM"),
                        QStringLiteral("UHRZEIT"), QStringLiteral("MENGE"),
                        QStringLiteral("AUSGANGSLAGER"), QStringLiteral("AUSGANGSLAGERORT"),
                        QStringLiteral("EINGANGSLAGER"), QStringLiteral("EINGANGSLAGERORT"),
                        QStringLiteral("SACHBEARBEITER")};
    // One row holds both sides of the transfer. It records the movement only; the stocks of the
    // two locations are changed by ULagerortBestandBuchen.
    QVariantList werte{z.artikelnummer, zeitpunkt(z.datum), z.uhrzeit, z.menge,
                       z.ausgangslager, z.ausgangslagerort, z.eingangslager, z.eingangslagerort,
                       z.sachbearbeiter};
    bemerkungenAnhaengen(QString(), z.bemerkungen, z.bemerkungenAnzahl, spalten, werte);
    spalten << QStringLiteral("AUFTRAGSNUMMER");
    werte << z.auftragsnummer;
    einfuegen(con, QStringLiteral("Umbuch"), spalten, werte);
}

bool USeriennummerAusbuchen(Db::Connection& con, const TBewegung& a, const TSerienCharge& s) {
    const QString schluessel = QStringLiteral(" WHERE (ARTIKELNUMMER = ?) and (SERIENCHARGENNUMMER = ?)");
    // The relative update is the check and the lock in one: it matches only
    // while the stored quantity still covers what is taken.
    const int getroffen = con.execute(QStringLiteral("UPDATE Seriennummern SET MENGE = MENGE - ?") + schluessel +
                                          QStringLiteral(" and (MENGE >= ?)"),
                                      {s.menge, a.artikelnummer, s.nummer, s.menge});
    // No hit means that the number is unknown for this article or that its quantity is too small;
    // nothing has been changed in either case.
    if (getroffen == 0) return false;
    // Read after the update, MENGE is already the remainder. The receipt fields have to be fetched
    // now, because the row may be deleted next and the history row needs them.
    const auto eingang = ersteZeileLesen(
        con,
        QStringLiteral("SELECT MENGE, EINGANGSDATUM, E_UHRZEIT, E_BEMERKUNG1, E_BEMERKUNG2, E_BEMERKUNG3, "
                       "E_BEMERKUNG4, E_BEMERKUNG5, E_BEMERKUNG6, E_BEMERKUNG7, E_BEMERKUNG8, E_BEMERKUNG9, "
                       "E_BEMERKUNG10 FROM Seriennummern") +
            schluessel,
        {a.artikelnummer, s.nummer});
    if (!eingang) return false;
    // Taking 5 of 5 leaves 0 and removes the row; taking 2 of 5 leaves 3 and keeps it for later
    // issues.
    if (zahlOderNull(eingang->at(0)) <= 0)
        ausfuehren(con, QStringLiteral("DELETE FROM Seriennummern") + schluessel, {a.artikelnummer, s.nummer});
    QStringList spalten{QStringLiteral("ARTIKELNUMMER"), QStringLiteral("SERIENCHARGENNUMMER"),
                        QStringLiteral("EINGANGSDATUM"), QStringLiteral("E_UHRZEIT"), QStringLiteral("AUSGANGSDATUM"),
                        QStringLiteral("A_UHRZEIT"), QStringLiteral("MENGE")};
    // The history row records the quantity taken, not the remainder, so a number issued in parts
    // gets one row for each issue.
    QVariantList werte{a.artikelnummer, s.nummer, eingang->at(1), eingang->at(2), zeitpunkt(a.datum),
                       a.uhrzeit, s.menge};
    const int anzahl = std::clamp(a.bemerkungenAnzahl, 0, 10);
    for (int i = 0; i < anzahl; ++i) {
        spalten << QStringLiteral("E_BEMERKUNG%1").arg(i + 1);
        // Positions 0 to 2 hold quantity, date and time, so the first receipt remark is at 3. The
        // clamp to ten keeps the highest index at 12, the last column selected.
        werte << eingang->at(3 + i);
    }
    bemerkungenAnhaengen(QStringLiteral("A_"), a.bemerkungen, anzahl, spalten, werte);
    spalten << QStringLiteral("KUNDENNUMMER");
    werte << a.kundennummer;
    einfuegen(con, QStringLiteral("Seriennummern_alt"), spalten, werte);
    return true;
}

// --- stock-taking -------------------------------------------------------------------

namespace {

// One statement prepared once and run for many rows.
class Vorbereitet {
public:
    // Unlike Anweisung this needs no open scope: the statement lives as long as the object, which
    // suits a loop over many rows. The connection is held by reference and must outlive it.
    Vorbereitet(Db::Connection& con, const QString& sql) : m_con(con), m_q(con.database_()) {
        m_q.setForwardOnly(true);
        if (!m_q.prepare(sql)) throw m_con.error(m_q.lastError());
    }
    void ausfuehren(const QVariantList& werte) {
        for (int i = 0; i < werte.size(); ++i) m_q.bindValue(i, werte[i]);
        if (!m_q.exec()) throw m_con.error(m_q.lastError());
    }

private:
    Db::Connection& m_con;
    QSqlQuery m_q;
};

} // namespace

void ULagerortBestaendeSetzen(Db::Connection& con, const QList<TLagerortZaehlung>& zaehlungen, bool freigebenBeiNull) {
    if (zaehlungen.isEmpty()) return;
    // The counted value replaces the stock instead of being added. A location without a row is not
    // created; the update simply matches nothing.
    Vorbereitet setzen(con, QStringLiteral("UPDATE Lagerorte SET LAGERORTBESTAND = ?") + OrtBedingung);
    std::optional<Vorbereitet> loeschen;
    for (const TLagerortZaehlung& z : zaehlungen) {
        // A count of 0 deletes the row only if freigebenBeiNull is set, otherwise 0 is stored. The
        // DELETE is prepared at the first such count, so lists without one do not pay for it.
        if (z.gezaehlt == 0 && freigebenBeiNull) {
            if (!loeschen) loeschen.emplace(con, QStringLiteral("DELETE FROM Lagerorte") + OrtBedingung);
            loeschen->ausfuehren({z.artikelnummer, z.lager, z.lagerort});
        } else {
            setzen.ausfuehren({z.gezaehlt, z.artikelnummer, z.lager, z.lagerort});
        }
    }
}

void UArtikelBestaendeKorrigieren(Db::Connection& con, const QList<TArtikelKorrektur>& korrekturen) {
    if (korrekturen.isEmpty()) return;
    Vorbereitet q(con, QStringLiteral("UPDATE Stammdaten SET LAGERBESTAND = COALESCE(LAGERBESTAND, 0) + ?, "
                                      "LAGERBESTAND_PALETTEN = ? WHERE ARTIKELNUMMER = ?"));
    for (const TArtikelKorrektur& k : korrekturen) {
        const double einheit = zahlOderNull(k.gesperrt.verpackungseinheitPaletten);
        // The correction is booked as a difference: with 40 in the locked row and 37 counted, -3
        // is added and the pallets are computed from 37. The rows must still be locked, or the sum
        // would miss the counted value.
        q.ausfuehren({k.neuerBestand - k.gesperrt.lagerbestand, UPalettenBerechnenMitEinheit(k.neuerBestand, einheit),
                      k.gesperrt.artikelnummer});
    }
}

void UInventurBewegungenSchreiben(Db::Connection& con, const QList<TInventurBewegung>& zeilen) {
    const QString sql = QStringLiteral(
        "INSERT INTO %1 (ARTIKELNUMMER, LIEFERDATUM, UHRZEIT, LIEFERMENGE, PALETTEN, LAGER, LAGERORT, "
        "AKTGESAMTLAGERBESTAND, SACHBEARBEITER, BEMERKUNG, BEMERKUNG2, BEMERKUNG3, BEMERKUNG4) "
        "VALUES (?, ?, ?, ?, 0, ?, '', ?, ?, ?, '', '', '')");
    // A table name cannot be a bound value, so each journal needs a statement of its own, prepared
    // when its first row comes up.
    std::optional<Vorbereitet> eingang, ausgang;
    for (const TInventurBewegung& z : zeilen) {
        const bool ein = z.journal == TJournal::Eingang;
        std::optional<Vorbereitet>& q = ein ? eingang : ausgang;
        if (!q) q.emplace(con, sql.arg(ein ? QStringLiteral("Eingang") : QStringLiteral("Ausgang")));
        // The eight values fill the eight marks; pallets, LAGERORT and the further remarks are
        // constants in the text. LAGER gets a NULL of type int, because the row stands for the
        // article as a whole.
        q->ausfuehren({z.artikelnummer, zeitpunkt(z.datum), z.uhrzeit, z.menge, QVariant(QMetaType::fromType<int>()),
                       z.aktGesamtbestand, z.sachbearbeiter, z.bemerkung});
    }
}

// --- templates ------------------------------------------------------------------------

namespace {

// The columns of a template and their values, in one order for the test and
// the insert.
QList<std::pair<QString, QVariant>> vorlageSpalten(const TBuchungsvorlage& v) {
    QList<std::pair<QString, QVariant>> s{{QStringLiteral("ARTIKELNUMMER"), v.artikelnummer},
                                          {QStringLiteral("EINGANG_AUSGANG_UMBUCH"), QString(v.art)},
                                          {QStringLiteral("MENGE"), v.menge}};
    // A side that is not set adds no column, so it is neither compared in the test nor named in
    // the insert.
    if (v.eingang) {
        s.append({QStringLiteral("EINGANGSLAGER"), v.eingang->lager});
        s.append({QStringLiteral("EINGANGSLAGERORT"), v.eingang->lagerort});
    }
    if (v.ausgang) {
        s.append({QStringLiteral("AUSGANGSLAGER"), v.ausgang->lager});
        s.append({QStringLiteral("AUSGANGSLAGERORT"), v.ausgang->lagerort});
    }
    s.append({QStringLiteral("SACHBEARBEITER"), v.sachbearbeiter});
    for (int i = 0; i < 10; ++i)
        s.append({i == 0 ? QStringLiteral("BEMERKUNG") : QStringLiteral("BEMERKUNG%1").arg(i + 1), v.bemerkungen[i]});
    return s;
}

bool vorlageVorhanden(Db::Connection& con, const TBuchungsvorlage& v) {
    QStringList bedingungen;
    QVariantList werte;
    // The conditions cover every column from vorlageSpalten, so templates that differ in a single
    // remark count as different ones.
    for (const auto& [spalte, wert] : vorlageSpalten(v)) {
        bedingungen << spalte + QStringLiteral(" = ?");
        werte << wert;
    }
    return ersteZeileLesen(con,
                           QStringLiteral("SELECT ARTIKELNUMMER FROM Quikbuch WHERE ") +
                               bedingungen.join(QStringLiteral(" and ")),
                           werte)
        .has_value();
}

void vorlageSchreiben(Db::Connection& con, const TBuchungsvorlage& v) {
    auto spalten = vorlageSpalten(v);
    // Running number and creation date are added here and not in vorlageSpalten, so that the test
    // ignores them; otherwise the same template saved on another day would not be recognised.
    spalten.append({QStringLiteral("LFD_NUMMER"), v.lfdNummer});
    spalten.append({QStringLiteral("ANLAGEDATUM"), zeitpunkt(v.anlagedatum)});
    QStringList namen, marken;
    QVariantList werte;
    for (const auto& [spalte, wert] : spalten) {
        namen << spalte;
        marken << QStringLiteral("?");
        werte << wert;
    }
    ausfuehren(con,
               QStringLiteral("INSERT INTO Quikbuch (%1) VALUES (%2)")
                   .arg(namen.join(QStringLiteral(", ")), marken.join(QStringLiteral(", "))),
               werte);
}

} // namespace

TVorlageGespeichert UBuchungsvorlageSpeichern(Db::Connection& con, const TBuchungsvorlage& v) {
    bool vorhanden = false;
    try {
        vorhanden = vorlageVorhanden(con, v);
    } catch (const Db::DatabaseError&) {
        // The insert below tells what is wrong with the database.
    }
    if (vorhanden) return TVorlageGespeichert::Vorhanden;
    // Errors of the insert leave the function as exceptions; the two return values stand for a
    // duplicate and a stored template.
    Db::inTransaktion(con, [&] { vorlageSchreiben(con, v); });
    return TVorlageGespeichert::Gespeichert;
}

// --- number ---------------------------------------------------------------------------

QString UBuchungsnummerZiehen(Db::Connection& con, Zaehler zaehler, const QString& nummer, const QString& vorschlag) {
    const QString text = nummer.trimmed();
    if (text.isEmpty()) return nummer;
    const std::optional<qint64> n = German::toInteger(text);
    if (!n) return nummer;
    // A number that differs from the proposal was entered by hand and is returned as it stands.
    // The counter is left alone, except that a 1 is passed on to it.
    if (text != vorschlag.trimmed()) {
        if (*n == 1) UZaehlerNachziehen(con, zaehler, 1);
        return nummer;
    }
    // If the counter accepts the proposal, say 120, that number is used. If not, the next one is
    // drawn, so the result may be 121 and the caller has to use the returned text; without a drawn
    // number the proposal remains.
    if (UZaehlerNachziehen(con, zaehler, *n)) return text;
    const std::optional<qint64> weiter = UZaehlerWeiterzaehlen(con, zaehler);
    return weiter ? QString::number(*weiter) : text;
}
