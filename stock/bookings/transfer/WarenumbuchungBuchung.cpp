/*
 * Moves a quantity of one article from one location to another and writes the journal row for it.
 * Warenumbuchung_Durchfuehren drives the flow: it collects the answers for locations reaching 0,
 * runs Warenumbuchung_Transaktion and refreshes the views. Inside the transaction the steps share
 * one TWarenumbuchungWerte: the locked article, the parsed quantity and the drawn number are put
 * there by one step and read by a later one, so their order matters. A failed step is turned into
 * an exception by pruefen, which ends the transaction body.
 */
#include "WarenumbuchungBuchung.h"

#include "datamodule/DataModuleMain.h"
#include "bookings/receipt/Listenzeile.h"
#include "routines/Einstellungen.h"
#include "routines/Einstellungswerte.h"
#include "routines/UtilityZahlen.h"
#include "db/Query.h"
#include "dialogs/Dialogs.h"
#include "text/GermanFormat.h"

#include <cmath>
#include <limits>

QString WuAusgangslager, WuAusgangslagerort, WuEingangslager, WuEingangslagerort;
// Set in Warenumbuchung_Durchfuehren after a successful booking; a failed one leaves the texts of
// the previous transfer.
QString WuDatum, WuUhrzeit;

namespace {

template <class F>
bool schritt(F&& body) {
    return UBuchungsschrittVersucht(std::forward<F>(body));
}

void pruefen(bool ok, const QString& text) { UBuchungPruefen(ok, text); }

std::optional<int> lagerNummer(const QString& lager) { return ULagerNummer(lager); }

// The transfer date's position among the dates of a location row.
constexpr int Umbuchungsdatum = static_cast<int>(TLagerortDatum::Umbuchung);

// Serves the questions before the transaction as well as reads inside it: the row is locked just
// when con has a transaction open. On false, bestand and datumText keep their old values.
bool ortLesen(Db::Connection& con, const QString& artikel, const QString& lager, const QString& ort, double& bestand,
              QString& datumText) {
    const std::optional<int> nr = lagerNummer(lager);
    if (!nr) return false;
    const std::optional<TLagerortZeile> zeile = ULagerortLesen(con, artikel, *nr, ort, con.inTransaction());
    if (!zeile) return false;
    bestand = zeile->bestand;
    datumText = UZeilenDatumText(zeile->daten[Umbuchungsdatum]);
    return true;
}

// One location row of the transfer: relative stock, the date rule (the last
// transfer date set when the booking is later, the one before never), and at
// exactly 0 the row freed by the mode ('J'; 'F' as answered).
TLagerortErgebnis ortBuchen(Db::Connection& con, const TWarenumbuchungDaten& d, const QString& lager,
                            const QString& ort, double menge, bool anlegen, const std::optional<bool>& antwort) {
    const std::optional<int> nr = lagerNummer(lager);
    if (!nr) throw Buchungsfehler(QString());
    TLagerortBuchung b;
    b.artikelnummer = d.artikelnummer;
    b.lager = *nr;
    b.lagerort = ort;
    b.menge = menge;
    b.datumsspalte = TLagerortDatum::Umbuchung;
    b.fuehrung = TDatumsfuehrung::OhneVorletztes;
    b.datum = d.datum;
    b.anlegen = anlegen;
    // With a mode other than 'J' and 'F', beiNull keeps the default of TLagerortBuchung.
    if (d.lagerortFreigeben == QLatin1String("J")) b.beiNull = TNullRegel::Freigeben;
    if (d.lagerortFreigeben == QLatin1String("F")) {
        b.beiNull = antwort.value_or(false) ? TNullRegel::Freigeben : TNullRegel::Behalten;
        // An answer exists only if the stock was going to reach 0 when the question was asked, so
        // its presence is passed on as an expectation. Stock 5, transfer 5, answer yes: Freigeben
        // with nullErwartet true. Without an answer the row is kept and nothing is expected.
        b.nullErwartet = antwort.has_value();
    }
    return ULagerortBestandBuchen(con, b);
}

} // namespace

TWarenumbuchungDaten Warenumbuchung_Vorgaben() {
    TWarenumbuchungDaten d;
    d.lagerortFreigeben = LagerortFreigeben;
    Warenumbuchung_NaechsteNummer(d.vorgeschlageneNummer);
    return d;
}

// --- steps ---------------------------------------------------------------------------

bool Warenumbuchung_StammdatenBuchen(Db::Connection& con, const TWarenumbuchungDaten& d, TWarenumbuchungWerte& w) {
    // Needs w.artikel, which the transaction fills when it locks the article row.
    return schritt([&] { UArtikelDatumBuchen(con, w.artikel, TArtikelDatum::LetzteUmb, d.datum); });
}

bool Warenumbuchung_EingangslagerortLesen(Db::Connection& con, const TWarenumbuchungDaten& d, double& bestand,
                                          QString& datumText) {
    return ortLesen(con, d.artikelnummer, d.eingangslager, d.eingangslagerort, bestand, datumText);
}

bool Warenumbuchung_AusgangslagerortLesen(Db::Connection& con, const TWarenumbuchungDaten& d, double& bestand,
                                          QString& datumText) {
    return ortLesen(con, d.artikelnummer, d.ausgangslager, d.ausgangslagerort, bestand, datumText);
}

bool Warenumbuchung_EingangslagerortBuchen(Db::Connection& con, const TWarenumbuchungDaten& d,
                                           TWarenumbuchungWerte& w) {
    // The typed quantity is parsed here and left in w.menge, from where the source step and the
    // journal row take it. This step must therefore run before both. A target row that does not
    // exist yet may be created (anlegen is true).
    return schritt([&] {
        const std::optional<double> menge = UTextAlsZahl(d.menge);
        if (!menge) throw Buchungsfehler(WuTextEingangslagerort);
        w.menge = *menge;
        ortBuchen(con, d, d.eingangslager, d.eingangslagerort, w.menge, true, d.zielFreigeben);
    });
}

bool Warenumbuchung_AusgangslagerortBuchen(Db::Connection& con, const TWarenumbuchungDaten& d,
                                           TWarenumbuchungWerte& w) {
    bool gefunden = false;
    const bool ok = schritt([&] {
        // The same quantity with the sign turned: a transfer of 5 books -5 here. The source row is
        // not created, so a missing one comes back as Fehlt and fails the step although nothing
        // was thrown.
        const TLagerortErgebnis e =
            ortBuchen(con, d, d.ausgangslager, d.ausgangslagerort, -w.menge, false, d.quelleFreigeben);
        gefunden = e.art != TLagerortErgebnis::Art::Fehlt;
    });
    return ok && gefunden;
}

bool Warenumbuchung_WarenbewegungSchreiben(Db::Connection& con, const TWarenumbuchungDaten& d,
                                           TWarenumbuchungWerte& w) {
    return schritt([&] {
        w.datum = UBuchungsdatumText(d.datum);
        // The time is taken once and goes both into the journal row and into w. The slip later
        // finds the row by this text, so the two must be identical.
        w.uhrzeit = UBuchungszeitText(QTime::currentTime());
        TUmbuchung z;
        z.artikelnummer = d.artikelnummer;
        z.datum = d.datum;
        z.uhrzeit = w.uhrzeit;
        z.menge = w.menge;
        // The transaction has already rejected warehouses that are no number before it gets here,
        // so 0 is only a formal fallback.
        z.ausgangslager = lagerNummer(d.ausgangslager).value_or(0);
        z.ausgangslagerort = d.ausgangslagerort;
        z.eingangslager = lagerNummer(d.eingangslager).value_or(0);
        z.eingangslagerort = d.eingangslagerort;
        z.sachbearbeiter = d.sachbearbeiter;
        z.bemerkungen = d.bemerkungen;
        // Empty unless the number was drawn before this step.
        z.auftragsnummer = w.nummer;
        UUmbuchungSchreiben(con, z);
    });
}

void Warenumbuchung_NaechsteNummer(QString& Nummer) {
    // Cleared first, so an empty counter or one that is no number leaves an empty text instead of
    // the caller's old value. A counter of 41 gives "42".
    Nummer.clear();
    const QVariant zaehler = USystemWert(QStringLiteral("WUNUMMER"));
    if (zaehler.isNull()) return;
    bool ok = false;
    const double wert = zaehler.toDouble(&ok);
    if (ok) Nummer = QString::number(std::llround(wert) + 1);
}

QString Warenumbuchung_NummerErhoehen(Db::Connection& con, const TWarenumbuchungDaten& d) {
    return UBuchungsnummerZiehen(con, Zaehler::Warenumbuchung, d.nummer, d.vorgeschlageneNummer);
}

// --- transaction -----------------------------------------------------------------------

TWarenumbuchungErgebnis Warenumbuchung_Transaktion(Db::Connection& con, const TWarenumbuchungDaten& d) {
    TWarenumbuchungWerte w;
    const TBuchungsergebnis e = UBuchungAusfuehren(con, [&] {
        // Each run of the body starts with fresh working values, so nothing from an aborted run
        // can reach the result.
        w = TWarenumbuchungWerte{};
        std::optional<TArtikelZeile> artikel;
        UBuchungsschritt(WuTextStammdaten, [&] { artikel = UArtikelSperren(con, d.artikelnummer); });
        // No row under this article number: the booking ends before a location is locked or
        // written.
        if (!artikel) throw Buchungsfehler(WuTextArtikelnummerwechsel);
        w.artikel = *artikel;
        UBuchungsschritt(WuTextEingangslagerort, [&] {
            const std::optional<int> quelle = lagerNummer(d.ausgangslager), ziel = lagerNummer(d.eingangslager);
            if (!quelle || !ziel) throw Buchungsfehler(WuTextEingangslagerort);
            // Both rows are requested in one call, so the lock order does not depend on which is
            // the source. Two transfers in opposite directions between the same locations then do
            // not wait for each other in a circle.
            ULagerorteSperren(con, d.artikelnummer, {{*ziel, d.eingangslagerort}, {*quelle, d.ausgangslagerort}});
        });
        pruefen(Warenumbuchung_StammdatenBuchen(con, d, w), WuTextStammdaten);
        pruefen(Warenumbuchung_EingangslagerortBuchen(con, d, w), WuTextEingangslagerort);
        pruefen(Warenumbuchung_AusgangslagerortBuchen(con, d, w), WuTextAusgangslagerort);
        // Drawn after both stocks are written and before the journal row, which carries it.
        UBuchungsschritt(WuTextBewegungen, [&] { w.nummer = Warenumbuchung_NummerErhoehen(con, d); });
        pruefen(Warenumbuchung_WarenbewegungSchreiben(con, d, w), WuTextBewegungen);
    });
    TWarenumbuchungErgebnis ergebnis;
    static_cast<TBuchungsergebnis&>(ergebnis) = e;
    // Number, date and time leave the function only for a committed booking; otherwise they stay
    // empty.
    if (e.gebucht()) {
        ergebnis.nummer = w.nummer;
        ergebnis.datum = w.datum;
        ergebnis.uhrzeit = w.uhrzeit;
    }
    return ergebnis;
}

// --- the flow on the stock connection --------------------------------------------------

namespace {

// Mode 'F': asks, before the transaction, whether a location that reaches
// exactly 0 is freed; the transaction checks under lock that it still does.
void nullFragenStellen(Db::Connection& con, TWarenumbuchungDaten& d) {
    // The second round asks on newly read stocks, so answers from the first must not survive.
    d.zielFreigeben.reset();
    d.quelleFreigeben.reset();
    if (d.lagerortFreigeben != QLatin1String("F")) return;
    const std::optional<double> menge = UTextAlsZahl(d.menge);
    if (!menge) return;
    double bestand = 0;
    QString datum;
    // The target can only rise to 0 from a negative stock: -5 plus 5. A missing row gives no
    // question.
    if (Warenumbuchung_EingangslagerortLesen(con, d, bestand, datum) && bestand + *menge == 0)
        d.zielFreigeben = Dlg::askYesNo(WuTextZielNull);
    // The source reaches 0 when the whole stock is moved: 5 minus 5.
    if (Warenumbuchung_AusgangslagerortLesen(con, d, bestand, datum) && bestand - *menge == 0)
        d.quelleFreigeben = Dlg::askYesNo(WuTextQuelleNull);
}

// For work after the booking: a view that fails to refresh must not make a committed transfer look
// failed.
template <class F>
void stillAusfuehren(F&& f) {
    try {
        f();
    } catch (...) {
    }
}

void ansichtenAuffrischen(const TWarenumbuchungDaten& d, bool gebucht) {
    TDataModuleMain* dm = DataModuleMain;
    stillAusfuehren([&] {
        Db::Query* liste = dm->ZQueryMain;
        // The list may be closed, empty or on another article by now; its row is re-read only if
        // it is the booked one.
        if (liste->active() && !liste->isEmpty() &&
            liste->value(QStringLiteral("ARTIKELNUMMER")).toString() == d.artikelnummer)
            liste->refreshRecord();
    });
    for (Db::Dataset* ds :
         {static_cast<Db::Dataset*>(dm->ZTblLagerorte), static_cast<Db::Dataset*>(dm->ZQueryWarenumbuchungen)})
        stillAusfuehren([&] {
            if (!ds->active()) return;
            ds->refresh();
            ds->first();
        });
    // The commit may have raised the counter WUNUMMER, from which the next proposal is read.
    if (gebucht) stillAusfuehren([] { USystemNeuLesen(); });
}

} // namespace

bool Warenumbuchung_Durchfuehren(TWarenumbuchungDaten& d) {
    if (!DataModuleMain) return false;
    Db::Connection& con = *DataModuleMain->ZConMain;
    bool gebucht = false;
    try {
        // A stale answer means the stock changed between question and lock; the first time, the
        // questions are asked again. If the second round is stale too, the loop ends and the
        // result is false.
        for (int runde = 0; runde < 2; ++runde) {
            nullFragenStellen(con, d);
            const TWarenumbuchungErgebnis e = Warenumbuchung_Transaktion(con, d);
            if (e.ausgang == TBuchungsausgang::AntwortVeraltet) continue;
            // Only the lock case is explained here. For the other failures the caller learns just
            // false.
            if (e.ausgang == TBuchungsausgang::Gesperrt) Dlg::showError(e.text);
            if (e.gebucht()) {
                gebucht = true;
                WuDatum = e.datum;
                WuUhrzeit = e.uhrzeit;
            }
            break;
        }
    } catch (...) {
        gebucht = false;
    }
    // Runs after a failure as well, so the views show the stocks as they are now.
    ansichtenAuffrischen(d, gebucht);
    return gebucht;
}
