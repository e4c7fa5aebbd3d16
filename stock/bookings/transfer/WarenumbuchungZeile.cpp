/*
 * Moves a quantity of one article from one stock location to another, either for a list row or for
 * arguments passed in by a caller. Both forms are first turned into a TUmbuchungsauftrag, so the
 * booking steps need not know where the values came from. umbuchen locks the article and the two
 * locations and then books date, target, source and journal, while TWarenumbuchungZeilenwerte
 * carries the locked article, the time and a message from step to step. The row form asks about
 * negative stock before its transaction starts; the automatic form asks nothing and can also run
 * nested in its caller's transaction.
 */
#include "WarenumbuchungZeile.h"

#include "WarenumbuchungBuchung.h"

#include "datamodule/DataModuleMain.h"
#include "routines/Einstellungswerte.h"
#include "routines/UtilityZahlen.h"
#include "db/Transaktion.h"
#include "dialogs/Dialogs.h"
#include "text/GermanFormat.h"

namespace {

// What both forms of the transfer book, and how the source may end.
struct TUmbuchungsauftrag {
    QString artikelnummer;
    // Empty when a row's warehouse text yields no number. The two location steps and umbuchen test
    // for that before using the value; the journal step falls back to 0.
    std::optional<int> quelleLager, zielLager;
    QString quelleOrt, zielOrt;
    QString quelleLagerText; // as the message names it
    double menge = 0;
    QDate datum;
    QString sachbearbeiter;
    // Ten slots to match the journal record, of which bewegungSchreiben has the first four
    // written.
    std::array<QString, 10> bemerkungen;
    QString nummer;
    // 'N' keeps a location row whose stock reaches 0; other values let nullRegel free it.
    QString lagerortFreigeben;
    bool quelleBehalten = false;   // an emptied source stays at 0 whatever the setting
    bool unterNullFrage = true;    // a source below 0: allowed after a Yes (else the answer is stale) …
    bool unterNullErlaubt = false; // … or, without the question, a plain failure
};

// The row holds text throughout, so numbers and the date are parsed here. unterNullFrage keeps its
// default of true, which makes quelleBuchen pass the user's answer on to the stock writer.
TUmbuchungsauftrag auftragAusZeile(const TWarenumbuchungZeile& d) {
    TUmbuchungsauftrag a;
    a.artikelnummer = d.zeile.artikelnummer;
    a.quelleLager = ULagerNummer(d.zeile.lager);
    a.quelleOrt = d.zeile.lagerort;
    a.quelleLagerText = d.zeile.lager;
    a.zielLager = ULagerNummer(d.zeile.lager2);
    a.zielOrt = d.zeile.lagerort2;
    a.menge = UZeilenZahl(d.zeile.menge);
    a.datum = German::toDate(d.zeile.datum);
    a.sachbearbeiter = UZeilenSachbearbeiter(d.zeile, d.vorgaben);
    a.bemerkungen = UZeilenBemerkungen(d.zeile, d.vorgaben);
    a.nummer = d.zeile.eauNummer;
    a.lagerortFreigeben = d.lagerortFreigeben;
    a.unterNullErlaubt = d.unterNullErlaubt;
    return a;
}

// The values arrive typed, so no parsing is needed. The order number stays empty, and remarks 5 to
// 10 stay empty too.
TUmbuchungsauftrag auftragAusArgumenten(const TAutobuchung& b) {
    TUmbuchungsauftrag a;
    a.artikelnummer = b.artikelnummer;
    a.quelleLager = b.ausgangslager;
    a.quelleOrt = b.ausgangslagerort;
    a.quelleLagerText = QString::number(b.ausgangslager);
    a.zielLager = b.eingangslager;
    a.zielOrt = b.eingangslagerort;
    a.menge = b.menge;
    a.datum = b.datum;
    a.sachbearbeiter = b.sachbearbeiter;
    for (size_t i = 0; i < 4; ++i) a.bemerkungen[i] = b.bemerkungen[i];
    // Read from the global setting at the moment of the call, whereas a list row brings the value
    // stored in it by Warenumbuchung_ZeileDaten.
    a.lagerortFreigeben = LagerortFreigeben;
    a.quelleBehalten = b.ausgangslagerortBehalten;
    a.unterNullFrage = false;
    return a;
}

// The setting 'N' covers source and target alike, but quelleBehalten counts for the source alone.
// With setting 'J' and quelleBehalten set, an emptied source row stays at 0 while the target would
// still follow Freigeben.
TNullRegel nullRegel(const TUmbuchungsauftrag& a, bool quelle) {
    if (a.lagerortFreigeben == QLatin1String("N") || (quelle && a.quelleBehalten)) return TNullRegel::Behalten;
    return TNullRegel::Freigeben;
}

QString fehlertext(const TUmbuchungsauftrag& a, const TWarenumbuchungZeilenwerte& w, int nummer) {
    // Prefers the number as stored in the locked article; the requested one serves as long as no
    // article has been read into w.
    const QString artikel = w.artikel.artikelnummer.isEmpty() ? a.artikelnummer : w.artikel.artikelnummer;
    return UZeilenFehlertext(artikel, a.quelleLagerText, a.quelleOrt, nummer);
}

// --- the steps both forms share ---------------------------------------------------------------

bool stammdatenBuchen(Db::Connection& con, const TUmbuchungsauftrag& a, TWarenumbuchungZeilenwerte& w) {
    // Needs w.artikel to be filled already, because the step does not read the article itself.
    // umbuchen does this when it takes the lock.
    return UBuchungsschrittVersucht([&] { UArtikelDatumBuchen(con, w.artikel, TArtikelDatum::LetzteUmb, a.datum); });
}

// Builds what source and target have in common. The sign of menge gives the direction: a transfer
// of 5 passes 5 for the target and -5 for the source. The callers add whether a row may be created
// and what happens at 0.
TLagerortBuchung ortBuchung(const TUmbuchungsauftrag& a, const TWarenumbuchungZeilenwerte& w, int lager,
                            const QString& ort, double menge) {
    TLagerortBuchung b;
    b.artikelnummer = w.artikel.artikelnummer;
    b.lager = lager;
    b.lagerort = ort;
    b.menge = menge;
    b.datumsspalte = TLagerortDatum::Umbuchung;
    b.fuehrung = TDatumsfuehrung::MitVorletztem;
    b.datum = a.datum;
    return b;
}

bool zielBuchen(Db::Connection& con, const TUmbuchungsauftrag& a, TWarenumbuchungZeilenwerte& w) {
    return UBuchungsschrittVersucht([&] {
        if (!a.zielLager) throw Buchungsfehler(WuTextEingangslagerort);
        w.menge = a.menge;
        TLagerortBuchung b = ortBuchung(a, w, *a.zielLager, a.zielOrt, a.menge);
        // The article may have no row at the target yet, so one is created. The source does the
        // opposite, since stock cannot be taken from a row that does not exist.
        b.anlegen = true;
        b.beiNull = nullRegel(a, false);
        ULagerortBestandBuchen(con, b);
    });
}

bool quelleBuchen(Db::Connection& con, const TUmbuchungsauftrag& a, TWarenumbuchungZeilenwerte& w) {
    // Kept outside the lambda so that a missing source row can be told apart from a step that
    // threw. Both end in false, but only the missing row gets message 607.
    bool fehlt = false;
    const bool ok = UBuchungsschrittVersucht([&] {
        if (!a.quelleLager) throw Buchungsfehler(WuTextAusgangslagerort);
        TLagerortBuchung b = ortBuchung(a, w, *a.quelleLager, a.quelleOrt, -a.menge);
        b.anlegen = false;
        b.beiNull = nullRegel(a, true);
        if (a.unterNullFrage) {
            // Passes the user's answer along, so the decision about negative stock is made on the
            // stock found while booking and not on the figure read before the question.
            b.unterNullErlaubt = a.unterNullErlaubt;
        } else {
            // Without a question a source below 0 is a plain failure.
            const std::optional<TLagerortZeile> quelle =
                ULagerortLesen(con, b.artikelnummer, b.lager, b.lagerort, true);
            // With 3 in stock and 5 to move, 3 - 5 = -2 throws; with 5 in stock the result is
            // exactly 0 and passes. A missing row also passes here and is then reported as Fehlt
            // by the booking below. The throw leaves w.meldung empty, which is why this case stays
            // silent.
            if (quelle && quelle->bestand - a.menge < 0) throw Buchungsfehler(WuTextAusgangslagerort);
        }
        fehlt = ULagerortBestandBuchen(con, b).art == TLagerortErgebnis::Art::Fehlt;
    });
    if (ok && fehlt) w.meldung = fehlertext(a, w, 607);
    return ok && !fehlt;
}

bool bewegungSchreiben(Db::Connection& con, const TUmbuchungsauftrag& a, TWarenumbuchungZeilenwerte& w) {
    return UBuchungsschrittVersucht([&] {
        w.datum = UBuchungsdatumText(a.datum);
        // The time is taken when the journal row is written, and the same text goes into w, so
        // what the caller later reports matches the journal.
        w.uhrzeit = UBuchungszeitText(QTime::currentTime());
        TUmbuchung z;
        z.artikelnummer = w.artikel.artikelnummer;
        z.datum = a.datum;
        z.uhrzeit = w.uhrzeit;
        z.menge = a.menge;
        // Within umbuchen both numbers are known to exist by now. The 0 applies when the step is
        // called on its own with a warehouse that has no number.
        z.ausgangslager = a.quelleLager.value_or(0);
        z.ausgangslagerort = a.quelleOrt;
        z.eingangslager = a.zielLager.value_or(0);
        z.eingangslagerort = a.zielOrt;
        z.sachbearbeiter = a.sachbearbeiter;
        z.bemerkungen = a.bemerkungen;
        z.bemerkungenAnzahl = 4;
        z.auftragsnummer = a.nummer;
        UUmbuchungSchreiben(con, z);
    });
}

// The transfer's steps inside a transaction that is open: the article and
// both location rows locked (in one fixed order), then date, target,
// source and journal.
void umbuchen(Db::Connection& con, const TUmbuchungsauftrag& a, TWarenumbuchungZeilenwerte& w) {
    // Starts from empty values, so that a message, article or time left from an earlier run cannot
    // be mistaken for a result of this one.
    w = TWarenumbuchungZeilenwerte{};
    std::optional<TArtikelZeile> artikel;
    UBuchungsschritt(WuTextStammdaten, [&] { artikel = UArtikelSperren(con, a.artikelnummer); });
    // An article deleted since the caller's first look ends the transfer before anything is
    // written.
    if (!artikel) throw Buchungsfehler(WuTextStammdaten);
    w.artikel = *artikel;
    UBuchungsschritt(WuTextEingangslagerort, [&] {
        if (!a.quelleLager || !a.zielLager) throw Buchungsfehler(WuTextEingangslagerort);
        // Both rows are locked before the first write, so the stock figures cannot be changed by
        // others between booking the target and booking the source. Taking the locks one by one in
        // the later steps would let two opposite transfers wait for each other.
        ULagerorteSperren(con, w.artikel.artikelnummer, {{*a.zielLager, a.zielOrt}, {*a.quelleLager, a.quelleOrt}});
    });
    // The steps report failure as a bool; passing it to UBuchungPruefen with the step's text keeps
    // a failed step from being followed by the next. This matters most after zielBuchen, when the
    // target already has the quantity and the source has not yet given it up.
    UBuchungPruefen(stammdatenBuchen(con, a, w), WuTextStammdaten);
    UBuchungPruefen(zielBuchen(con, a, w), WuTextEingangslagerort);
    UBuchungPruefen(quelleBuchen(con, a, w), WuTextAusgangslagerort);
    UBuchungPruefen(bewegungSchreiben(con, a, w), WuTextBewegungen);
}

bool ortLesen(Db::Connection& con, const QString& artikel, const QString& lager, const QString& ort, double& bestand,
              QString& datumText) {
    // On false, bestand and datumText keep the values the caller gave them, so the result must be
    // tested before they are used.
    const std::optional<int> nr = ULagerNummer(lager);
    if (!nr) return false;
    // The last argument asks for the lock only inside an open transaction; the preview before the
    // question reads without one.
    const std::optional<TLagerortZeile> zeile = ULagerortLesen(con, artikel, *nr, ort, con.inTransaction());
    if (!zeile) return false;
    bestand = zeile->bestand;
    datumText = UZeilenDatumText(zeile->daten[static_cast<int>(TLagerortDatum::Umbuchung)]);
    return true;
}

} // namespace

// --- check -------------------------------------------------------------------------------

bool Warenumbuchung_ZeilePruefen(const TListenzeile& z, const TZeilenpruefung& p) {
    // The checks that need nothing but the row come first and the lookups in the database last.
    // Stock is not compared with the quantity here; a shortage is dealt with in
    // Warenumbuchung_ZeileBuchen.
    const auto fehler = [&p](int nummer, const char* spalte) {
        return UZeilenfehler(p, UZeilenMeldung(nummer), QString::fromLatin1(spalte));
    };
    if (!German::toDate(z.datum).isValid()) return UZeilenfehler(p, UZeilenMeldung(617), QStringLiteral("DATUM"), true);
    const std::optional<double> menge = UTextAlsZahl(z.menge);
    // A quantity that parses but is not positive gets its own message: "0" or "-2" gives 620,
    // while "abc" is no number and gives 621.
    if (menge && *menge <= 0) return fehler(620, "MENGE");
    if (!menge) return fehler(621, "MENGE");
    if (z.lager.isEmpty()) return fehler(628, "LAGER");
    const std::optional<int> quelle = ULagerNummer(z.lager);
    if (!quelle) return fehler(618, "LAGER");
    if (z.lagerort.isEmpty()) return fehler(629, "LAGERORT");
    const std::optional<int> ziel = ULagerNummer(z.lager2);
    if (!ziel) return fehler(630, "LAGER2");
    if (z.lagerort2.isEmpty()) return fehler(631, "LAGERORT2");
    // Warehouse and location must both match to count as the same place. Moving from 1/A to 1/B is
    // allowed, as is moving from 1/A to 2/A.
    if (z.lager == z.lager2 && z.lagerort == z.lagerort2) return fehler(632, "LAGERORT2");
    // The lookup returns the lock mark of the location, or nothing when the location does not
    // exist. Messages 623 and 625 are used for source and target alike, so the column passed along
    // tells the user which side is meant.
    const std::optional<QString> quellort = p.abfragen.lager(*quelle, z.lagerort);
    if (!quellort) return fehler(623, "LAGERORT");
    if (quellort->toUpper() == QLatin1String("J")) return fehler(625, "LAGERORT");
    const std::optional<QString> artikelort = p.abfragen.lagerort(z.artikelnummer, *quelle, z.lagerort);
    if (!artikelort) return fehler(624, "LAGERORT");
    if (artikelort->toUpper() == QLatin1String("J")) return fehler(626, "LAGERORT");
    // No row of the article is required at the target, unlike at the source, because zielBuchen
    // creates it when needed.
    const std::optional<QString> zielort = p.abfragen.lager(*ziel, z.lagerort2);
    if (!zielort) return fehler(623, "LAGERORT2");
    if (zielort->toUpper() == QLatin1String("J")) return fehler(625, "LAGERORT2");
    return true;
}

// --- the row's steps --------------------------------------------------------------------------

TWarenumbuchungZeile Warenumbuchung_ZeileDaten(const TListenzeile& zeile, const TZeilenvorgaben& vorgaben) {
    TWarenumbuchungZeile d;
    d.zeile = zeile;
    d.vorgaben = vorgaben;
    // Takes the setting once, so both rounds in Warenumbuchung_ZeileBuchen treat an emptied
    // location the same way even if the setting changes while the question is open.
    d.lagerortFreigeben = LagerortFreigeben;
    return d;
}

bool Warenumbuchung_ZeileStammdatenBuchen(Db::Connection& con, const TWarenumbuchungZeile& d,
                                          TWarenumbuchungZeilenwerte& w) {
    return stammdatenBuchen(con, auftragAusZeile(d), w);
}

bool Warenumbuchung_ZeileEingangslagerortLesen(Db::Connection& con, const TWarenumbuchungZeile& d, double& bestand,
                                               QString& datumText) {
    return ortLesen(con, d.zeile.artikelnummer, d.zeile.lager2, d.zeile.lagerort2, bestand, datumText);
}

bool Warenumbuchung_ZeileAusgangslagerortLesen(Db::Connection& con, const TWarenumbuchungZeile& d, double& bestand,
                                               QString& datumText) {
    return ortLesen(con, d.zeile.artikelnummer, d.zeile.lager, d.zeile.lagerort, bestand, datumText);
}

bool Warenumbuchung_ZeileEingangslagerortBuchen(Db::Connection& con, const TWarenumbuchungZeile& d,
                                                TWarenumbuchungZeilenwerte& w) {
    return zielBuchen(con, auftragAusZeile(d), w);
}

bool Warenumbuchung_ZeileAusgangslagerortBuchen(Db::Connection& con, const TWarenumbuchungZeile& d,
                                                TWarenumbuchungZeilenwerte& w) {
    return quelleBuchen(con, auftragAusZeile(d), w);
}

bool Warenumbuchung_ZeileWarenbewegungSchreiben(Db::Connection& con, const TWarenumbuchungZeile& d,
                                                TWarenumbuchungZeilenwerte& w) {
    return bewegungSchreiben(con, auftragAusZeile(d), w);
}

TZeilenErgebnis Warenumbuchung_ZeileTransaktion(Db::Connection& con, const TWarenumbuchungZeile& d) {
    const TUmbuchungsauftrag a = auftragAusZeile(d);
    TWarenumbuchungZeilenwerte w;
    // w lives outside the lambda because a message set before a rollback must still be there when
    // the result is put together.
    const TBuchungsergebnis e = UBuchungAusfuehren(con, [&] { umbuchen(con, a, w); });
    return UZeilenErgebnis(e, w);
}

bool Warenumbuchung_ZeileBuchen(const TListenzeile& zeile, const TZeilenvorgaben& vorgaben, bool& Abgelehnt) {
    Abgelehnt = false;
    Db::Connection& con = *DataModuleMain->ZConMain;
    const std::optional<TZeilenartikel> artikel = UZeilenartikelLesen(con, zeile.artikelnummer);
    if (!artikel) {
        Dlg::showError(UZeilenMeldung(605));
        return false;
    }
    // Set before the outcome is known, so the four values also name this row after a No or a
    // failed booking. WuDatum and WuUhrzeit, by contrast, change only on success.
    WuAusgangslager = zeile.lager;
    WuAusgangslagerort = zeile.lagerort;
    WuEingangslager = zeile.lager2;
    WuEingangslagerort = zeile.lagerort2;
    TWarenumbuchungZeile d = Warenumbuchung_ZeileDaten(zeile, vorgaben);
    // Two rounds let the question be asked again on fresh stock. With 8 in stock and 5 to move
    // nothing is asked; if others take 4 meanwhile, the transaction finds 4 - 5 = -1 and reports
    // AntwortVeraltet, and round two reads 4 and asks. After a Yes the check is skipped, so the
    // user is not asked twice. A stale answer in the second round ends in false without a message.
    for (int runde = 0; runde < 2; ++runde) {
        double bestand = 0;
        QString datum;
        // When the source row cannot be read no question appears; the transaction then fails and
        // supplies message 607.
        if (!d.unterNullErlaubt && Warenumbuchung_ZeileAusgangslagerortLesen(con, d, bestand, datum) &&
            bestand - UZeilenZahl(zeile.menge) < 0) {
            if (!Dlg::askYesNo(UZeilenUnterNullFrage(artikel->artikelnummer, artikel->bezeichnung1,
                                                     artikel->bezeichnung2, zeile.lager, zeile.lagerort))) {
                Abgelehnt = true;
                return false;
            }
            d.unterNullErlaubt = true;
        }
        const TZeilenErgebnis e = Warenumbuchung_ZeileTransaktion(con, d);
        if (e.ausgang == TBuchungsausgang::AntwortVeraltet) continue;
        UZeilenergebnisZeigen(e);
        if (!e.gebucht()) return false;
        WuDatum = e.datum;
        WuUhrzeit = e.uhrzeit;
        return true;
    }
    return false;
}

// --- the automatic transfer --------------------------------------------------------------------

TAutobuchungErgebnis Warenumbuchung_Autobuchung(Db::Connection& con, const TAutobuchung& b) {
    // Noted before any work, since it decides both how the transfer is wrapped and whether a
    // message may be shown here.
    const bool aussen = con.inTransaction();
    TAutobuchungErgebnis ergebnis;
    if (!UZeilenartikelLesen(con, b.artikelnummer)) {
        ergebnis.text = UZeilenMeldung(605);
    } else {
        const TUmbuchungsauftrag a = auftragAusArgumenten(b);
        TWarenumbuchungZeilenwerte w;
        if (aussen) {
            // A nested unit: its own rollback undoes only its writes; what
            // decides about the caller's transaction reaches the caller.
            try {
                Db::inTransaktion(con, [&] { umbuchen(con, a, w); });
                ergebnis.gebucht = true;
            } catch (const Buchungsfehler&) {
                ergebnis.text = w.meldung;
            } catch (const Db::DatabaseError& e) {
                // Errors of another kind concern the caller's transaction as a whole and must get
                // through; swallowing them would let the caller carry on as if its earlier writes
                // still stood.
                if (e.kind() != Db::ErrorKind::General) throw;
                // Empty unless the source row was missing, so callers must look at gebucht and not
                // at the text to learn whether the transfer took place.
                ergebnis.text = w.meldung;
            } catch (const std::exception&) {
                ergebnis.text = w.meldung;
            }
        } else {
            const TBuchungsergebnis e = UBuchungAusfuehren(con, [&] { umbuchen(con, a, w); });
            ergebnis.gebucht = e.gebucht();
            // A lock conflict brings its own text from the engine, because w.meldung knows nothing
            // of it.
            if (e.ausgang == TBuchungsausgang::Gesperrt) ergebnis.text = e.text;
            else if (!e.gebucht()) ergebnis.text = w.meldung;
        }
    }
    if (!aussen && !ergebnis.text.isEmpty()) Dlg::showError(ergebnis.text);
    return ergebnis;
}

void WarenumbuchungAutobuchungAnmelden() { UWarenumbuchungAutobuchungAnmelden(Warenumbuchung_Autobuchung); }
