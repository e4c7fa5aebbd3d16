/*
 * Takes the goods issue of one list row from input check to committed booking. The check stops at
 * the first fault. The booking gathers row and settings into one record, asks about a negative
 * location and then runs the steps in one transaction. The steps share a TWarenausgangZeilenwerte:
 * the article step puts in the quantity and the new total, the movement step the date and time,
 * and later steps read them, so their order is fixed.
 */
#include "WarenausgangZeile.h"

#include "WarenausgangBuchung.h"
#include "WarenausgangSeite.h"

#include "datamodule/DataModuleMain.h"
#include "routines/Einstellungswerte.h"
#include "routines/UtilityZahlen.h"
#include "dialogs/Dialogs.h"
#include "text/GermanFormat.h"

namespace {

// Falls back to the number typed in the row while w.artikel is still empty, so a failure before
// the article was read can name it too.
QString fehlertext(const TWarenausgangZeile& d, const TWarenausgangZeilenwerte& w, int nummer) {
    const QString artikel = w.artikel.artikelnummer.isEmpty() ? d.zeile.artikelnummer : w.artikel.artikelnummer;
    return UZeilenFehlertext(artikel, d.zeile.lager, d.zeile.lagerort, nummer);
}

// Serves both the movement and the serial number step. It needs w.menge, w.neuerBestand and
// w.uhrzeit filled by the earlier steps. The fallback 0 for the warehouse does not come up in the
// transaction, because the location step refuses an unreadable number first.
TBewegung bewegung(const TWarenausgangZeile& d, const TWarenausgangZeilenwerte& w) {
    TBewegung z;
    z.artikelnummer = w.artikel.artikelnummer;
    z.datum = German::toDate(d.zeile.datum);
    z.uhrzeit = w.uhrzeit;
    z.menge = w.menge;
    z.lager = ULagerNummer(d.zeile.lager).value_or(0);
    z.lagerort = d.zeile.lagerort;
    z.aktGesamtbestand = w.neuerBestand;
    z.sachbearbeiter = UZeilenSachbearbeiter(d.zeile, d.vorgaben);
    z.bemerkungen = UZeilenBemerkungen(d.zeile, d.vorgaben);
    z.bemerkungenAnzahl = 4;
    z.kundennummer = UZeilenKunde(d.zeile, d.kundennummer);
    z.auftragsnummer = d.zeile.eauNummer;
    z.preis = UZeilenZahl(d.zeile.preis);
    return z;
}

} // namespace

// --- check -------------------------------------------------------------------------------

bool Warenausgang_ZeilePruefen(const TListenzeile& z, const TZeilenpruefung& p) {
    // A row that fails the check leaves both empty; the booking sets them again from its own row.
    WaLager.clear();
    WaLagerort.clear();
    const auto fehler = [&p](int nummer, const char* spalte) {
        return UZeilenfehler(p, UZeilenMeldung(nummer), QString::fromLatin1(spalte));
    };
    if (!German::toDate(z.datum).isValid()) return UZeilenfehler(p, UZeilenMeldung(616), QStringLiteral("DATUM"), true);
    const std::optional<int> lager = ULagerNummer(z.lager);
    if (!lager) return fehler(618, "LAGER");
    if (z.lagerort.isEmpty()) return fehler(619, "LAGERORT");
    const std::optional<double> menge = UTextAlsZahl(z.menge);
    // Zero or a negative number gives 620, text that is no number 621. Past these two lines menge
    // holds a value, which the serial number test relies on when it dereferences it.
    if (menge && *menge <= 0) return fehler(620, "MENGE");
    if (!menge) return fehler(621, "MENGE");
    if (!p.abfragen.artikelVorhanden(z.artikelnummer)) return fehler(622, "ARTIKELNUMMER");
    // An empty optional means there is no such location (623); a value is its lock flag (625). The
    // lookup of the article's own row below works the same way with 624 and 626.
    const std::optional<QString> ort = p.abfragen.lager(*lager, z.lagerort);
    if (!ort) return fehler(623, "LAGERORT");
    if (ort->toUpper() == QLatin1String("J")) return fehler(625, "LAGERORT");
    const std::optional<QString> artikelort = p.abfragen.lagerort(z.artikelnummer, *lager, z.lagerort);
    if (!artikelort) return fehler(624, "LAGERORT");
    if (artikelort->toUpper() == QLatin1String("J")) return fehler(626, "LAGERORT");
    if (p.serienChargenAktiv && !z.serienchargennummer.isEmpty()) {
        double gespeichert = 0;
        if (Warenausgang_SerienChargenmengeLesenVar4(z.artikelnummer, z.serienchargennummer, gespeichert))
            return UZeilenfehler(p, z.serienchargennummer + UZeilenMeldung(640), QStringLiteral("SERIENCHARGENNUMMER"));
        // With 3 stored and 5 asked, 639 is shown with the 3 appended; an equal quantity passes.
        if (gespeichert < *menge)
            return UZeilenfehler(p, UZeilenMeldung(639) + German::number(gespeichert), QStringLiteral("MENGE"));
    }
    return true;
}

// --- steps ---------------------------------------------------------------------------------

TWarenausgangZeile Warenausgang_ZeileDaten(const TListenzeile& zeile, const TZeilenvorgaben& vorgaben,
                                           const QString& Vorgabekundennummer) {
    TWarenausgangZeile d;
    d.zeile = zeile;
    d.vorgaben = vorgaben;
    d.kundennummer = Vorgabekundennummer;
    // The two settings are copied once, so a repeated round books under the same ones as the
    // first.
    d.lagerortFreigeben = LagerortFreigeben;
    d.serienChargenAktiv = SerienChargenAktiv;
    return d;
}

bool Warenausgang_ZeileStammdatenBuchen(Db::Connection& con, const TWarenausgangZeile& d, TWarenausgangZeilenwerte& w) {
    const bool ok = UBuchungsschrittVersucht([&] {
        // Must run before the other steps, which take the quantity from w.menge. It stays positive
        // there; only the stock change is negated, so an issue of 5 is passed on as -5.
        w.menge = UZeilenZahl(d.zeile.menge);
        TArtikelBuchung b;
        b.menge = -w.menge;
        b.datumsspalte = TArtikelDatum::LetzterWa;
        b.datum = German::toDate(d.zeile.datum);
        // The pallets follow the article's own unit (the engine reads it from the locked row).
        w.neuerBestand = UArtikelBestandBuchen(con, w.artikel, b);
    });
    if (!ok) w.meldung = fehlertext(d, w, 609);
    return ok;
}

bool Warenausgang_ZeileLagerortbestandLesen(Db::Connection& con, const TWarenausgangZeile& d, double& bestand,
                                            QString& datumText) {
    return UZeilenLagerortLesen(con, d.zeile, TLagerortDatum::Ausgang, bestand, datumText);
}

// Fails in two ways: a location row that is not there sets text 607, while a failed attempt leaves
// w.meldung as it was and the transaction supplies WaTextLagerorte.
bool Warenausgang_ZeileLagerorteBuchen(Db::Connection& con, const TWarenausgangZeile& d, TWarenausgangZeilenwerte& w) {
    bool fehlt = false;
    const bool ok = UBuchungsschrittVersucht([&] {
        const std::optional<int> lager = ULagerNummer(d.zeile.lager);
        if (!lager) throw Buchungsfehler(WaTextLagerorte);
        TLagerortBuchung b;
        b.artikelnummer = w.artikel.artikelnummer;
        b.lager = *lager;
        b.lagerort = d.zeile.lagerort;
        b.menge = -w.menge;
        b.datumsspalte = TLagerortDatum::Ausgang;
        b.fuehrung = TDatumsfuehrung::MitVorletztem;
        b.datum = German::toDate(d.zeile.datum);
        // Without a row at the location there is nothing to take from, so none is created and the
        // result is Fehlt.
        b.anlegen = false;
        b.unterNullErlaubt = d.unterNullErlaubt;
        // Just the exact value "N" keeps an emptied location; other values, an empty one included,
        // free it.
        b.beiNull = d.lagerortFreigeben == QLatin1String("N") ? TNullRegel::Behalten : TNullRegel::Freigeben;
        fehlt = ULagerortBestandBuchen(con, b).art == TLagerortErgebnis::Art::Fehlt;
    });
    if (ok && fehlt) w.meldung = fehlertext(d, w, 607);
    return ok && !fehlt;
}

bool Warenausgang_ZeileWarenbewegungBuchen(Db::Connection& con, const TWarenausgangZeile& d,
                                           TWarenausgangZeilenwerte& w) {
    const bool ok = UBuchungsschrittVersucht([&] {
        // The date is the row's, the time that of the booking. Both must be set before bewegung
        // reads the time.
        w.datum = UBuchungsdatumText(German::toDate(d.zeile.datum));
        w.uhrzeit = UBuchungszeitText(QTime::currentTime());
        UBewegungSchreiben(con, TJournal::Ausgang, bewegung(d, w));
    });
    if (!ok) w.meldung = fehlertext(d, w, 608);
    return ok;
}

bool Warenausgang_ZeileSerienChargenBuchen(Db::Connection& con, const TWarenausgangZeile& d,
                                           const TWarenausgangZeilenwerte& w) {
    // A row without a serial number has nothing to book here and counts as success. Otherwise the
    // step also fails when the attempt ran through but the number was not taken.
    if (d.zeile.serienchargennummer.isEmpty()) return true;
    bool genommen = false;
    const bool ok = UBuchungsschrittVersucht([&] {
        genommen = USeriennummerAusbuchen(con, bewegung(d, w), {d.zeile.serienchargennummer, w.menge, QString()});
    });
    return ok && genommen;
}

// --- transaction and flow --------------------------------------------------------------------

TZeilenErgebnis Warenausgang_ZeileTransaktion(Db::Connection& con, const TWarenausgangZeile& d) {
    return UZeilenTransaktion<TWarenausgangZeilenwerte>(con, d, WaTextStammdaten, 609, [&](TWarenausgangZeilenwerte& w) {
        UBuchungPruefen(Warenausgang_ZeileStammdatenBuchen(con, d, w), WaTextStammdaten);
        UBuchungPruefen(Warenausgang_ZeileLagerorteBuchen(con, d, w), WaTextLagerorte);
        UBuchungPruefen(Warenausgang_ZeileWarenbewegungBuchen(con, d, w), WaTextBewegungen);
        // With serial numbers switched off, a number in the row is ignored, as it is in the check.
        if (d.serienChargenAktiv) UBuchungPruefen(Warenausgang_ZeileSerienChargenBuchen(con, d, w), WaTextSerienChargen);
    });
}

bool Warenausgang_ZeileFragen(Db::Connection& con, TWarenausgangZeile& d, const TZeilenartikel& artikel) {
    if (d.unterNullErlaubt) return true;
    double bestand = 0;
    QString datum;
    if (!Warenausgang_ZeileLagerortbestandLesen(con, d, bestand, datum)) return true; // the booking tells 607
    WaLagerortbestand = bestand;
    // Reaching exactly 0 needs no answer: stock 5 less 5 goes on, stock 5 less 8 gives -3 and
    // asks.
    if (bestand - UZeilenZahl(d.zeile.menge) >= 0) return true;
    if (!Dlg::askYesNo(UZeilenUnterNullFrage(artikel.artikelnummer, artikel.bezeichnung1, artikel.bezeichnung2,
                                             d.zeile.lager, d.zeile.lagerort)))
        return false;
    // Kept in d, so the location step may go below 0 and a further round does not ask again.
    d.unterNullErlaubt = true;
    return true;
}

bool Warenausgang_ZeileDurchfuehren(const TListenzeile& zeile, const TZeilenvorgaben& vorgaben,
                                    const QString& Vorgabekundennummer, bool& BestandZuKlein) {
    BestandZuKlein = false;
    Db::Connection& con = *DataModuleMain->ZConMain;
    const std::optional<TZeilenartikel> artikel = UZeilenartikelLesen(con, zeile.artikelnummer);
    if (!artikel) {
        Dlg::showError(UZeilenMeldung(605));
        return false;
    }
    WaLager = zeile.lager;
    WaLagerort = zeile.lagerort;
    TWarenausgangZeile d = Warenausgang_ZeileDaten(zeile, vorgaben, Vorgabekundennummer);
    // The stock can change between question and lock. Say 10 are read and 8 wanted, so nothing is
    // asked; another booking takes 5, the locked row would fall to -3 and the answer is outdated.
    // The second round reads 5 and asks.
    for (int runde = 0; runde < 2; ++runde) {
        if (!Warenausgang_ZeileFragen(con, d, *artikel)) {
            BestandZuKlein = true;
            return false;
        }
        const TZeilenErgebnis e = Warenausgang_ZeileTransaktion(con, d);
        if (e.ausgang == TBuchungsausgang::AntwortVeraltet) continue;
        UZeilenergebnisZeigen(e);
        if (!e.gebucht()) return false;
        // Set after the commit alone, so a failed booking leaves the values of the previous one.
        WaDatum = e.datum;
        WaUhrzeit = e.uhrzeit;
        return true;
    }
    // Reached when both rounds ended with an outdated answer; no message is shown here and
    // BestandZuKlein stays false.
    return false;
}
