/*
 * Books a goods issue as one transaction and runs the questions around it.
 * Warenausgang_Durchfuehren asks about stock going to or below 0 on values read without lock, then
 * Warenausgang_Transaktion repeats those checks under lock and writes the article total, location,
 * number, movement and serial rows in that order. The steps share one TWarenausgangWerte:
 * quantity, locked article row, new total, number and time are filled by earlier steps and read by
 * later ones, so the order matters. When an answer no longer fits the locked stock, everything
 * rolls back and the flow goes through a second round of questions.
 */
#include "WarenausgangBuchung.h"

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

QString WaLager, WaLagerort;
// Stock of the location as last read for the questions; it stays set after a No, so the caller can
// offer it as the quantity.
double WaLagerortbestand = 0;
// Set only after a commit, to the same texts the movement row carries.
QString WaDatum, WaUhrzeit;

namespace {

// False stands for a plain failure whose own text is dropped; the caller raises the step's text
// through pruefen. Stale answers, lock waits and conflicts pass through as exceptions, because the
// frame has to see them.
template <class F>
bool schritt(F&& body) {
    return UBuchungsschrittVersucht(std::forward<F>(body));
}

void pruefen(bool ok, const QString& text) { UBuchungPruefen(ok, text); }

std::optional<int> lagerNummer(const QString& lager) { return ULagerNummer(lager); }

// Accepts a decimal point as well as a comma; a text that is no number gives 0 instead of failing
// the booking.
double preisAlsZahl(const QString& text) {
    QString komma;
    UPunktZuKomma(text, komma);
    return UTextAlsZahl(komma).value_or(0);
}

// Builds the row for both the journal and the serial history. Time, new total and number come from
// w, so those steps must have run before. Within the transaction the fallback warehouse 0 is not
// reached, since the location step already fails on an unreadable number.
TBewegung bewegung(const TWarenausgangDaten& d, const TWarenausgangWerte& w) {
    TBewegung z;
    z.artikelnummer = d.artikelnummer;
    z.datum = d.datum;
    z.uhrzeit = w.uhrzeit;
    z.menge = w.menge;
    z.paletten = 0;
    z.lager = lagerNummer(d.lager).value_or(0);
    z.lagerort = d.lagerort;
    z.aktGesamtbestand = w.neuerBestand;
    z.sachbearbeiter = d.sachbearbeiter;
    z.bemerkungen = d.bemerkungen;
    z.kundennummer = d.kundennummer;
    z.auftragsnummer = w.nummer;
    z.preis = preisAlsZahl(d.preis);
    return z;
}

} // namespace

TWarenausgangDaten Warenausgang_Vorgaben() {
    TWarenausgangDaten d;
    d.lagerortFreigeben = LagerortFreigeben;
    d.serienChargenAktiv = SerienChargenAktiv;
    // Kept apart from the number the user may type: drawing the number later compares the two to
    // tell an accepted proposal from a typed one.
    Warenausgang_NaechsteNummer(d.vorgeschlageneNummer);
    return d;
}

// --- steps ---------------------------------------------------------------------------

bool Warenausgang_StammdatenBuchen(Db::Connection& con, const TWarenausgangDaten& d, TWarenausgangWerte& w) {
    return schritt([&] {
        const std::optional<double> menge = UTextAlsZahl(d.menge);
        if (!menge) throw Buchungsfehler(WaTextStammdaten);
        // The quantity is parsed once here; the location step and the movement row reuse it, so
        // this step has to come first.
        w.menge = *menge;
        // The total below 0 needs the Yes the input check asked for.
        if (w.artikel.lagerbestand - w.menge < 0 && !d.gesamtUnterNull)
            throw Antwortveraltet(QStringLiteral("Der Bestand des Artikels wurde inzwischen geändert"));
        TArtikelBuchung b;
        // Issues are booked as negative quantities: a total of 10 and an issue of 3 add -3 and
        // return 7 as the new total.
        b.menge = -w.menge;
        b.datumsspalte = TArtikelDatum::LetzterWa;
        b.datum = d.datum;
        w.neuerBestand = UArtikelBestandBuchen(con, w.artikel, b);
    });
}

// Serves the questions only. The booking reads the row again under lock and does not rely on this
// value.
bool Warenausgang_LagerortbestandLesen(Db::Connection& con, const TWarenausgangDaten& d, double& bestand,
                                       QString& datumText) {
    TListenzeile zeile;
    zeile.artikelnummer = d.artikelnummer;
    zeile.lager = d.lager;
    zeile.lagerort = d.lagerort;
    return UZeilenLagerortLesen(con, zeile, TLagerortDatum::Ausgang, bestand, datumText);
}

bool Warenausgang_LagerorteBuchen(Db::Connection& con, const TWarenausgangDaten& d, TWarenausgangWerte& w) {
    return schritt([&] {
        const std::optional<int> lager = lagerNummer(d.lager);
        if (!lager) throw Buchungsfehler(WaTextLagerorte);
        TLagerortBuchung b;
        b.artikelnummer = d.artikelnummer;
        b.lager = *lager;
        b.lagerort = d.lagerort;
        b.menge = -w.menge;
        b.datumsspalte = TLagerortDatum::Ausgang;
        b.fuehrung = TDatumsfuehrung::MitVorletztem;
        b.datum = d.datum;
        // Stock can't be issued from a location the article has no row at: the result is Fehlt,
        // which fails the step below and rolls back the total already lowered.
        b.anlegen = false;
        b.unterNullErlaubt = d.lagerortUnterNull;
        // 'J' frees the row, 'F' as answered; 'N' and any other value keep it
        // at 0, so the stock change is written in every case.
        if (d.lagerortFreigeben == QLatin1String("J")) b.beiNull = TNullRegel::Freigeben;
        if (d.lagerortFreigeben == QLatin1String("F")) {
            b.beiNull = d.freigeben.value_or(false) ? TNullRegel::Freigeben : TNullRegel::Behalten;
            // An answer exists only if the stock was seen to reach exactly 0. Example: stock 5,
            // issue 5, question answered; if a receipt of 2 comes in between, 7 - 5 = 2 is not 0
            // and the booking stops as stale.
            b.nullErwartet = d.freigeben.has_value();
        }
        const TLagerortErgebnis e = ULagerortBestandBuchen(con, b);
        if (e.art == TLagerortErgebnis::Art::Fehlt) throw Buchungsfehler(WaTextLagerorte);
        w.lagerortbestand = e.alterBestand;
        w.datumsmodus = e.modus;
        w.gespeichertesDatum = UZeilenDatumText(e.gespeicherterDatum);
    });
}

bool Warenausgang_WarenbewegungBuchen(Db::Connection& con, const TWarenausgangDaten& d, TWarenausgangWerte& w) {
    return schritt([&] {
        w.datum = UBuchungsdatumText(d.datum);
        // Taken before the row is built, because bewegung copies it; the serial rows then carry
        // the same time.
        w.uhrzeit = UBuchungszeitText(QTime::currentTime());
        UBewegungSchreiben(con, TJournal::Ausgang, bewegung(d, w));
    });
}

bool Warenausgang_SerienChargenBuchen(Db::Connection& con, const TWarenausgangDaten& d,
                                      const TWarenausgangWerte& w) {
    // Leaving the lambda early counts as success for schritt, so a number that can't be taken is
    // reported through this flag. Numbers taken before it are undone by the caller's rollback.
    bool alle = true;
    const bool ok = schritt([&] {
        const TBewegung a = bewegung(d, w);
        for (const TWarenausgangSerie& s : d.serienChargen) {
            if (s.nummer.isEmpty()) continue;
            const std::optional<double> menge = UTextAlsZahl(s.menge);
            if (!menge || *menge <= 0 || !USeriennummerAusbuchen(con, a, {s.nummer, *menge, QString()})) {
                alle = false;
                return;
            }
        }
    });
    return ok && alle;
}

// A counter of 41 proposes "42". An empty or non-numeric counter leaves the text empty, so nothing
// is proposed.
void Warenausgang_NaechsteNummer(QString& Nummer) {
    Nummer.clear();
    const QVariant zaehler = USystemWert(QStringLiteral("WANUMMER"));
    if (zaehler.isNull()) return;
    bool ok = false;
    const double wert = zaehler.toDouble(&ok);
    if (ok) Nummer = QString::number(std::llround(wert) + 1);
}

QString Warenausgang_NummerErhoehen(Db::Connection& con, const TWarenausgangDaten& d) {
    return UBuchungsnummerZiehen(con, Zaehler::Warenausgang, d.nummer, d.vorgeschlageneNummer);
}

// --- transaction -----------------------------------------------------------------------

TWarenausgangErgebnis Warenausgang_Transaktion(Db::Connection& con, const TWarenausgangDaten& d) {
    TWarenausgangWerte w;
    const TBuchungsergebnis e = UBuchungAusfuehren(con, [&] {
        // The steps may run again after a conflict; values left from the aborted run must not leak
        // into the next one.
        w = TWarenausgangWerte{};
        std::optional<TArtikelZeile> artikel;
        // The article row is locked before any location row, and the total is checked and written
        // from this locked row.
        UBuchungsschritt(WaTextStammdaten, [&] { artikel = UArtikelSperren(con, d.artikelnummer); });
        if (!artikel) throw Buchungsfehler(WaTextArtikelnummerwechsel);
        w.artikel = *artikel;
        pruefen(Warenausgang_StammdatenBuchen(con, d, w), WaTextStammdaten);
        pruefen(Warenausgang_LagerorteBuchen(con, d, w), WaTextLagerorte);
        // Drawn after the stock steps and right before the rows that carry it, which keeps the
        // counter locked only briefly.
        UBuchungsschritt(WaTextBewegungen, [&] { w.nummer = Warenausgang_NummerErhoehen(con, d); });
        pruefen(Warenausgang_WarenbewegungBuchen(con, d, w), WaTextBewegungen);
        if (d.serienChargenAktiv) pruefen(Warenausgang_SerienChargenBuchen(con, d, w), WaTextSerienChargen);
    });
    TWarenausgangErgebnis ergebnis;
    static_cast<TBuchungsergebnis&>(ergebnis) = e;
    if (e.gebucht()) {
        // The values are handed out only after a commit; a rolled-back run leaves them empty, as
        // its number was given back.
        ergebnis.nummer = w.nummer;
        ergebnis.datum = w.datum;
        ergebnis.uhrzeit = w.uhrzeit;
        ergebnis.neuerBestand = w.neuerBestand;
    }
    return ergebnis;
}

// --- the flow on the stock connection --------------------------------------------------

namespace {

enum class TFragen { Weiter,
                     BestandZuKlein,
                     Abgebrochen };

// The location's questions, on the row read without lock: below 0 (No:
// the stock just read is offered instead), exactly 0 in mode 'F'. Only
// what has not been agreed to yet is asked.
TFragen lagerortFragen(Db::Connection& con, TWarenausgangDaten& d) {
    // An answer from the first round belonged to the old stock and must not count for the new one.
    d.freigeben.reset();
    // Nothing left to ask: below 0 agreed to, and no question at 0.
    if (d.lagerortUnterNull && d.lagerortFreigeben != QLatin1String("F")) return TFragen::Weiter;
    double bestand = 0;
    QString datum;
    const std::optional<double> menge = UTextAlsZahl(d.menge);
    // Without a readable quantity or a row there is nothing to ask; the transaction fails on it
    // with its own text.
    if (!menge || !Warenausgang_LagerortbestandLesen(con, d, bestand, datum)) return TFragen::Weiter;
    WaLagerortbestand = bestand;
    const double neu = bestand - *menge;
    if (neu < 0 && !d.lagerortUnterNull) {
        if (!Dlg::askYesNo(WaTextUnterNull)) return TFragen::BestandZuKlein;
        // Remembered in d, so a second round does not ask again and the locked check lets the
        // booking pass.
        d.lagerortUnterNull = true;
    }
    if (neu == 0 && d.lagerortFreigeben == QLatin1String("F")) d.freigeben = Dlg::askYesNo(WaTextNullFrage);
    return TFragen::Weiter;
}

// Before the second attempt: the total question again when the total now
// goes below 0 without a Yes.
TFragen gesamtFrage(Db::Connection& con, TWarenausgangDaten& d) {
    if (d.gesamtUnterNull) return TFragen::Weiter;
    const auto zeile =
        UErsteZeile(con, QStringLiteral("SELECT LAGERBESTAND FROM Stammdaten WHERE ARTIKELNUMMER = ?"), {d.artikelnummer});
    const std::optional<double> menge = UTextAlsZahl(d.menge);
    // A total of 4 and an issue of 5 give -1 and ask; 5 and 5 give 0 and do not.
    if (!zeile || !menge || zeile->at(0).toDouble() - *menge >= 0) return TFragen::Weiter;
    if (!Dlg::askYesNo(WaTextGesamtUnterNull)) return TFragen::Abgebrochen;
    d.gesamtUnterNull = true;
    return TFragen::Weiter;
}

// Refreshing views comes after the booking is decided, so an error there must not change its
// result or stop the other refreshes.
template <class F>
void stillAusfuehren(F&& f) {
    try {
        f();
    } catch (...) {
    }
}

void ansichtenAuffrischen(const TWarenausgangDaten& d, bool gebucht) {
    TDataModuleMain* dm = DataModuleMain;
    stillAusfuehren([&] {
        Db::Query* liste = dm->ZQueryMain;
        if (liste->active() && !liste->isEmpty() &&
            liste->value(QStringLiteral("ARTIKELNUMMER")).toString() == d.artikelnummer)
            liste->refreshRecord();
    });
    for (Db::Dataset* ds :
         {static_cast<Db::Dataset*>(dm->ZTblLagerorte), static_cast<Db::Dataset*>(dm->ZQueryWarenausgaenge)})
        stillAusfuehren([&] {
            if (!ds->active()) return;
            ds->refresh();
            ds->first();
        });
    if (d.serienChargenAktiv)
        stillAusfuehren([&] {
            if (!dm->ZQuerySerienChargen->active()) return;
            dm->ZQuerySerienChargen->refresh();
            dm->ZQuerySerienChargen->first();
        });
    // Only a commit can have moved the stored counter.
    if (gebucht) stillAusfuehren([] { USystemNeuLesen(); });
}

// One attempt after the questions: true when it is over (booked or failed),
// false when an answer became stale.
bool versuchen(Db::Connection& con, const TWarenausgangDaten& d, bool& gebucht) {
    const TWarenausgangErgebnis e = Warenausgang_Transaktion(con, d);
    if (e.ausgang == TBuchungsausgang::AntwortVeraltet) return false;
    if (e.ausgang == TBuchungsausgang::Gesperrt) Dlg::showError(e.text);
    if (e.gebucht()) {
        gebucht = true;
        WaDatum = e.datum;
        WaUhrzeit = e.uhrzeit;
    }
    return true;
}

} // namespace

// Yes answers are written back into d. BestandZuKlein becomes true only when the user refuses to
// take the location below 0; nothing has been booked then.
bool Warenausgang_Durchfuehren(TWarenausgangDaten& d, bool& BestandZuKlein) {
    BestandZuKlein = false;
    if (!DataModuleMain) return false;
    Db::Connection& con = *DataModuleMain->ZConMain;
    bool gebucht = false;
    try {
        // Two rounds at most: the second runs only if the first ended with a stale answer. The
        // total question is skipped in the first, as the input check has already asked it.
        for (int runde = 0; runde < 2; ++runde) {
            if (runde > 0 && gesamtFrage(con, d) == TFragen::Abgebrochen) break;
            if (lagerortFragen(con, d) == TFragen::BestandZuKlein) {
                BestandZuKlein = true;
                break;
            }
            if (versuchen(con, d, gebucht)) break;
        }
    } catch (...) {
        gebucht = false;
    }
    // Also runs after a failed or cancelled booking, since other workstations may have changed the
    // stock shown.
    if (!BestandZuKlein) ansichtenAuffrischen(d, gebucht);
    return gebucht;
}
