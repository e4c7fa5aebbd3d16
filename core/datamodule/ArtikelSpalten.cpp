/*
 * Supplies the article columns in two forms: as a list taken from the field declaration of
 * ZQueryMain, and as a fixed select text for the article list.
 */
#include "ArtikelSpalten.h"
#include "DataModuleMain.h"

// The text ends in a blank, so a following clause can be appended directly.
const char* const StammdatenGrundSelectText =
    "Select Artikelnummer, Artikelbezeichnung1,Artikelbezeichnung2,Artikelbezeichnung3,Gruppe,Mengeneinheit,"
    "EK_EURO,VK_EURO,EK_2W,VK_2W,Lagerbestand,Mindestbestand,Bestellbestand,Maximalbestand,ReservierterBestand,"
    "Letzter_We,Letzter_Wa,Letzte_Umb,Bestellnummer,Bestelldatum,Bestellmenge,Lieferzeit,Liefertermin,"
    "Rabatt_Aufschlag,Haltbarkeit_Tage,Erford_Lager,Erford_Lagerorttyp,Verpackungseinheit,Lieferant_Name1,"
    "Lieferant_Name2,Lieferant_Name3,Artikelnr_Lieferant,Artikel_Angelegt,Mindestbestellmenge,Artikel_Geaendert,"
    "Freifeld1,Freifeld2,Freifeld3,Freifeld4,Freifeld5,Freifeld6,Freifeld7,Freifeld8,Freifeld9,Freifeld10,"
    "Vorgabe_We_Menge,Vorgabe_Wa_Menge,Vorgabe_Wa_Mindestmenge,Vorlage_Termin,Vorlage_Grund, Lagerbestand_Paletten, "
    "Verpackungseinheit_Paletten, Lieferant_Strasse, Lieferant_Plz, Lieferant_Ort, Lieferant_Land, Lieferant_Nr,"
    "Laenge_mm, Breite_mm, Hoehe_mm, Gewicht_kg, Memo  from Stammdaten ";

// Reads the static declaration and no live dataset, because deklarationen() needs the names while
// the data module is still being constructed. Without an entry for ZQueryMain the list would be
// empty.
QStringList UArtikelSpalten() {
    QStringList namen;
    for (const auto& [name, felder] : TDataModuleMain::felddeklarationen()) {
        if (name != QLatin1String("ZQueryMain")) continue;
        for (const Db::FieldDef& f : felder) namen << f.name;
    }
    return namen;
}

QString UArtikelSpaltenText() { return UArtikelSpalten().join(QStringLiteral(", ")); }
