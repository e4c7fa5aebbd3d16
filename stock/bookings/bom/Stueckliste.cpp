/*
 * Books the components of a finished part out of stock in two passes: UStuecklisteFragen reads the
 * rows, asks the user and checks without lock, and UStuecklisteAusbuchen later walks the rows it
 * is given and books them one by one. Both passes go through zeilePruefen and ortPruefen, so a
 * check code means the same in each. For one component the order is fixed: row check, article
 * lock, location check, article total, location stock, journal row. Nothing is undone here, so
 * after a false or an exception the caller has to roll back.
 */
#include "Stueckliste.h"

#include "db/Sperre.h"
#include "dialogs/Dialogs.h"
#include "routines/Meldungen.h"
#include "text/GermanFormat.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QTime>
#include <limits>

namespace {

// Appended straight to a FROM clause, hence the leading space. The values must be bound in the
// order article, warehouse, location.
const QString OrtBedingung = QStringLiteral(" WHERE (ARTIKELNUMMER = ?) and (LAGER = ?) and (LAGERORT = ?)");

QString meldung(int nummer) { return UMeldungstext(SpracheDeutsch, nummer); }

// Text of blanks alone counts as empty, so a warehouse stored as "  " gives code 1 and not code 2.
bool leer(const QVariant& v) { return v.isNull() || !v.isValid() || v.toString().trimmed().isEmpty(); }

std::optional<int> lagerAlsZahl(const QVariant& v) {
    if (leer(v)) return std::nullopt;
    const std::optional<qint64> n = German::toInteger(v.toString().trimmed());
    // The range is tested before the cast because a number beyond int could otherwise wrap into
    // another warehouse: 4294967297 would typically become 1.
    if (!n || *n < std::numeric_limits<int>::min() || *n > std::numeric_limits<int>::max()) return std::nullopt;
    return int(*n);
}

std::optional<double> mengeAlsZahl(const QVariant& v) {
    if (leer(v)) return std::nullopt;
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (ok) return d;
    return German::toNumber(v.toString());
}

double zahlOderNull(const QVariant& v) {
    bool ok = false;
    // For NULL `ok` stays false, so NULL and unreadable values both give 0. mengeAlsZahl differs:
    // it reports them as missing.
    const double d = v.isNull() ? 0 : v.toDouble(&ok);
    return ok ? d : 0;
}

// Only J, in either case and with blanks around it, locks; NULL or any other text counts as not
// locked.
bool gesperrt(const QVariant& v) { return v.toString().trimmed().toUpper() == QLatin1String("J"); }

std::optional<QVector<QVariant>> lesen(Db::Connection& con, const QString& sql, const QVariantList& werte,
                                       bool sperren) {
    return UErsteZeile(con, sperren ? Db::mitSperre(con, sql) : sql, werte);
}

// Codes 1 to 5: the row's own values.
int zeilePruefen(const TStuecklisteKomponente& k) {
    // Emptiness is tested before the number so that 1 and 2 stay distinct. Once this function
    // returns 0, lager and menge are known to convert, and later code dereferences both
    // conversions without testing them again.
    if (leer(k.lager)) return 1;
    if (!lagerAlsZahl(k.lager)) return 2;
    if (k.lagerort.trimmed().isEmpty()) return 3;
    const std::optional<double> menge = mengeAlsZahl(k.menge);
    // Comes before the comparison because there must be a value to compare; a NULL quantity
    // therefore gives 5, not 4.
    if (!menge) return 5;
    if (*menge <= 0) return 4;
    return 0;
}

// Codes 7 to 11: the location and the article's row there.
int ortPruefen(Db::Connection& con, const TStuecklisteKomponente& k, double fertigteilmenge, bool sperren) {
    // Valid only after zeilePruefen returned 0; an empty optional must not be dereferenced.
    const int lager = *lagerAlsZahl(k.lager);
    // This row is read without lock even when `sperren` is set; the lock applies to the Lagerorte
    // row below.
    const auto ort = UErsteZeile(con, QStringLiteral("SELECT GESPERRT FROM Lager WHERE (LAGER = ?) and (LAGERORT = ?)"),
                                 {lager, k.lagerort});
    if (!ort) return 7;
    if (gesperrt(ort->at(0))) return 8;
    const auto zeile = lesen(con, QStringLiteral("SELECT LAGERORTBESTAND, GESPERRT FROM Lagerorte") + OrtBedingung,
                             {k.artikelnummer, lager, k.lagerort}, sperren);
    if (!zeile) return 9;
    if (gesperrt(zeile->at(1))) return 10;
    // Stock 10 with 2.5 per part passes for 4 parts (10 - 10 = 0) and gives 11 for 5 parts (10 -
    // 12.5 = -2.5). This test stays last: code 11 then means that every other check of the row has
    // passed, which is what lets a booking go on after a Yes to 1352.
    if (zahlOderNull(zeile->at(0)) - *mengeAlsZahl(k.menge) * fertigteilmenge < 0) return 11;
    return 0;
}

// Codes 6 to 11 against the database.
int bestandPruefen(Db::Connection& con, const TStuecklisteKomponente& k, double fertigteilmenge, bool sperren) {
    // The article comes before the location, the same order in which UStuecklisteKomponenteBuchen
    // locks them. Keep both alike, since opposite lock orders can deadlock.
    if (!lesen(con, QStringLiteral("SELECT ARTIKELNUMMER FROM Stammdaten WHERE ARTIKELNUMMER = ?"), {k.artikelnummer},
               sperren))
        return 6;
    return ortPruefen(con, k, fertigteilmenge, sperren);
}

} // namespace

QList<TStuecklisteKomponente> UStuecklisteKomponentenLesen(Db::Connection& con, const QString& fertigteil) {
    QSqlQuery q(con.database_());
    q.setForwardOnly(true);
    if (!q.prepare(QStringLiteral("SELECT KOMP_ARTNUMMER, KOMP_LAGER, KOMP_LAGERORT, KOMP_MENGE, KOMP_BEMERKUNG1, "
                                  "KOMP_BEMERKUNG2, KOMP_BEMERKUNG3, KOMP_BEMERKUNG4 FROM Stckliste "
                                  "WHERE FERTIGTEIL_ARTNUMMER = ? ORDER BY KOMP_ARTNUMMER")))
        throw con.error(q.lastError());
    q.addBindValue(fertigteil);
    if (!q.exec()) throw con.error(q.lastError());
    QList<TStuecklisteKomponente> liste;
    while (q.next()) {
        TStuecklisteKomponente k;
        k.artikelnummer = q.value(0).toString();
        k.lager = q.value(1);
        k.lagerort = q.value(2).toString();
        k.menge = q.value(3);
        // Columns 4 to 7 fill remarks 0 to 3, so the SELECT list and these indexes must change
        // together.
        for (int i = 0; i < 4; ++i) k.bemerkungen[i] = q.value(4 + i).toString();
        liste.append(k);
    }
    // next() returns false at the end and on an error alike. Without this test a broken read would
    // pass as a shorter list and components would go unissued.
    if (q.lastError().isValid()) throw con.error(q.lastError());
    return liste;
}

int UStuecklisteKomponentePruefen(Db::Connection& con, const TStuecklisteKomponente& k, double fertigteilmenge,
                                  bool sperren) {
    const int code = zeilePruefen(k);
    // The database is asked only when the row's own values hold, because ortPruefen relies on
    // them.
    return code ? code : bestandPruefen(con, k, fertigteilmenge, sperren);
}

int UStuecklistePruefen(Db::Connection& con, const QList<TStuecklisteKomponente>& komponenten,
                        double fertigteilmenge, bool sperren) {
    const TAnweisungsvorrat vorrat(con); // three reads a row, prepared once
    for (const TStuecklisteKomponente& k : komponenten)
        if (const int code = UStuecklisteKomponentePruefen(con, k, fertigteilmenge, sperren)) return code;
    return 0;
}

bool UStuecklisteFragen(Db::Connection& con, const QString& fertigteil, double fertigteilmenge,
                        TStuecklisteAntworten& a, bool nurPruefen) {
    // Without a Buchen choice there are no components to check again, so the earlier answer stands
    // untouched.
    if (nurPruefen && a.wahl != TStuecklisteAntworten::Wahl::Buchen) return true;
    // Read again on a repeat as well, so that the rows kept in the answers are the ones checked
    // below.
    a.komponenten = UStuecklisteKomponentenLesen(con, fertigteil);
    // An earlier Yes to 1352 applied to the stock of that moment and must be given anew.
    a.ueberbuchen = false;
    if (!nurPruefen) {
        if (a.komponenten.isEmpty()) {
            Dlg::showInformation(meldung(1350));
            a.wahl = TStuecklisteAntworten::Wahl::Ohne;
            return true;
        }
        if (!Dlg::askYesNo(meldung(1351))) {
            a.wahl = TStuecklisteAntworten::Wahl::Ohne;
            return true;
        }
    }
    // Set before the check, so `wahl` is Buchen even when false is returned; callers must go by
    // the return value.
    a.wahl = TStuecklisteAntworten::Wahl::Buchen;
    int code = UStuecklistePruefen(con, a.komponenten, fertigteilmenge);
    if (code == 11 && Dlg::askYesNo(meldung(1352))) {
        // One flag serves the whole receipt: the booking lets code 11 pass for each component, not
        // just for the row that raised the question.
        a.ueberbuchen = true;
        code = 0;
    }
    return code == 0;
}

// --- booking -------------------------------------------------------------------------

bool UStuecklisteAusbuchen(Db::Connection& con, const TStuecklisteBuchung& b, int& Fehlercode) {
    Fehlercode = 0;
    // An empty list is a success and leaves the database alone.
    return b.komponenten.isEmpty() || U_Stueckliste_Buchen(con, b, Fehlercode);
}

bool U_Stueckliste_Buchen(Db::Connection& con, const TStuecklisteBuchung& b, int& Fehlercode) {
    // Stops at the first failure; components booked before it stay in the open transaction until
    // the caller rolls back.
    for (const TStuecklisteKomponente& k : b.komponenten)
        if (!UStuecklisteKomponenteBuchen(con, b, k, Fehlercode)) return false;
    return true;
}

namespace {

// Runs a component step: false with the step's code on a failure; errors that
// decide about the whole transaction (lock wait, conflict, a stale answer)
// pass unchanged.
template <class F>
bool komponentenSchritt(int code, int& Fehlercode, F&& body) {
    try {
        UBuchungsschritt(QString(), body);
        return true;
    } catch (const Antwortveraltet&) {
        // Must stand ahead of the next handler, so that a stale answer can never end as a mere
        // step code.
        throw;
    } catch (const Buchungsfehler&) {
        Fehlercode = code;
        return false;
    }
}

} // namespace

bool UStuecklisteKomponenteBuchen(Db::Connection& con, const TStuecklisteBuchung& b, const TStuecklisteKomponente& k,
                                  int& Fehlercode) {
    Fehlercode = 0;
    // What the answers relied on, again under lock: the article's row as the
    // booking locks it (code 6), then the location (7 to 11).
    int code = zeilePruefen(k);
    std::optional<TArtikelZeile> artikel;
    if (code == 0) {
        artikel = UArtikelSperren(con, k.artikelnummer);
        code = artikel ? ortPruefen(con, k, b.fertigteilmenge, true) : 6;
    }
    // Code 6 always throws here, so `artikel` holds a row from this point on. Codes 0 and 11 both
    // imply that zeilePruefen passed, which makes the two dereferences below valid.
    if (code != 0 && !(code == 11 && b.ueberbuchen))
        throw Antwortveraltet(QStringLiteral("Stücklistenkomponente %1: Prüfcode %2").arg(k.artikelnummer).arg(code));

    const int lager = *lagerAlsZahl(k.lager);
    // Total to issue: 2.5 per part for 4 parts gives 10.
    const double menge = *mengeAlsZahl(k.menge) * b.fertigteilmenge;
    const QVariant vkEuro = artikel->vkEuro;
    double neuerBestand = 0;
    if (!komponentenSchritt(StuecklisteStammdatenFehler, Fehlercode,
                            [&] { neuerBestand = UStuecklisteStammdatenBuchen(con, b, *artikel, menge); }))
        return false;
    // Kept apart from the step's result: an error in the step gives StuecklisteLagerortFehler, a
    // step that ran but met no row gives StuecklisteLagerortFehlt.
    bool gefunden = false;
    if (!komponentenSchritt(StuecklisteLagerortFehler, Fehlercode,
                            [&] { gefunden = UStuecklisteLagerorteBuchen(con, b, k.artikelnummer, lager, k.lagerort, menge); }))
        return false;
    if (!gefunden) {
        Fehlercode = StuecklisteLagerortFehlt;
        return false;
    }
    // Runs last because the journal row records the new total returned by the article step.
    return komponentenSchritt(StuecklisteBewegungFehler, Fehlercode, [&] {
        UStuecklisteWarenbewegungBuchen(con, b, k, lager, menge, neuerBestand, vkEuro);
    });
}

double UStuecklisteStammdatenBuchen(Db::Connection& con, const TStuecklisteBuchung& b, const TArtikelZeile& gesperrt,
                                    double menge) {
    TArtikelBuchung a;
    // The engine takes signed changes: issuing 10 is passed as -10.
    a.menge = -menge;
    a.datumsspalte = TArtikelDatum::LetzterWa;
    a.datum = b.datum;
    return UArtikelBestandBuchen(con, gesperrt, a);
}

bool UStuecklisteLagerorteBuchen(Db::Connection& con, const TStuecklisteBuchung& b, const QString& artikelnummer,
                                 int lager, const QString& lagerort, double menge) {
    TLagerortBuchung l;
    l.artikelnummer = artikelnummer;
    l.lager = lager;
    l.lagerort = lagerort;
    l.menge = -menge;
    l.datumsspalte = TLagerortDatum::Ausgang;
    l.fuehrung = TDatumsfuehrung::MitVorletztem;
    l.datum = b.datum;
    // A missing location row is not created for an issue; it comes back as Fehlt and makes this
    // function return false.
    l.anlegen = false;
    // No question here: the check's 1352 covers a stock below 0, and an
    // emptied location is freed unless the setting keeps it.
    l.beiNull = b.lagerortFreigeben == QLatin1String("N") ? TNullRegel::Behalten : TNullRegel::Freigeben;
    return ULagerortBestandBuchen(con, l).art != TLagerortErgebnis::Art::Fehlt;
}

bool UStuecklisteLagerortbestandLesen(Db::Connection& con, const QString& artikelnummer, int lager,
                                      const QString& lagerort, double& bestand, QString& ausgangsdatum) {
    const std::optional<TLagerortZeile> zeile =
        ULagerortLesen(con, artikelnummer, lager, lagerort, con.inTransaction());
    // Both output arguments keep their old values when there is no row.
    if (!zeile) return false;
    bestand = zeile->bestand;
    const QVariant& datum = zeile->daten[1];
    ausgangsdatum = datum.isNull() ? QString() : UBuchungsdatumText(datum.toDateTime().date());
    return true;
}

void UStuecklisteWarenbewegungBuchen(Db::Connection& con, const TStuecklisteBuchung& b,
                                     const TStuecklisteKomponente& k, int lager, double menge, double neuerBestand,
                                     const QVariant& vkEuro) {
    TBewegung z;
    z.artikelnummer = k.artikelnummer;
    z.datum = b.datum;
    // Taken anew for each component, while the date comes from the receipt, so rows of one receipt
    // may carry different times.
    z.uhrzeit = UBuchungszeitText(QTime::currentTime());
    // Positive here, unlike in the two stock steps, since the Ausgang journal itself marks the row
    // as an issue.
    z.menge = menge;
    z.paletten = 0;
    z.lager = lager;
    z.lagerort = k.lagerort;
    z.aktGesamtbestand = neuerBestand;
    z.sachbearbeiter = b.sachbearbeiter;
    // The component's own remarks, each empty one taken from the receipt.
    for (int i = 0; i < 4; ++i) z.bemerkungen[i] = k.bemerkungen[i].isEmpty() ? b.bemerkungen[i] : k.bemerkungen[i];
    z.auftragsnummer = b.belegnummer;
    z.kundennummer = b.kundennummer;
    // A NULL price is written as 0.
    z.preis = zahlOderNull(vkEuro);
    UBewegungSchreiben(con, TJournal::Ausgang, z);
}
