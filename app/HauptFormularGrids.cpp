// The article pages' handlers, forwarded to their controllers.
#include "HauptFormular.h"

// Hands the window's signals for the article pages to four controllers: list, search and sorting
// to m_artikelSeiten, pictures to m_artikelBilder, documents to m_artikelDokumente and order views
// to m_bestellansichten. Arguments and results pass through unchanged, so behaviour is changed in
// the controllers and not here. The pointers are used untested, so the controllers must be in
// place before a signal or a direct call arrives. The one decision taken here is in
// PanFilterClick, which acts only while the filter panel shows text.
void THauptFormular::PageCtrlStammdatenChange() { m_artikelSeiten->PageCtrlStammdatenChange(); }
void THauptFormular::PageCtrlArtikelWeitereSeitenChange() { m_artikelSeiten->PageCtrlArtikelWeitereSeitenChange(); }
void THauptFormular::DBGridStammdatenDblClick() { m_artikelSeiten->DBGridStammdatenDblClick(); }
void THauptFormular::TabSheetArtikelVorgabenShow() { m_artikelSeiten->TabSheetArtikelVorgabenShow(); }
void THauptFormular::SpeedBtnVorgabeSpeichernClick() { m_artikelSeiten->SpeedBtnVorgabeSpeichernClick(); }
void THauptFormular::DBMemoArtikelChange() { m_artikelSeiten->DBMemoArtikelChange(); }
void THauptFormular::DBGridStammdatenMouseDown() { m_artikelSeiten->DBGridStammdatenMouseDown(); }

// The column name goes to the controller unchecked, and its verdict comes back to the caller as it
// is.
bool THauptFormular::StammdatenSortieren(const QString& spalte) { return m_artikelSeiten->StammdatenSortieren(spalte); }
void THauptFormular::LabelGrundstellung() { m_artikelSeiten->LabelGrundstellung(); }
void THauptFormular::PopUpMenueGrundstellung() { m_artikelSeiten->PopUpMenueGrundstellung(); }
void THauptFormular::SpeedBtnSortierungClick() { m_artikelSeiten->SpeedBtnSortierungClick(); }
void THauptFormular::Sortierung1Click() { m_artikelSeiten->Sortierung1Click(); }
void THauptFormular::Artikelnummer1Click() { m_artikelSeiten->Artikelnummer1Click(); }
void THauptFormular::Artikelbezeichnung1Click() { m_artikelSeiten->Artikelbezeichnung1Click(); }
void THauptFormular::Artikelbezeichnung21Click() { m_artikelSeiten->Artikelbezeichnung21Click(); }
void THauptFormular::Artikelbezeichnung31Click() { m_artikelSeiten->Artikelbezeichnung31Click(); }
void THauptFormular::Artikelgruppe1Click() { m_artikelSeiten->Artikelgruppe1Click(); }
void THauptFormular::LieferantName1Click() { m_artikelSeiten->LieferantName1Click(); }
void THauptFormular::Lagerbestand1Click() { m_artikelSeiten->Lagerbestand1Click(); }
void THauptFormular::Bestellbestand1Click() { m_artikelSeiten->Bestellbestand1Click(); }
void THauptFormular::EKPreisEuro1Click() { m_artikelSeiten->EKPreisEuro1Click(); }
void THauptFormular::VKPreisEuro1Click() { m_artikelSeiten->VKPreisEuro1Click(); }
// Free field 1, not 11: the last 1 belongs to the entry's name, as in Freifeld21 for field 2.
// freifeldBeschriften builds the same names to label these entries, so slot, entry and lookup have
// to be renamed together.
void THauptFormular::Freifeld11Click() { m_artikelSeiten->Freifeld11Click(); }
void THauptFormular::Freifeld21Click() { m_artikelSeiten->Freifeld21Click(); }
// Also called directly by suchleisteAufbauen to build the search bar, so it can run without anyone
// having clicked the radio group.
void THauptFormular::RadioGrpStammdatenSuchmodusClick() { m_artikelSeiten->RadioGrpStammdatenSuchmodusClick(); }
void THauptFormular::SpeedBtnStammdatenSuchenClick() { m_artikelSeiten->SpeedBtnStammdatenSuchenClick(); }
// Easily confused with the next slot: Suchbegriff and Suchen are two separate combo boxes, each
// with its own handler in the controller.
void THauptFormular::CmbBoxStammdatenSuchbegriffChange() { m_artikelSeiten->CmbBoxStammdatenSuchbegriffChange(); }
void THauptFormular::CmbBoxStammdatenSuchenChange() { m_artikelSeiten->CmbBoxStammdatenSuchenChange(); }
// The key itself is not passed on, so the controller is not told by this call which one was
// pressed. The same holds for DBGridStammdatenKeyPress.
void THauptFormular::CmbBoxStammdatenSuchbegriffKeyPress() { m_artikelSeiten->CmbBoxStammdatenSuchbegriffKeyPress(); }
void THauptFormular::DBGridStammdatenKeyPress() { m_artikelSeiten->DBGridStammdatenKeyPress(); }
void THauptFormular::SpeedBtnSuchenClick() { m_artikelSeiten->SpeedBtnSuchenClick(); }
void THauptFormular::TabSheetArtikellisteEnter() { m_artikelSeiten->TabSheetArtikellisteEnter(); }
void THauptFormular::TabSheetArtikellisteExit() { m_artikelSeiten->TabSheetArtikellisteExit(); }
void THauptFormular::SpeedBtnStammdatenAllesZeigenClick() { m_artikelSeiten->SpeedBtnStammdatenAllesZeigenClick(); }
// Shares the controller method of the show-all button, so a change to that method affects both
// ways of leaving a filter.
void THauptFormular::Suchfilteraus1Click() { m_artikelSeiten->SpeedBtnStammdatenAllesZeigenClick(); }
void THauptFormular::PanFilterClick() {
    // The panel's text doubles as the filter state: empty means no filter is on and the click does
    // nothing. Going through trigger instead of calling the slot respects the action's state, as a
    // disabled action does not fire. eventFilter applies the same test to a mouse press on the
    // panel.
    if (!PanFilter->text().isEmpty()) Suchfilteraus1->trigger();
}
void THauptFormular::SpeedBtnStammdatenWiedervorlageClick() { m_artikelSeiten->SpeedBtnStammdatenWiedervorlageClick(); }
void THauptFormular::SpeedBtnStammdatenArtikelhaltbarkeitDruckenClick() {
    m_artikelSeiten->SpeedBtnStammdatenArtikelhaltbarkeitDruckenClick();
}

// From here to ImgBildDblClick the target is the picture controller; the document slots after that
// go to m_artikelDokumente. The names run parallel, so check the pointer when copying a line.
void THauptFormular::SpeedBtnBildNeuClick() { m_artikelBilder->SpeedBtnBildNeuClick(); }
void THauptFormular::SpeedBtnBildInTabelleSpeichernClick() { m_artikelBilder->SpeedBtnBildInTabelleSpeichernClick(); }
void THauptFormular::SpeedBtnBildoeffnenClick() { m_artikelBilder->SpeedBtnBildoeffnenClick(); }
void THauptFormular::SpeedBtnBildSpeichernClick() { m_artikelBilder->SpeedBtnBildSpeichernClick(); }
void THauptFormular::SpeedBtnBildLoeschenClick() { m_artikelBilder->SpeedBtnBildLoeschenClick(); }
void THauptFormular::SpeedBtnBildaufClick() { m_artikelBilder->SpeedBtnBildaufClick(); }
void THauptFormular::SpeedBtnBildabClick() { m_artikelBilder->SpeedBtnBildabClick(); }
void THauptFormular::ImgBildDblClick() { m_artikelBilder->ImgBildDblClick(); }
void THauptFormular::SpeedBtnDokumentNeuClick() { m_artikelDokumente->SpeedBtnDokumentNeuClick(); }
void THauptFormular::SpeedBtnDokumentOeffnenClick() { m_artikelDokumente->SpeedBtnDokumentOeffnenClick(); }
void THauptFormular::SpeedBtnDokumentSpeichernClick() { m_artikelDokumente->SpeedBtnDokumentSpeichernClick(); }
void THauptFormular::SpeedBtnDokumentLoeschenClick() { m_artikelDokumente->SpeedBtnDokumentLoeschenClick(); }
void THauptFormular::SpeedBtnDokumentAufClick() { m_artikelDokumente->SpeedBtnDokumentAufClick(); }
void THauptFormular::SpeedBtnDokumentAbClick() { m_artikelDokumente->SpeedBtnDokumentAbClick(); }

void THauptFormular::AlleBestellungen1Click() { m_bestellansichten->AlleBestellungen1Click(); }
void THauptFormular::FlligeBestellungen1Click() { m_bestellansichten->FlligeBestellungen1Click(); }
void THauptFormular::HeuteLiefertermin1Click() { m_bestellansichten->HeuteLiefertermin1Click(); }
// Takes the SQL text and the date flag as given and forwards both; whatever they must satisfy is
// up to the caller and the controller.
void THauptFormular::BestellfilterAktivieren(const QString& sql, bool mitDatum) {
    m_bestellansichten->BestellfilterAktivieren(sql, mitDatum);
}
// Called on the class and not through m_bestellansichten, so unlike its neighbours it does not
// depend on that pointer.
void THauptFormular::SpeedBtnBestellwesenClick() { TArtikelBestellansichten::SpeedBtnBestellwesenClick(); }
