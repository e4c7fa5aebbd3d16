#pragma once
// The main window as the settings start drives it: which pages, buttons,
// menu entries and fields it shows, their captions and styles. The main
// window implements it and announces itself (TEreignisse::sichtAnmelden);
// without a window the start changes only flags and datasets.

#include "EinstellungenRegeln.h"
#include "events/Ereignisse.h"

#include <QColor>
#include <QString>
#include <QStringList>
#include <array>

class TEinstellungenSicht : public virtual TSicht {
public:
    // The controls the window must carry for this view (object names in its form).
    static constexpr std::array Steuerelemente{
        "SpeedBtnWEListe", "SpeedBtnWAListe", "SpeedBtnEingangVorlage", "SpeedBtnAusgangVorlage",
        "SpeedBtnWarenumbuchungVorlage", "SpeedBtnStammdatenWiedervorlage", "DateTimePckVorlagedatum",
        "DatenimportScanner1", "Datenexport1", "PageCtrlArtikelWeitereSeiten", "TabSheetArtikelVorgaben",
        "TabSheetStatistik", "PageCtrlStammdaten", "TabSheetBild", "TabSheetDokument", "TabSheetArtikelMemo",
        "PanArtikelMemoLED", "SpeedBtnBestellwesen", "Bestellberwachung1", "SpeedBtnKunden", "Kunden1",
        "CmbBoxWarenausgangKundennummer", "SpeedBtnWarenausgangAktuelleKdnrKopieren", "LblWarenausgangKundennummer",
        "CmbBoxWareneingangKundennummer", "SpeedBtnWareneingangAktuelleKdnrKopieren", "LblWareneingangKundennummer",
        "Stcklistenverwaltung1", "SpeedBtnStuecklistePruefen", "LblWASNModus", "SerienChargennr1",
        "RadioGrpWETabellenansichtUmschalter", "RadioGrpWATabellenansichtUmschalter", "DBTextArtikelnrKopf",
        "DBTextGruppeKopf", "DBTextArtikelbezeichnungKopf", "DBTextArtikelbezeichnung2Kopf",
        "DBTextArtikelbezeichnung3Kopf", "DBTextLagerbestandKopf", "SpeedBtnSchreibschutz",
        "SpeedBtnZugLagerorteSperren", "SpeedBtnZugLieferantenAktuellerLieferant", "SpeedBtnZugLieferantenSpeichern",
        "SpeedBtnZugLieferantenLoeschen", "SpeedBtnZugLieferantenNeu", "LblArtikelbezeichnung",
        "LblArtikelbezeichnung2", "LblArtikelbezeichnung3", "RadioGrpStammdatenSuchmodus", "EditWareneingangMenge",
        "EditWarenausgangMenge", "EditWarenumbuchungMenge", "SpeedBtnWareneingangGrafik",
        "SpeedBtnWarenausgangGrafik", "SpeedBtnWarenumbuchungAusgangslagerortGrafik",
        "SpeedBtnWarenumbuchungEingangslagerortGrafik", "DBEditEK", "DBEditVK", "LblEKPreis", "LblVKPreis",
        "DBEditEKEuro", "LblEKPreisEuro", "DBEditVKEuro", "LblVKPreisEuro", "ChkBoxWareneingangDrucken",
        "ChkBoxWarenausgangDrucken", "ChkBoxWarenumbuchungDrucken", "CmbBoxWareneingangSachbearbeiter",
        "CmbBoxWarenausgangSachbearbeiter", "CmbBoxWarenumbuchungSachbearbeiter", "DBCmbBoxGruppe",
        "DBCmbBoxMengeneinheiten", "EditWareneingangPreis", "LblWareneingangPreis", "DBEditVerpackungseinheit",
        "LblVerpackungseinheit", "LblWareneingangNummer", "LblWarenausgangNummer", "LblWarenumbuchungNummer",
        "LblFreifeld1", "DBEditFreifeld1", "LblFreifeld2", "DBEditFreifeld2", "LblFreifeld3", "DBEditFreifeld3",
        "LblFreifeld4", "DBEditFreifeld4", "LblFreifeld5", "DBEditFreifeld5", "LblFreifeld6", "DBEditFreifeld6",
        "LblFreifeld7", "DBEditFreifeld7", "LblFreifeld8", "DBEditFreifeld8", "LblFreifeld9", "DBEditFreifeld9",
        "LblFreifeld10", "DBEditFreifeld10", "LblWareneingangNameBemerkung", "CmbBoxWareneingangBemerkungen",
        "LblWareneingangNameBemerkung2", "CmbBoxWareneingangBemerkungen2", "LblWareneingangNameBemerkung3",
        "CmbBoxWareneingangBemerkungen3", "LblWareneingangNameBemerkung4", "CmbBoxWareneingangBemerkungen4",
        "LblWareneingangNameBemerkung5", "CmbBoxWareneingangBemerkungen5", "LblWareneingangNameBemerkung6",
        "CmbBoxWareneingangBemerkungen6", "LblWareneingangNameBemerkung7", "CmbBoxWareneingangBemerkungen7",
        "LblWareneingangNameBemerkung8", "CmbBoxWareneingangBemerkungen8", "LblWareneingangNameBemerkung9",
        "CmbBoxWareneingangBemerkungen9", "LblWareneingangNameBemerkung10", "CmbBoxWareneingangBemerkungen10",
        "LblWarenausgangNameBemerkung", "CmbBoxWarenausgangBemerkungen", "LblWarenausgangNameBemerkung2",
        "CmbBoxWarenausgangBemerkungen2", "LblWarenausgangNameBemerkung3", "CmbBoxWarenausgangBemerkungen3",
        "LblWarenausgangNameBemerkung4", "CmbBoxWarenausgangBemerkungen4", "LblWarenausgangNameBemerkung5",
        "CmbBoxWarenausgangBemerkungen5", "LblWarenausgangNameBemerkung6", "CmbBoxWarenausgangBemerkungen6",
        "LblWarenausgangNameBemerkung7", "CmbBoxWarenausgangBemerkungen7", "LblWarenausgangNameBemerkung8",
        "CmbBoxWarenausgangBemerkungen8", "LblWarenausgangNameBemerkung9", "CmbBoxWarenausgangBemerkungen9",
        "LblWarenausgangNameBemerkung10", "CmbBoxWarenausgangBemerkungen10", "LblWarenumbuchungNameBemerkung",
        "CmbBoxWarenumbuchungBemerkungen", "LblWarenumbuchungNameBemerkung2", "CmbBoxWarenumbuchungBemerkungen2",
        "LblWarenumbuchungNameBemerkung3", "CmbBoxWarenumbuchungBemerkungen3", "LblWarenumbuchungNameBemerkung4",
        "CmbBoxWarenumbuchungBemerkungen4", "LblWarenumbuchungNameBemerkung5", "CmbBoxWarenumbuchungBemerkungen5",
        "LblWarenumbuchungNameBemerkung6", "CmbBoxWarenumbuchungBemerkungen6", "LblWarenumbuchungNameBemerkung7",
        "CmbBoxWarenumbuchungBemerkungen7", "LblWarenumbuchungNameBemerkung8", "CmbBoxWarenumbuchungBemerkungen8",
        "LblWarenumbuchungNameBemerkung9", "CmbBoxWarenumbuchungBemerkungen9", "LblWarenumbuchungNameBemerkung10",
        "CmbBoxWarenumbuchungBemerkungen10"};

    // Shown at every start: the list and template buttons, the resubmission
    // date, the import and export entries, the defaults and statistics pages.
    virtual void startsteuerelementeZeigen() = 0;
    // The pictures, documents and memo pages; a hidden memo page hides its
    // indicator too.
    virtual void bildseiteZeigen(bool an) = 0;
    virtual void dokumentseiteZeigen(bool an) = 0;
    virtual void memoseiteZeigen(bool an) = 0;
    // The purchasing button and menu entry; false hides the button.
    virtual void bestellwesenZeigen(bool an) = 0;
    // The customer button, menu entry and list button, and the customer
    // number inputs of the receipt and issue pages.
    virtual void kundenSteuerelementeZeigen() = 0;
    // The bills-of-materials entry and check button.
    virtual void stuecklistenSteuerelementeZeigen() = 0;
    // The serial-number mode label with its text, the two view switches and,
    // when the browser exists, its menu entry.
    virtual void serienChargenSteuerelementeZeigen(const QString& modusText, bool browserVorhanden) = 0;
    // Appends " (Lokal)" to the window's caption.
    virtual void lokalKennzeichnen() = 0;
    // The six controls of the article info line in these colours.
    virtual void infozeileFaerben(const QColor& schrift, const QColor& hintergrund) = 0;
    // The read/edit button, the location lock and the four supplier-pool buttons.
    virtual void stammdatenKnoepfeFreigeben(bool an) = 0;
    // Caption of description k (1 to 3) and of free field k (1 to 10; for 1
    // and 2 also the sort-menu entry).
    virtual void artikelbezeichnungBeschriften(int k, const QString& text) = 0;
    virtual void freifeldZeigen(int k) = 0;
    virtual void freifeldBeschriften(int k, const QString& text) = 0;
    // Remark k (1 to 10) of a booking page: label and input shown, label captioned.
    virtual void bemerkungZeigen(TBuchungsart art, int k) = 0;
    virtual void bemerkungBeschriften(TBuchungsart art, int k, const QString& text) = 0;
    virtual void nummerBeschriften(TBuchungsart art, const QString& text) = 0;
    // Rebuilds the search bar from the article list's visible fields
    // (THauptFormular::RadioGrpStammdatenSuchmodusClick).
    virtual void suchleisteAufbauen() = 0;
    // The three quantity edits of the booking pages disabled.
    virtual void mengenfelderSperren() = 0;
    // The four location-chart buttons of the booking pages.
    virtual void grafikKnoepfeZeigen() = 0;
    // The prices in the second currency shown; purchase or sales prices hidden.
    virtual void zweitwaehrungZeigen() = 0;
    virtual void ekPreiseVerbergen() = 0;
    virtual void vkPreiseVerbergen() = 0;
    // The slip check boxes of the three booking pages.
    virtual void belegdruckVorwaehlen(bool an) = 0;
    // The clerk lists of the three booking pages, emptied and refilled.
    virtual void sachbearbeiterSetzen(const QStringList& namen) = 0;
    // The group and unit drop-downs accept only listed values.
    virtual void nachschlagefelderSchliessen() = 0;
    // Remark combos 1 to 5 of the three booking pages.
    virtual void bemerkungslistenStil(TBemerkungsstil stil) = 0;
    // The receipt page's price edit and label.
    virtual void wePreisZeigen() = 0;
    // The packing unit moves up into the row of the hidden second-currency price.
    virtual void verpackungseinheitHochsetzen() = 0;
};
