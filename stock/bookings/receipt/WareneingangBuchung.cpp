/*
 * Books one goods receipt, from the controls of the page to the refreshed views. The page is read
 * into a TWareneingangDaten, questions add their answers to that record, and
 * Wareneingang_Transaktion then works from the record and the database alone. Inside the
 * transaction the steps pass results on through TWareneingangWerte: the parsed quantity feeds the
 * location, the new stock and the drawn number feed the journal, and the journal's time feeds the
 * serial rows. Their order is therefore fixed. An answer that no longer holds under lock sends the
 * flow back for one more round of questions.
 */
#include "WareneingangBuchung.h"

#include "datamodule/DataModuleMain.h"
#include "routines/Einstellungen.h"
#include "routines/Einstellungswerte.h"
#include "routines/Meldungen.h"
#include "routines/UtilityZahlen.h"
#include "db/Query.h"
#include "dialogs/Dialogs.h"
#include "text/GermanFormat.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QTableWidget>
#include <cmath>

// WeLager and WeLagerort are input, read by Wareneingang_SeiteLesen. WeDatum and WeUhrzeit are
// output, set here after a commit only, so a failed receipt leaves the texts of the previous one
// in place.
QString WeLager, WeLagerort, WeDatum, WeUhrzeit;

namespace {

// Lets a step report failure as false instead of an exception. Wareneingang_Transaktion hands that
// result to `pruefen` together with the step's text, so a step must not be called there without
// checking its result.
template <class F>
bool schritt(F&& body) {
    return UBuchungsschrittVersucht(std::forward<F>(body));
}

void pruefen(bool ok, const QString& text) { UBuchungPruefen(ok, text); }

std::optional<int> lagerNummer(const TWareneingangDaten& d) { return ULagerNummer(d.lager); }

// "12.50" becomes "12,50" and reads as 12.5. Text that is still no number gives std::nullopt,
// which fails the step in preisBuchen.
std::optional<double> preisAlsZahl(const QString& text) {
    QString komma;
    UPunktZuKomma(text, komma);
    return UTextAlsZahl(komma);
}

bool mitPreis(const TWareneingangDaten& d) { return d.preisModus == u'J' || d.preisModus == u'M'; }

// The order data of the article after the receipt: the rest stays open, or
// the order is fulfilled and its data cleared.
void bestellungBuchen(const TWareneingangWerte& w, TArtikelBuchung& b) {
    // NULL means nothing is on order, so the order columns are left alone.
    if (w.artikel.bestellmenge.isNull()) return;
    bool ok = false;
    const double bestellt = w.artikel.bestellmenge.toDouble(&ok);
    // With 100 ordered, a receipt of 40 leaves 60 open. A receipt of 100 or 120 gives 0 or -20,
    // and both count as fulfilled. A stored quantity that cannot be read as a number also gives 0
    // and clears the order.
    const double rest = ok ? bestellt - w.menge : 0;
    if (rest > 0) {
        b.setzen.append({TArtikelSpalte::Bestellmenge, rest});
        return;
    }
    // An invalid QVariant writes NULL, which the check at the top of this function later reads as
    // "no order".
    for (TArtikelSpalte s : {TArtikelSpalte::Bestellmenge, TArtikelSpalte::Bestelldatum, TArtikelSpalte::Liefertermin,
                             TArtikelSpalte::Bestellnummer})
        b.setzen.append({s, QVariant()});
}

// The purchase price after the receipt (modes 'J' and 'M'); false when the
// price or the blend cannot be computed.
bool preisBuchen(const TWareneingangDaten& d, TWareneingangWerte& w, TArtikelBuchung& b) {
    const std::optional<double> preis = preisAlsZahl(d.preis);
    if (!preis) return false;
    // Kept apart from `ek` because the journal row records the price of this receipt, not the
    // blended one.
    w.preis = *preis;
    double ek = *preis;
    if (d.preisModus == u'M') {
        // Mode 'M' blends with the stock and price from before this receipt, so this has to run
        // before the stock is written. A missing old price is passed as empty text, which keeps it
        // distinct from a price of 0.
        const QString alterPreis = w.artikel.ekEuro.isNull() ? QString() : German::number(w.artikel.ekEuro.toDouble());
        ek = UMischpreisBerechnen(d.menge, d.preis, German::number(w.artikel.lagerbestand), alterPreis);
        // A negative blend signals that none could be computed; the whole receipt then fails
        // rather than storing it as a price.
        if (ek < 0) return false;
    }
    b.setzen.append({TArtikelSpalte::EkEuro, ek});
    // Without a positive converted amount the second-currency column is not part of the update and
    // keeps its stored value.
    const double zweit = UZweitwaehrungBerechnen(ek);
    if (zweit > 0) b.setzen.append({TArtikelSpalte::Ek2w, zweit});
    return true;
}

int anzahlKomponenten(Db::Connection& con, const QString& artikelnummer) {
    const auto zeile =
        UErsteZeile(con, QStringLiteral("SELECT COUNT(*) FROM Stckliste WHERE FERTIGTEIL_ARTNUMMER = ?"), {artikelnummer});
    return zeile ? zeile->value(0).toInt() : 0;
}

} // namespace

// Copies the global settings into the record once, so a booking keeps the same modes from its
// questions to its last step. The proposal is stored beside the typed number because drawing the
// final number takes both.
TWareneingangDaten Wareneingang_Vorgaben() {
    TWareneingangDaten d;
    d.preisModus = WePreisModus;
    d.lagerortFreigeben = LagerortFreigeben;
    d.serienChargenAktiv = SerienChargenAktiv;
    Wareneingang_NaechsteNummer(d.vorgeschlageneNummer);
    return d;
}

// --- steps ---------------------------------------------------------------------------

bool Wareneingang_StammdatenBuchen(Db::Connection& con, const TWareneingangDaten& d, TWareneingangWerte& w) {
    return schritt([&] {
        const std::optional<double> menge = UTextAlsZahl(d.menge);
        if (!menge) throw Buchungsfehler(WeTextStammdaten);
        // Later steps take the quantity from `w.menge` and do not parse the text again, so this
        // step must run first.
        w.menge = *menge;
        TArtikelBuchung b;
        b.menge = w.menge;
        b.datumsspalte = TArtikelDatum::LetzterWe;
        b.datum = d.datum;
        // The order and price helpers only collect column changes in `b`; the single call at the
        // end writes them together with the stock. A price failure thrown in between leaves the
        // article unwritten.
        bestellungBuchen(w, b);
        if (mitPreis(d) && !preisBuchen(d, w, b)) throw Buchungsfehler(WeTextStammdaten);
        w.neuerBestand = UArtikelBestandBuchen(con, w.artikel, b);
    });
}

bool Wareneingang_LagerortLesen(Db::Connection& con, const TWareneingangDaten& d, double& bestand,
                                QString& datumText) {
    const std::optional<int> lager = lagerNummer(d);
    if (!lager) return false;
    const std::optional<TLagerortZeile> zeile =
        ULagerortLesen(con, d.artikelnummer, *lager, d.lagerort, con.inTransaction());
    if (!zeile) return false;
    bestand = zeile->bestand;
    const QVariant& datum = zeile->daten[0];
    datumText = datum.isNull() ? QString() : UBuchungsdatumText(datum.toDateTime().date());
    return true;
}

bool Wareneingang_LagerortBuchen(Db::Connection& con, const TWareneingangDaten& d, TWareneingangWerte& w) {
    return schritt([&] {
        const std::optional<int> lager = lagerNummer(d);
        // A warehouse text without a usable number stops the receipt here, before the journal
        // step, whose fallback of 0 is thus not reached in Wareneingang_Transaktion.
        if (!lager) throw Buchungsfehler(WeTextLagerorte);
        TLagerortBuchung b;
        b.artikelnummer = d.artikelnummer;
        b.lager = *lager;
        b.lagerort = d.lagerort;
        b.menge = w.menge;
        b.datumsspalte = TLagerortDatum::Eingang;
        b.fuehrung = TDatumsfuehrung::MitVorletztem;
        b.datum = d.datum;
        // Lets the receipt create the location row when the article has none there yet.
        b.anlegen = true;
        // 'J' frees the row, 'F' as answered; 'N' and any other value keep it
        // at 0, so the stock change is written in every case.
        if (d.lagerortFreigeben == QLatin1String("J")) b.beiNull = TNullRegel::Freigeben;
        if (d.lagerortFreigeben == QLatin1String("F")) {
            b.beiNull = d.freigeben.value_or(false) ? TNullRegel::Freigeben : TNullRegel::Behalten;
            // Tells the writer that an answer was given on the assumption of reaching 0. Answering
            // no gives Behalten with true, not being asked gives Behalten with false; only the
            // first depends on the stock still ending at 0.
            b.nullErwartet = d.freigeben.has_value();
        }
        const TLagerortErgebnis e = ULagerortBestandBuchen(con, b);
        w.lagerortbestand = e.neuerBestand;
        w.datumsmodus = e.modus;
        w.gespeichertesDatum =
            e.gespeicherterDatum.isNull() ? QString() : UBuchungsdatumText(e.gespeicherterDatum.toDateTime().date());
    });
}

bool Wareneingang_BewegungSchreiben(Db::Connection& con, const TWareneingangDaten& d, TWareneingangWerte& w) {
    return schritt([&] {
        w.datum = UBuchungsdatumText(d.datum);
        // The time is taken once and kept in `w`, so that the journal row, the serial rows and the
        // result carry the same text.
        w.uhrzeit = UBuchungszeitText(QTime::currentTime());
        TBewegung z;
        z.artikelnummer = d.artikelnummer;
        z.datum = d.datum;
        z.uhrzeit = w.uhrzeit;
        z.menge = w.menge;
        z.paletten = 0;
        z.lager = lagerNummer(d).value_or(0);
        z.lagerort = d.lagerort;
        z.aktGesamtbestand = w.neuerBestand;
        z.sachbearbeiter = d.sachbearbeiter;
        z.bemerkungen = d.bemerkungen;
        z.kundennummer = d.kundennummer;
        // Filled by Wareneingang_NummerErhoehen just before this step; empty when the receipt
        // carries no number.
        z.auftragsnummer = w.nummer;
        // In other price modes the price text is never parsed, so the journal gets 0 whatever was
        // typed.
        z.preis = mitPreis(d) ? w.preis : 0.0;
        z.lieferantennummer = w.artikel.lieferantNr;
        z.lieferantenname1 = w.artikel.lieferantName1;
        UBewegungSchreiben(con, TJournal::Eingang, z);
    });
}

bool Wareneingang_SerienChargenSchreiben(Db::Connection& con, const TWareneingangDaten& d,
                                         const TWareneingangWerte& w) {
    return schritt([&] {
        QList<TSerienCharge> nummern;
        for (const TWareneingangSerie& s : d.serienChargen) {
            // Lines without a number are skipped, but a numbered line with an unreadable quantity
            // fails the whole receipt. The list is built completely before anything is written.
            if (s.nummer.isEmpty()) continue;
            const std::optional<double> menge = UTextAlsZahl(s.menge);
            if (!menge) throw Buchungsfehler(WeTextSerienChargen);
            nummern.append({s.nummer, *menge, s.haltbarkeit});
        }
        TBewegung e;
        e.artikelnummer = d.artikelnummer;
        e.datum = d.datum;
        e.uhrzeit = w.uhrzeit;
        e.lager = lagerNummer(d).value_or(0);
        e.lagerort = d.lagerort;
        e.bemerkungen = d.bemerkungen;
        USeriennummernSchreiben(con, e, nummern);
    });
}

bool Wareneingang_StuecklisteBuchen(Db::Connection& con, const TWareneingangDaten& d, const TWareneingangWerte& w,
                                    int& fehlercode) {
    fehlercode = 0;
    const TStuecklisteAntworten& a = d.stueckliste;
    // No choice has been made, so the receipt may pass only if the article has no components. The
    // count runs inside `schritt`, and a failed query therefore also ends in false instead of
    // passing for "no components".
    if (a.wahl == TStuecklisteAntworten::Wahl::Offen) {
        bool ohneKomponenten = false;
        const bool ok = schritt([&] { ohneKomponenten = anzahlKomponenten(con, d.artikelnummer) == 0; });
        return ok && ohneKomponenten;
    }
    if (a.wahl == TStuecklisteAntworten::Wahl::Ohne) return true;
    TStuecklisteBuchung b;
    b.komponenten = a.komponenten;
    b.ueberbuchen = a.ueberbuchen;
    b.datum = QDate::currentDate();
    b.sachbearbeiter = d.sachbearbeiter;
    b.fertigteilmenge = w.menge;
    // The issue takes the first four of the ten remarks.
    for (int i = 0; i < 4; ++i) b.bemerkungen[i] = d.bemerkungen[i];
    b.kundennummer = d.kundennummer;
    // The suffix ties the component issue to its receipt: receipt "42" gives "42S".
    b.belegnummer = w.nummer + u'S';
    b.lagerortFreigeben = d.lagerortFreigeben;
    return UStuecklisteAusbuchen(con, b, fehlercode);
}

void Wareneingang_NaechsteNummer(QString& nummer) {
    nummer.clear();
    const QVariant zaehler = USystemWert(QStringLiteral("WENUMMER"));
    // An empty or unreadable counter leaves `nummer` empty, meaning no proposal. A counter of 41
    // proposes "42"; nothing is reserved by this, the number is drawn inside the transaction.
    if (zaehler.isNull()) return;
    bool ok = false;
    const double wert = zaehler.toDouble(&ok);
    if (ok) nummer = QString::number(std::llround(wert) + 1);
}

QString Wareneingang_NummerErhoehen(Db::Connection& con, const TWareneingangDaten& d) {
    return UBuchungsnummerZiehen(con, Zaehler::Wareneingang, d.nummer, d.vorgeschlageneNummer);
}

// --- transaction -----------------------------------------------------------------------

TWareneingangErgebnis Wareneingang_Transaktion(Db::Connection& con, const TWareneingangDaten& d) {
    TWareneingangWerte w;
    int fehlercode = 0;
    const TBuchungsergebnis e = UBuchungAusfuehren(con, [&] {
        // Working values and error code are reset inside the body, so if it runs again nothing
        // from an earlier attempt reaches the new one.
        w = TWareneingangWerte{};
        fehlercode = 0;
        std::optional<TArtikelZeile> artikel;
        // The article is locked before any other row, the same order as in UZeilenTransaktion.
        // Keeping that order matters, since bookings that lock in different orders can block each
        // other.
        UBuchungsschritt(WeTextStammdaten, [&] { artikel = UArtikelSperren(con, d.artikelnummer); });
        if (!artikel) throw Buchungsfehler(WeTextArtikelnummerwechsel);
        w.artikel = *artikel;
        pruefen(Wareneingang_StammdatenBuchen(con, d, w), WeTextStammdaten);
        pruefen(Wareneingang_LagerortBuchen(con, d, w), WeTextLagerorte);
        // Drawn after the article and location writes, so the counter is touched late, yet before
        // the journal row and the component issue, which both need it.
        UBuchungsschritt(WeTextBewegungen, [&] { w.nummer = Wareneingang_NummerErhoehen(con, d); });
        pruefen(Wareneingang_BewegungSchreiben(con, d, w), WeTextBewegungen);
        if (d.serienChargenAktiv) pruefen(Wareneingang_SerienChargenSchreiben(con, d, w), WeTextSerienChargen);
        pruefen(Wareneingang_StuecklisteBuchen(con, d, w, fehlercode), WeTextStueckliste2);
    });
    TWareneingangErgebnis ergebnis;
    static_cast<TBuchungsergebnis&>(ergebnis) = e;
    // The code is passed on for a real failure only. After a stale answer the receipt is tried
    // again, and a leftover code would show an error for a round that did not count.
    if (e.ausgang == TBuchungsausgang::Fehler) ergebnis.stuecklisteFehlercode = fehlercode;
    if (e.gebucht()) {
        ergebnis.nummer = w.nummer;
        ergebnis.datum = w.datum;
        ergebnis.uhrzeit = w.uhrzeit;
        ergebnis.neuerBestand = w.neuerBestand;
    }
    return ergebnis;
}

// --- the flow on the stock connection --------------------------------------------------

namespace {

// Mode 'F': asks, before the transaction, whether a location that reaches
// exactly 0 is freed; the transaction checks under lock that it still does.
void nullFrageStellen(Db::Connection& con, TWareneingangDaten& d) {
    // Drops the answer of an earlier round, which was given for a stock that may have changed
    // since.
    d.freigeben.reset();
    if (d.lagerortFreigeben != QLatin1String("F")) return;
    double bestand = 0;
    QString datum;
    const std::optional<double> menge = UTextAlsZahl(d.menge);
    // Asks only when the sum is exactly 0: a stock of -5 and a receipt of 5 asks, a stock of 0 and
    // a receipt of 5 does not. An unreadable quantity or a missing location row leaves the answer
    // unset.
    if (!menge || !Wareneingang_LagerortLesen(con, d, bestand, datum) || bestand + *menge != 0) return;
    d.freigeben = Dlg::askYesNo(WeTextNullFrage);
}

// The bill of materials' questions (first round) or its check again after a
// stale answer; false: the receipt is cancelled.
bool stuecklisteFragen(Db::Connection& con, TWareneingangDaten& d, bool nochmals) {
    // A quantity that is no number is refused by the master-data step.
    return UStuecklisteFragen(con, d.artikelnummer, UTextAlsZahl(d.menge).value_or(0), d.stueckliste, nochmals);
}

template <class F>
void stillAusfuehren(F&& f) {
    // A view that fails to refresh must neither change the reported outcome nor keep the following
    // views from refreshing, so its exception ends here.
    try {
        f();
    } catch (...) {
    }
}

void ansichtenAuffrischen(const TWareneingangDaten& d, bool gebucht) {
    TDataModuleMain* dm = DataModuleMain;
    stillAusfuehren([&] {
        // Only the current record is re-read, and only while it is still the booked article, so
        // the list keeps its position.
        Db::Query* liste = dm->ZQueryMain;
        if (liste->active() && !liste->isEmpty() &&
            liste->value(QStringLiteral("ARTIKELNUMMER")).toString() == d.artikelnummer)
            liste->refreshRecord();
    });
    QList<Db::Dataset*> ansichten{dm->ZTblLagerorte, dm->ZQueryWareneingaenge};
    // Components that were booked out add issue rows, so the issue view is refreshed in that case
    // too.
    if (d.stueckliste.wahl == TStuecklisteAntworten::Wahl::Buchen) ansichten << dm->ZQueryWarenausgaenge;
    for (Db::Dataset* ds : ansichten)
        stillAusfuehren([&] {
            if (!ds->active()) return;
            ds->refresh();
            ds->first();
        });
    if (d.serienChargenAktiv)
        stillAusfuehren([&] {
            if (dm->ZQuerySerienChargen->active()) dm->ZQuerySerienChargen->refresh();
        });
    // Re-reads the settings after a commit, so the next proposal starts from the counter this
    // receipt advanced.
    if (gebucht) stillAusfuehren([] { USystemNeuLesen(); });
}

} // namespace

bool Wareneingang_Durchfuehren(TWareneingangDaten& d, TBuchungsausgang* ausgang) {
    // Set up front so that the exits without a finished transaction, such as a cancelled question
    // or a second stale answer, report Fehler.
    if (ausgang) *ausgang = TBuchungsausgang::Fehler;
    if (!DataModuleMain) return false;
    Db::Connection& con = *DataModuleMain->ZConMain;
    bool gebucht = false;
    try {
        bool weiter = stuecklisteFragen(con, d, false);
        // At most two rounds. The second repeats the component check and asks the zero question
        // afresh; if its answers are stale as well, the loop ends unbooked.
        for (int runde = 0; weiter && runde < 2; ++runde) {
            if (runde > 0 && !stuecklisteFragen(con, d, true)) break;
            nullFrageStellen(con, d);
            const TWareneingangErgebnis e = Wareneingang_Transaktion(con, d);
            if (e.ausgang == TBuchungsausgang::AntwortVeraltet) continue;
            if (ausgang) *ausgang = e.ausgang;
            // Dialogs appear after the transaction has ended, so no lock is held while the user
            // reads them.
            if (e.ausgang == TBuchungsausgang::Gesperrt) Dlg::showError(e.text);
            if (e.stuecklisteFehlercode != 0) Dlg::showError(StuecklisteFehlerText + QString::number(e.stuecklisteFehlercode));
            if (e.gebucht()) {
                gebucht = true;
                WeDatum = e.datum;
                WeUhrzeit = e.uhrzeit;
            }
            break;
        }
    } catch (...) {
        // An exception from a question or a read outside the transaction counts as not booked; the
        // views are still refreshed below.
        gebucht = false;
        if (ausgang) *ausgang = TBuchungsausgang::Fehler;
    }
    ansichtenAuffrischen(d, gebucht);
    return gebucht;
}

TWareneingangDaten Wareneingang_SeiteLesen(const TWareneingangSeite& s) {
    TWareneingangDaten d = Wareneingang_Vorgaben();
    // Without a current record the article number stays empty.
    if (DataModuleMain && DataModuleMain->ZQueryMain->active() && !DataModuleMain->ZQueryMain->isEmpty())
        d.artikelnummer = DataModuleMain->ZQueryMain->value(QStringLiteral("ARTIKELNUMMER")).toString();
    // Controls that are not set read as empty text, so a page may supply only part of them.
    const auto text = [](const auto* feld) { return feld ? feld->text() : QString(); };
    d.menge = text(s.EditWareneingangMenge);
    d.preis = text(s.EditWareneingangPreis);
    d.nummer = text(s.EditWareneingangNummer);
    d.datum = s.DateTimePckWareneingangEingangsdatum ? s.DateTimePckWareneingangEingangsdatum->date()
                                                     : QDate::currentDate();
    d.lager = WeLager;
    d.lagerort = WeLagerort;
    d.sachbearbeiter = s.CmbBoxWareneingangSachbearbeiter ? s.CmbBoxWareneingangSachbearbeiter->currentText() : QString();
    for (int i = 0; i < 10; ++i)
        if (QComboBox* c = s.CmbBoxWareneingangBemerkungen[i]) d.bemerkungen[i] = c->currentText();
    d.kundennummer = s.CmbBoxWareneingangKundennummer ? s.CmbBoxWareneingangKundennummer->currentText() : QString();
    if (QTableWidget* g = s.StringGridWESerienChargen) {
        const auto zelle = [g](int zeile, int spalte) {
            const QTableWidgetItem* it = g->item(zeile, spalte);
            return it ? it->text() : QString();
        };
        for (int zeile = 1; zeile < g->rowCount(); ++zeile)
            if (!zelle(zeile, 0).isEmpty()) d.serienChargen.append({zelle(zeile, 0), zelle(zeile, 1), zelle(zeile, 2)});
    }
    return d;
}

bool Wareneingang_Durchfuehren(const TWareneingangSeite& seite, TBuchungsausgang* ausgang) {
    // The answers are stored in this local record, so each call from the page starts without any.
    TWareneingangDaten d = Wareneingang_SeiteLesen(seite);
    return Wareneingang_Durchfuehren(d, ausgang);
}
