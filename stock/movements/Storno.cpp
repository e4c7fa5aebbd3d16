/*
 * Takes back an article's latest goods receipt or issue. Warenbewegung_Stornieren asks its
 * questions on unlocked reads; stornieren then repeats the choice under the article's lock and
 * corrects the article's total, the location row and the journal row in one transaction. Receipts
 * and issues share the code of each step, and TStornoSatz::eingang() picks the table, the date
 * columns, the sign of the quantity and the message numbers. A step reports failure as false and
 * pruefen turns that into a Buchungsfehler, so a later step runs only after the earlier ones
 * succeeded.
 */
#include "Storno.h"

#include "datamodule/DataModuleMain.h"
#include "db/Query.h"
#include "db/Sperre.h"
#include "dialogs/Dialogs.h"
#include "routines/Einstellungswerte.h"
#include "routines/Meldungen.h"
#include "routines/UtilityZahlen.h"
#include "text/GermanFormat.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QTime>

namespace {

// The placeholders are filled by position: callers bind article, LAGER and LAGERORT in this order,
// after the values of a SET part.
const QString OrtBedingung = QStringLiteral(" WHERE (ARTIKELNUMMER = ?) and (LAGER = ?) and (LAGERORT = ?)");
const QString NullFrageEingang =
    QStringLiteral("Lagerortbestand für diesen Artikel sinkt auf Null - Lagerort freigeben?");
const QString NullFrageAusgang =
    QStringLiteral("Lagerortbestand für diesen Artikel steigt auf Null - Lagerort freigeben?");

QString meldung(int nummer) { return UMeldungstext(SpracheDeutsch, nummer); }

double zahlOderNull(const QVariant& v) {
    bool ok = false;
    const double d = v.isNull() ? 0 : v.toDouble(&ok);
    return ok ? d : 0;
}

// A column may arrive as a plain date or with a time of day; both are cut to the date so that they
// compare. NULL gives an invalid QDate, which zeitpunkt turns back into NULL.
QDate alsDatum(const QVariant& v) {
    if (v.isNull() || !v.isValid()) return {};
    if (v.metaType().id() == QMetaType::QDate) return v.toDate();
    return v.toDateTime().date();
}

QVariant zeitpunkt(const QDate& d) { return d.isValid() ? QVariant(d.startOfDay()) : QVariant(); }

// A time text of the journal as a time of day ("HH:mm:ss", also "H:mm:ss").
QTime alsZeit(const QString& text) {
    // "9:05:00" fails the two-digit format and is read by the next one. Comparing times instead of
    // texts matters, because as text "9:05:00" would rank after "10:00:00".
    for (const char* format : {"HH:mm:ss", "H:mm:ss", "HH:mm", "H:mm"}) {
        const QTime t = QTime::fromString(text.trimmed(), QLatin1String(format));
        if (t.isValid()) return t;
    }
    return {};
}

QString tabelle(const TStornoSatz& s) { return s.eingang() ? QStringLiteral("Eingang") : QStringLiteral("Ausgang"); }

// The same movement, whatever the date before it.
bool gleicheBewegung(const TStornoSatz& a, const TStornoSatz& b) {
    TStornoSatz x = a, y = b;
    // With both dates blanked the defaulted == compares the remaining fields, quantity and
    // location included. A changed earlier date alone is therefore no reason to refuse the
    // reversal.
    x.vorletztesDatum = y.vorletztesDatum = QDate();
    return x == y;
}

// The movement's location stock after the reversal: a receipt taken back
// lowers it, an issue taken back raises it.
double ortNachStorno(const TStornoSatz& s, double bestand) { return s.eingang() ? bestand - s.menge : bestand + s.menge; }

bool lagerortLesen(Db::Connection& con, const QString& spalte, const QString& artikelnummer, int lager,
                   const QString& lagerort, double& bestand, QDate& vorletztes, bool sperren) {
    const QString sql = QStringLiteral("SELECT LAGERORTBESTAND, %1 FROM Lagerorte").arg(spalte) + OrtBedingung;
    const auto zeile = UErsteZeile(con, sperren ? Db::mitSperre(con, sql) : sql, {artikelnummer, lager, lagerort});
    if (!zeile) return false;
    bestand = zahlOderNull(zeile->at(0));
    vorletztes = alsDatum(zeile->at(1));
    return true;
}

bool ortLesen(Db::Connection& con, const TStornoSatz& s, double& bestand, QDate& vorletztes, bool sperren) {
    return s.eingang() ? WareneingangStornoLagerortLesen(con, s.artikelnummer, s.lager, s.lagerort, bestand, vorletztes,
                                                         sperren)
                       : WarenausgangStornoLagerortLesen(con, s.artikelnummer, s.lager, s.lagerort, bestand, vorletztes,
                                                         sperren);
}

// Runs a step body: true when it went through; errors that decide about the
// whole transaction (lock wait, conflict) pass unchanged.
template <class F>
bool schritt(F&& body) {
    try {
        body();
        return true;
    } catch (const Db::DatabaseError& e) {
        if (e.kind() != Db::ErrorKind::General) throw;
        return false;
    } catch (...) {
        // The Buchungsfehler with empty text raised in lagerortStornieren ends here as false; the
        // catalogue text is added by pruefen in stornieren.
        return false;
    }
}

void pruefen(bool ok, int nummer) {
    if (!ok) throw Buchungsfehler(meldung(nummer));
}

bool stammdatenStornieren(Db::Connection& con, const TArtikelZeile& a, const TStornoSatz& s) {
    return schritt([&] {
        // Taking back a receipt of 40 at a stock of 100 gives -40 and pallets counted for 60; for
        // an issue of 40 it is +40 and 140. The pallet count is written as an absolute value, so
        // it depends on a.lagerbestand having been read under the article's lock.
        const double menge = s.eingang() ? -s.menge : s.menge;
        const int paletten = UPalettenBerechnenMitEinheit(a.lagerbestand + menge, zahlOderNull(a.verpackungseinheitPaletten));
        // The previous movement's date whenever there is one, also on the same day.
        con.execute(QStringLiteral("UPDATE Stammdaten SET LAGERBESTAND = COALESCE(LAGERBESTAND, 0) + ?, "
                                   "LAGERBESTAND_PALETTEN = ?, %1 = ? WHERE ARTIKELNUMMER = ?")
                        .arg(s.eingang() ? QStringLiteral("LETZTER_WE") : QStringLiteral("LETZTER_WA")),
                    {menge, paletten, zeitpunkt(s.vorletztesDatum), a.artikelnummer});
    });
}

// Works on the location row read under lock and either puts a missing row back, deletes a row that
// reaches 0 and is to be freed, or corrects its stock and dates.
bool lagerortStornieren(Db::Connection& con, const TStornoSatz& s, const TStornoAntworten& a) {
    return schritt([&] {
        double bestand = 0;
        QDate vorletztes;
        const QVariantList ort{s.artikelnummer, s.lager, s.lagerort};
        if (!ortLesen(con, s, bestand, vorletztes, true)) {
            // A receipt's location row must be there; an issue that emptied
            // and freed its location gets the row back.
            if (s.eingang() || a.freigeben.has_value()) throw Buchungsfehler(QString());
            // An answer in a.freigeben would mean that the row still existed when the question was
            // asked, so only an unasked issue gets here. With no row left the old stock counts as
            // 0, and the returned quantity is the whole new stock.
            con.execute(QStringLiteral("INSERT INTO Lagerorte (ARTIKELNUMMER, LAGER, LAGERORT, LAGERORTBESTAND) "
                                       "VALUES (?, ?, ?, ?)"),
                        {s.artikelnummer, s.lager, s.lagerort, s.menge});
            return;
        }
        const bool null = ortNachStorno(s, bestand) == 0;
        // 'J' frees an emptied location without asking and 'F' goes by the answer; with any other
        // setting the row stays with stock 0.
        bool freigeben = a.lagerortFreigeben == QLatin1String("J");
        if (a.lagerortFreigeben == QLatin1String("F")) {
            // has_value tells that the unlocked read led to 0, null that the locked one does, and
            // the two must agree. If the stock was 50 at the question and is 40 now, taking back a
            // receipt of 40 reaches 0 although nobody was asked, and the step fails.
            if (a.freigeben.has_value() != null) throw Buchungsfehler(QString()); // not what was answered
            freigeben = a.freigeben.value_or(false);
        }
        if (null && freigeben) {
            con.execute(QStringLiteral("DELETE FROM Lagerorte") + OrtBedingung, ort);
            return;
        }
        const QString spalte = s.eingang() ? QStringLiteral("EINGANGSDATUM") : QStringLiteral("AUSGANGSDATUM");
        // arg fills both %1, giving for example EINGANGSDATUM and VORLETZTES_EINGANGSDATUM. The
        // earlier date moves up to be the last one, and its own column becomes NULL because the
        // row holds no date before that.
        con.execute(QStringLiteral("UPDATE Lagerorte SET LAGERORTBESTAND = COALESCE(LAGERORTBESTAND, 0) + ?, %1 = ?, "
                                   "VORLETZTES_%1 = NULL")
                            .arg(spalte) +
                        OrtBedingung,
                    {s.eingang() ? -s.menge : s.menge, zeitpunkt(vorletztes), s.artikelnummer, s.lager, s.lagerort});
    });
}

bool stornoLoeschen(Db::Connection& con, const TStornoSatz& s) {
    bool geloescht = false;
    const bool ok = schritt([&] {
        // Of rows that agree in all four values exactly one goes.
        const QString sql = QStringLiteral("DELETE FROM %1 WHERE (ARTIKELNUMMER = ?) and (LIEFERDATUM = ?) and "
                                           "(UHRZEIT = ?) and (AKTGESAMTLAGERBESTAND = ?)")
                                .arg(tabelle(s)) +
                            (con.isFirebird() ? QStringLiteral(" ROWS 1") : QStringLiteral(" LIMIT 1"));
        // Success means that one row went. A row already gone gives 0, and an invalid date is
        // bound as NULL, which no = comparison matches; either way the step is false and the
        // corrections made before it are rolled back.
        geloescht = con.execute(sql, {s.artikelnummer, zeitpunkt(s.datum), s.uhrzeit, s.gesamtNachBuchung}) == 1;
    });
    return ok && geloescht;
}

TBuchungsergebnis stornieren(Db::Connection& con, const TStornoSatz& bestaetigt, const TStornoAntworten& a) {
    const bool eingang = bestaetigt.eingang();
    return UBuchungAusfuehren(con, [&] {
        std::optional<TArtikelZeile> artikel;
        UBuchungsschritt(meldung(eingang ? 211 : 214), [&] { artikel = UArtikelSperren(con, bestaetigt.artikelnummer); });
        pruefen(artikel.has_value(), eingang ? 211 : 214);
        // Under the article's lock no booking of the article runs: the
        // confirmed movement must still be the latest.
        std::optional<TStornoSatz> s;
        UBuchungsschritt(meldung(eingang ? 212 : 215), [&] { s = UStornoBewegungWaehlen(con, artikel->artikelnummer); });
        // s is empty when the article has no movement left, and a booking made since the question
        // puts another record first. Both stop here, before anything is written.
        pruefen(s && gleicheBewegung(*s, bestaetigt), eingang ? 212 : 215);
        if (eingang) {
            // The steps get *s, the record read under the lock, and not the confirmed one, because
            // its vorletztesDatum is the date that holds now.
            pruefen(WareneingangStammdatenStornieren(con, *artikel, *s), 211);
            pruefen(WareneingangLagerortStornieren(con, *s, a), 212);
            pruefen(WareneingangStornoLoeschen(con, *s), 213);
        } else {
            pruefen(WarenausgangStammdatenStornieren(con, *artikel, *s), 214);
            pruefen(WarenausgangLagerortStornieren(con, *s, a), 215);
            pruefen(WarenausgangStornoLoeschen(con, *s), 216);
        }
    });
}

} // namespace

// --- reading ---------------------------------------------------------------------------

std::optional<TStornoSatz> LetzteWarenbewegungLesen(Db::Connection& con, QChar art, const QString& artikelnummer) {
    TStornoSatz s;
    s.art = art == u'A' ? StornoArtAusgang : StornoArtEingang;
    QSqlQuery q(con.database_());
    q.setForwardOnly(true);
    if (!q.prepare(QStringLiteral("SELECT ARTIKELNUMMER, LIEFERDATUM, UHRZEIT, LIEFERMENGE, AKTGESAMTLAGERBESTAND, "
                                  "LAGER, LAGERORT FROM %1 WHERE ARTIKELNUMMER = ? "
                                  "ORDER BY LIEFERDATUM DESC, UHRZEIT DESC")
                       .arg(tabelle(s))))
        throw con.error(q.lastError());
    q.addBindValue(artikelnummer);
    if (!q.exec()) throw con.error(q.lastError());
    // next() is false both for no rows and for a failed fetch. Only lastError tells them apart,
    // and a failure must not pass for an article without movements.
    if (!q.next()) {
        if (q.lastError().isValid()) throw con.error(q.lastError());
        return std::nullopt;
    }
    s.artikelnummer = q.value(0).toString();
    s.datum = alsDatum(q.value(1));
    s.datumText = UBuchungsdatumText(s.datum);
    s.uhrzeit = q.value(2).toString();
    s.menge = zahlOderNull(q.value(3));
    s.gesamtNachBuchung = zahlOderNull(q.value(4));
    s.lager = q.value(5).toInt();
    s.lagerort = q.value(6).toString();
    // The second row of the same ordering is the movement before, possibly on the same day.
    // Without one the date stays invalid and is written as NULL later.
    if (q.next()) s.vorletztesDatum = alsDatum(q.value(1));
    q.finish();
    return s;
}

std::optional<TStornoSatz> UStornoBewegungWaehlen(Db::Connection& con, const QString& artikelnummer) {
    const std::optional<TStornoSatz> e = LetzteWarenbewegungLesen(con, u'E', artikelnummer);
    const std::optional<TStornoSatz> a = LetzteWarenbewegungLesen(con, u'A', artikelnummer);
    if (!e || !a) return e ? e : a;
    if (e->datum != a->datum) return e->datum > a->datum ? e : a;
    // The comparison is strict, so equal times, or two unreadable ones, go to the issue. An
    // invalid QTime ranks before a valid one: if only the issue's time is unreadable, the receipt
    // is chosen.
    return alsZeit(e->uhrzeit) > alsZeit(a->uhrzeit) ? e : a;
}

bool WareneingangStornoLagerortLesen(Db::Connection& con, const QString& artikelnummer, int lager,
                                     const QString& lagerort, double& bestand, QDate& vorletztesDatum, bool sperren) {
    return lagerortLesen(con, QStringLiteral("VORLETZTES_EINGANGSDATUM"), artikelnummer, lager, lagerort, bestand,
                         vorletztesDatum, sperren);
}

bool WarenausgangStornoLagerortLesen(Db::Connection& con, const QString& artikelnummer, int lager,
                                     const QString& lagerort, double& bestand, QDate& vorletztesDatum, bool sperren) {
    return lagerortLesen(con, QStringLiteral("VORLETZTES_AUSGANGSDATUM"), artikelnummer, lager, lagerort, bestand,
                         vorletztesDatum, sperren);
}

// --- transactions and steps ------------------------------------------------------------

TBuchungsergebnis WareneingangStornieren(Db::Connection& con, const TStornoSatz& s, const TStornoAntworten& a) {
    // Runs the same body as WarenausgangStornieren; s.art, not the function called, decides which
    // kind is taken back.
    return stornieren(con, s, a);
}

TBuchungsergebnis WarenausgangStornieren(Db::Connection& con, const TStornoSatz& s, const TStornoAntworten& a) {
    return stornieren(con, s, a);
}

// The kind check turns away a record of the other kind before anything is written. The five step
// functions below guard their shared bodies in the same way.
bool WareneingangStammdatenStornieren(Db::Connection& con, const TArtikelZeile& gesperrt, const TStornoSatz& s) {
    return s.eingang() && stammdatenStornieren(con, gesperrt, s);
}

bool WareneingangLagerortStornieren(Db::Connection& con, const TStornoSatz& s, const TStornoAntworten& a) {
    return s.eingang() && lagerortStornieren(con, s, a);
}

bool WareneingangStornoLoeschen(Db::Connection& con, const TStornoSatz& s) { return s.eingang() && stornoLoeschen(con, s); }

bool WarenausgangStammdatenStornieren(Db::Connection& con, const TArtikelZeile& gesperrt, const TStornoSatz& s) {
    return !s.eingang() && stammdatenStornieren(con, gesperrt, s);
}

bool WarenausgangLagerortStornieren(Db::Connection& con, const TStornoSatz& s, const TStornoAntworten& a) {
    return !s.eingang() && lagerortStornieren(con, s, a);
}

bool WarenausgangStornoLoeschen(Db::Connection& con, const TStornoSatz& s) {
    return !s.eingang() && stornoLoeschen(con, s);
}

// --- the flow --------------------------------------------------------------------------

QString UStornoFrage(const TStornoSatz& s) {
    // s.art is the noun of the sentence, so the StornoArt constants are shown text as well as the
    // value eingang() compares.
    return QStringLiteral("Möchten Sie den letzten ") + s.art + QStringLiteral(" vom ") + s.datumText +
           QStringLiteral(" mit einer Liefermenge von ") + German::number(s.menge) +
           QStringLiteral(" wirklich stornieren (löschen)");
}

QString UStornoMeldung(const TStornoSatz& s) {
    return QStringLiteral("Der letzte ") + s.art + QStringLiteral(" vom ") + s.datumText +
           QStringLiteral(" mit einer Liefermenge von ") + German::number(s.menge) + QStringLiteral(" wurde gelöscht") +
           QStringLiteral(" und der Lagerbestand des Artikels entsprechend korrigiert");
}

namespace {

// Mode 'F': asks before the transaction whether the location, read without
// lock, is freed when the reversal takes it to exactly 0.
std::optional<bool> nullFrage(Db::Connection& con, const TStornoSatz& s, const QString& modus) {
    // The result is empty in other modes, without a location row and when the stock will not be
    // exactly 0; lagerortStornieren reads empty as "not asked". No lock is held while the dialog
    // waits.
    if (modus != QLatin1String("F")) return std::nullopt;
    double bestand = 0;
    QDate vorletztes;
    if (!ortLesen(con, s, bestand, vorletztes, false) || ortNachStorno(s, bestand) != 0) return std::nullopt;
    return Dlg::askYesNo(s.eingang() ? NullFrageEingang : NullFrageAusgang);
}

// Meant for work after the transaction: an exception from a refresh would otherwise reach the
// catch in Warenbewegung_Stornieren and report 210 for a reversal already committed.
template <class F>
void stillAusfuehren(F&& f) {
    try {
        f();
    } catch (...) {
    }
}

void ansichtenAuffrischen(const QString& artikelnummer) {
    TDataModuleMain* dm = DataModuleMain;
    stillAusfuehren([&] {
        Db::Query* liste = dm->ZQueryMain;
        if (liste->active() && !liste->isEmpty() &&
            liste->value(QStringLiteral("ARTIKELNUMMER")).toString() == artikelnummer)
            liste->refreshRecord();
    });
    // Each view has its own guard, so one that fails does not keep the next from being refreshed.
    for (Db::Dataset* ds : QList<Db::Dataset*>{dm->ZTblLagerorte, dm->ZQueryWareneingaenge, dm->ZQueryWarenausgaenge})
        stillAusfuehren([&] {
            if (ds->active()) ds->refresh();
        });
}

} // namespace

bool Warenbewegung_Stornieren(TStornoSicht& sicht) {
    if (!Dlg::askYesNo(meldung(201))) return false;
    if (!sicht.aktuellerArtikelGewaehlt()) {
        Dlg::showInformation(meldung(206));
        return false;
    }
    if (sicht.zeitfilterAktiv()) {
        Dlg::showInformation(meldung(207));
        sicht.zeitfilterAusschalten();
    }
    if (!sicht.ersteSortierungGewaehlt()) sicht.ersteSortierungWaehlen();
    if (!DataModuleMain) return false;
    Db::Connection& con = *DataModuleMain->ZConMain;
    // Taken after the filter and sort changes and then kept, so that choosing, booking and
    // refreshing mean the same article.
    const QString artikelnummer = sicht.artikelnummer();
    bool gebucht = false;
    try {
        const std::optional<TStornoSatz> s = UStornoBewegungWaehlen(con, artikelnummer);
        if (!s) {
            Dlg::showInformation(meldung(208));
            return false;
        }
        if (!Dlg::askYesNo(UStornoFrage(*s))) {
            Dlg::showInformation(meldung(209));
            return false;
        }
        TStornoAntworten a;
        // The setting is copied once, so the question and the transaction work with the same mode.
        a.lagerortFreigeben = LagerortFreigeben;
        a.freigeben = nullFrage(con, *s, a.lagerortFreigeben);
        gebucht = (s->eingang() ? WareneingangStornieren(con, *s, a) : WarenausgangStornieren(con, *s, a)).gebucht();
        // Runs after a refused reversal too: the cause may be a booking made elsewhere that the
        // open views do not show yet.
        ansichtenAuffrischen(artikelnummer);
        stillAusfuehren([&] { sicht.nachStorno(); });
        if (gebucht) Dlg::showInformation(UStornoMeldung(*s));
    } catch (...) {
        gebucht = false;
    }
    // Reached after a failed transaction or an exception; the exits with 208 and 209 have returned
    // by then with their own message.
    if (!gebucht) Dlg::showError(meldung(210));
    return gebucht;
}
