/*
 * Books one goods receipt that comes as a row of a list instead of from the page.
 * Wareneingang_ZeilePruefen validates a row, and Wareneingang_ZeileBuchen books one, without
 * calling that check itself. The booking takes a snapshot of row and settings (TWareneingangZeile)
 * and runs master data, location, movement and, if switched on, serial number on one connection.
 * The steps pass results along in a shared TWareneingangZeilenwerte, so their order must be kept:
 * later ones need the quantity, the new stock and the time set by earlier ones.
 */
#include "WareneingangZeile.h"

#include "WareneingangBuchung.h"

#include "bookings/serials/SerienChargen.h"
#include "datamodule/DataModuleMain.h"
#include "routines/Einstellungswerte.h"
#include "routines/UtilityZahlen.h"
#include "dialogs/Dialogs.h"
#include "text/GermanFormat.h"

namespace {

// Looks at the mode stored with the row and not at the global WePreisModus, so one row keeps one
// mode through all its steps.
bool mitPreis(const TWareneingangZeile& d) { return d.preisModus == u'J' || d.preisModus == u'M'; }

QString fehlertext(const TWareneingangZeile& d, const TWareneingangZeilenwerte& w, int nummer) {
    // The article record is still empty if the failure came before it was read; the number from
    // the row then has to do.
    const QString artikel = w.artikel.artikelnummer.isEmpty() ? d.zeile.artikelnummer : w.artikel.artikelnummer;
    return UZeilenFehlertext(artikel, d.zeile.lager, d.zeile.lagerort, nummer);
}

// The open order after the receipt; an open quantity of 0 or less stays.
void bestellungBuchen(const TWareneingangZeilenwerte& w, TArtikelBuchung& b) {
    bool zahl = false;
    const double bestellt = w.artikel.bestellmenge.isNull() ? 0 : w.artikel.bestellmenge.toDouble(&zahl);
    // A NULL order quantity leaves zahl false and ends here as well, so an article without an open
    // order keeps its order fields.
    if (!zahl || bestellt <= 0) return;
    // With 100 on order, a receipt of 40 leaves 60 and the order data stay. A receipt of 100 or
    // 120 gives 0 or -20, and quantity, order date, delivery date and order number are set to
    // NULL; an excess is not kept as a negative order.
    const double rest = bestellt - w.menge;
    if (rest > 0) {
        b.setzen.append({TArtikelSpalte::Bestellmenge, rest});
        return;
    }
    for (TArtikelSpalte s : {TArtikelSpalte::Bestellmenge, TArtikelSpalte::Bestelldatum, TArtikelSpalte::Liefertermin,
                             TArtikelSpalte::Bestellnummer})
        b.setzen.append({s, QVariant()});
}

// The purchase price (modes 'J' and 'M'): the row's price, or blended with
// the stock as locked.
void preisBuchen(const TWareneingangZeile& d, const TWareneingangZeilenwerte& w, TArtikelBuchung& b) {
    const double preis = UZeilenZahl(d.zeile.preis);
    double ek = preis;
    if (d.preisModus == u'M') {
        // A NULL price goes in as an empty text, so that "no price yet" stays distinct from a
        // price of 0.
        const QString alterPreis = w.artikel.ekEuro.isNull() ? QString() : German::number(w.artikel.ekEuro.toDouble());
        ek = UMischpreisBerechnen(German::number(w.menge), German::number(preis), German::number(w.artikel.lagerbestand),
                                  alterPreis);
        // A negative result marks a blend that could not be computed. The exception leaves the
        // master data step before anything is written.
        if (ek < 0) throw Buchungsfehler(WeTextStammdaten);
    }
    b.setzen.append({TArtikelSpalte::EkEuro, ek});
    const double zweit = UZweitwaehrungBerechnen(ek);
    // Without a positive amount the second currency price is not part of the update, so the stored
    // one stays.
    if (zweit > 0) b.setzen.append({TArtikelSpalte::Ek2w, zweit});
}

// Builds the record used for both the movement and the serial number. It reads the time and the
// new stock from w, so it may be called only after those are set. Sharing the time matters,
// because the serial numbers of a receipt are later looked up by article, date and time.
TBewegung bewegung(const TWareneingangZeile& d, const TWareneingangZeilenwerte& w) {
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
    // Modes without a price write NULL, not 0, so such a movement does not look like a free
    // delivery.
    z.preis = mitPreis(d) ? QVariant(UZeilenZahl(d.zeile.preis)) : QVariant();
    z.lieferantennummer = w.artikel.lieferantNr;
    z.lieferantenname1 = w.artikel.lieferantName1;
    return z;
}

} // namespace

// --- check -------------------------------------------------------------------------------

bool Wareneingang_ZeilePruefen(const TListenzeile& z, const TZeilenpruefung& p) {
    // True means the row passed, the reverse of Wareneingang_EingabePruefen. The first fault ends
    // the check, and plain format tests come before those that query articles and locations. The
    // location globals are only emptied here; Wareneingang_ZeileBuchen sets them.
    WeLager.clear();
    WeLagerort.clear();
    const auto fehler = [&p](int nummer, const char* spalte) {
        return UZeilenfehler(p, UZeilenMeldung(nummer), QString::fromLatin1(spalte));
    };
    if (!German::toDate(z.datum).isValid()) return UZeilenfehler(p, UZeilenMeldung(617), QStringLiteral("DATUM"), true);
    const std::optional<int> lager = ULagerNummer(z.lager);
    if (!lager) return fehler(618, "LAGER");
    if (z.lagerort.isEmpty()) return fehler(619, "LAGERORT");
    const std::optional<double> menge = UTextAlsZahl(z.menge);
    if (!menge) return fehler(621, "MENGE");
    if (*menge <= 0) return fehler(620, "MENGE");
    if (!p.abfragen.artikelVorhanden(z.artikelnummer)) return fehler(622, "ARTIKELNUMMER");
    // No value means the location does not exist, otherwise the value is its lock flag, and "J" or
    // "j" refuses the row.
    const std::optional<QString> gesperrt = p.abfragen.lager(*lager, z.lagerort);
    if (!gesperrt) return fehler(623, "LAGERORT");
    if (gesperrt->toUpper() == QLatin1String("J")) return fehler(625, "LAGERORT");
    if (p.serienChargenAktiv && !z.serienchargennummer.isEmpty()) {
        if (Wareneingang_SerienChargeBekannt(z.artikelnummer, z.serienchargennummer))
            return UZeilenfehler(p,
                                 QStringLiteral("Die Serien-/Chargennummer ") + z.serienchargennummer +
                                     QStringLiteral(" ist schon vorhanden - bitte ändern Sie diese Nummer in der Tabelle"),
                                 QStringLiteral("SERIENCHARGENNUMMER"));
        // An empty shelf life is allowed; only a filled one has to be a date. It is looked at only
        // for a row that has a serial number.
        if (!z.haltbarkeitsdatum.isEmpty() && !German::toDate(z.haltbarkeitsdatum).isValid())
            return fehler(641, "HALTBARKEITSDATUM");
    }
    return true;
}

// --- steps ---------------------------------------------------------------------------------

TWareneingangZeile Wareneingang_ZeileDaten(const TListenzeile& zeile, const TZeilenvorgaben& vorgaben,
                                           const QString& kundennummer) {
    TWareneingangZeile d;
    d.zeile = zeile;
    d.vorgaben = vorgaben;
    d.kundennummer = kundennummer;
    // The settings are copied from the globals at this point, so the steps work from d and a later
    // change of a setting does not reach a booking already under way.
    d.preisModus = WePreisModus;
    d.lagerortFreigeben = LagerortFreigeben;
    d.serienChargenAktiv = SerienChargenAktiv;
    return d;
}

bool Wareneingang_ZeileStammdatenBuchen(Db::Connection& con, const TWareneingangZeile& d, TWareneingangZeilenwerte& w) {
    const bool ok = UBuchungsschrittVersucht([&] {
        // Stored in w first, because the open order, the blended price and the later steps take
        // the quantity from there.
        w.menge = UZeilenZahl(d.zeile.menge);
        TArtikelBuchung b;
        b.menge = w.menge;
        b.datumsspalte = TArtikelDatum::LetzterWe;
        b.datum = German::toDate(d.zeile.datum);
        bestellungBuchen(w, b);
        if (mitPreis(d)) preisBuchen(d, w, b);
        // Comes last, when b holds all changes: the price blend above needs the stock from before
        // this receipt, and the result is the stock that the movement records.
        w.neuerBestand = UArtikelBestandBuchen(con, w.artikel, b);
    });
    if (!ok) w.meldung = fehlertext(d, w, 611);
    return ok;
}

bool Wareneingang_ZeileLagerortLesen(Db::Connection& con, const TWareneingangZeile& d, double& bestand,
                                     QString& datumText) {
    return UZeilenLagerortLesen(con, d.zeile, TLagerortDatum::Eingang, bestand, datumText);
}

bool Wareneingang_ZeileLagerortBuchen(Db::Connection& con, const TWareneingangZeile& d, TWareneingangZeilenwerte& w) {
    return UBuchungsschrittVersucht([&] {
        const std::optional<int> lager = ULagerNummer(d.zeile.lager);
        // The row is not assumed to have been checked: a warehouse without a valid number fails
        // the step instead of being booked under some other number.
        if (!lager) throw Buchungsfehler(WeTextLagerorte);
        TLagerortBuchung b;
        b.artikelnummer = w.artikel.artikelnummer;
        b.lager = *lager;
        b.lagerort = d.zeile.lagerort;
        b.menge = w.menge;
        b.datumsspalte = TLagerortDatum::Eingang;
        b.fuehrung = TDatumsfuehrung::MitVorletztem;
        b.datum = German::toDate(d.zeile.datum);
        b.anlegen = true;
        // No question: a row that reaches 0 is freed unless the setting keeps it.
        b.beiNull = d.lagerortFreigeben == QLatin1String("N") ? TNullRegel::Behalten : TNullRegel::Freigeben;
        ULagerortBestandBuchen(con, b);
    });
}

bool Wareneingang_ZeileBewegungSchreiben(Db::Connection& con, const TWareneingangZeile& d,
                                         TWareneingangZeilenwerte& w) {
    const bool ok = UBuchungsschrittVersucht([&] {
        w.datum = UBuchungsdatumText(German::toDate(d.zeile.datum));
        // The date is the one given in the row, but the time is that of the booking. Both are set
        // before bewegung() is called, as it copies the time.
        w.uhrzeit = UBuchungszeitText(QTime::currentTime());
        UBewegungSchreiben(con, TJournal::Eingang, bewegung(d, w));
    });
    if (!ok) w.meldung = fehlertext(d, w, 610);
    return ok;
}

bool Wareneingang_ZeileSerienChargeSchreiben(Db::Connection& con, const TWareneingangZeile& d,
                                             const TWareneingangZeilenwerte& w) {
    // A row without a serial number has nothing to write, which counts as success; false would
    // make the whole receipt fail.
    if (d.zeile.serienchargennummer.isEmpty()) return true;
    return UBuchungsschrittVersucht([&] {
        // The full quantity of the row goes under its single serial number.
        USeriennummernSchreiben(con, bewegung(d, w), {{d.zeile.serienchargennummer, w.menge, d.zeile.haltbarkeitsdatum}});
    });
}

// --- transaction and flow --------------------------------------------------------------------

TZeilenErgebnis Wareneingang_ZeileTransaktion(Db::Connection& con, const TWareneingangZeile& d) {
    // The order is binding: the master data step supplies quantity and new stock, and the movement
    // step supplies the time that the serial number also carries. Each result goes through
    // UBuchungPruefen with the text for its area.
    return UZeilenTransaktion<TWareneingangZeilenwerte>(con, d, WeTextStammdaten, 611, [&](TWareneingangZeilenwerte& w) {
        UBuchungPruefen(Wareneingang_ZeileStammdatenBuchen(con, d, w), WeTextStammdaten);
        UBuchungPruefen(Wareneingang_ZeileLagerortBuchen(con, d, w), WeTextLagerorte);
        UBuchungPruefen(Wareneingang_ZeileBewegungSchreiben(con, d, w), WeTextBewegungen);
        if (d.serienChargenAktiv) UBuchungPruefen(Wareneingang_ZeileSerienChargeSchreiben(con, d, w), WeTextSerienChargen);
    });
}

bool Wareneingang_ZeileBuchen(const TListenzeile& zeile, const TZeilenvorgaben& vorgaben, const QString& Kundennummer) {
    Db::Connection& con = *DataModuleMain->ZConMain;
    // The article has to be found before the globals are touched, so an unknown article leaves
    // WeLager and WeLagerort as they were.
    if (!UZeilenartikelLesen(con, zeile.artikelnummer)) {
        Dlg::showError(UZeilenMeldung(605));
        return false;
    }
    WeLager = zeile.lager;
    WeLagerort = zeile.lagerort;
    const TZeilenErgebnis e = Wareneingang_ZeileTransaktion(con, Wareneingang_ZeileDaten(zeile, vorgaben, Kundennummer));
    // Shown before the result is tested, so a failed booking gets its message too.
    UZeilenergebnisZeigen(e);
    if (!e.gebucht()) return false;
    // Set only after a successful booking; after a failure both keep the values of the receipt
    // before. The page's slip printing selects its receipt by these two.
    WeDatum = e.datum;
    WeUhrzeit = e.uhrzeit;
    return true;
}
