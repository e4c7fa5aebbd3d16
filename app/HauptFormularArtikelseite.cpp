// The article page, its locations, supplier pool and statistics: the
// controller's controls and the window's one-line forwarders; the view the
// controller reaches the booking pages and the report form through.
#include "HauptFormular.h"

#include "reports/ReportSteuerungLiLab.h"

// Gathers the window's own controls into one struct and builds the article page controller
// m_artikelSeite from it. From then on control runs both ways: the slots at the end pass user
// actions to the controller, while the three methods after this one let it bring up the booking
// pages and the report form without knowing how the window does that. The slots use m_artikelSeite
// without testing it, so this must run before a signal can reach them. The struct takes the
// control pointers as they stand at the call, so the controls have to exist by then.
void THauptFormular::artikelSeiteAnlegen() {
    TArtikelSeiteSteuerelemente s;
    s.fenster = this;
    s.DBNavMain = DBNavMain;
    s.SpeedBtnKopieren = SpeedBtnKopieren;
    s.Timer1 = Timer1;
    s.DBEditArtikelnr = DBEditArtikelnr;
    s.DBEditBestelltAm = DBEditBestelltAm;
    s.DBEditLieferZeit = DBEditLieferZeit;
    s.DBEditEKEuro = DBEditEKEuro;
    s.DBEditEK = DBEditEK;
    s.DBEditVKEuro = DBEditVKEuro;
    s.DBEditVK = DBEditVK;
    s.DBCmbBoxGruppe = DBCmbBoxGruppe;
    s.DBCmbBoxMengeneinheiten = DBCmbBoxMengeneinheiten;
    s.PageCtrlMain = PageCtrlMain;
    s.TabSheetWareneingang = TabSheetWareneingang;
    s.TabSheetWarenausgang = TabSheetWarenausgang;
    s.TabSheetWarenumbuchung = TabSheetWarenumbuchung;
    s.EditWarenausgangMenge = EditWarenausgangMenge;
    s.CmbBoxWarenausgangLagerort = CmbBoxWarenausgangLagerort;
    s.DBGridLagerorte = DBGridLagerorte;
    s.SpeedBtnZugLagerorteSperren = SpeedBtnZugLagerorteSperren;
    s.SpeedBtnHauptLagerort = SpeedBtnHauptLagerort;
    s.SpeedBtnZugLagerorteWarenausgang = SpeedBtnZugLagerorteWarenausgang;
    s.SpeedBtnZugLagerorteZeigen = SpeedBtnZugLagerorteZeigen;
    s.SpeedBtnZugLagerorteDrucken = SpeedBtnZugLagerorteDrucken;
    s.SpeedBtnLager = SpeedBtnLager;
    s.DBGridLieferanten = DBGridLieferanten;
    s.SpeedBtnZugLieferantenAktuellerLieferant = SpeedBtnZugLieferantenAktuellerLieferant;
    s.SpeedBtnZugLieferantenNeu = SpeedBtnZugLieferantenNeu;
    s.SpeedBtnZugLieferantenSpeichern = SpeedBtnZugLieferantenSpeichern;
    s.SpeedBtnZugLieferantenLoeschen = SpeedBtnZugLieferantenLoeschen;
    s.SpeedBtnZugLieferantenDrucken = SpeedBtnZugLieferantenDrucken;
    s.SpeedBtnLieferanten = SpeedBtnLieferanten;
    s.ChartArtikelStatistik = ChartArtikelStatistik;
    s.SpeedBtnStatistikBerechnen = SpeedBtnStatistikBerechnen;
    s.SpeedBtnStatistikDrucken = SpeedBtnStatistikDrucken;
    s.SpeedBtnStatistikGrafikKopieren = SpeedBtnStatistikGrafikKopieren;
    s.SpeedBtnStatistikNaechsteSeite = SpeedBtnStatistikNaechsteSeite;
    s.SpeedBtnStatistikVorherigeSeite = SpeedBtnStatistikVorherigeSeite;
    // The window goes in twice: as s.fenster among the controls, and here as the object the
    // controller calls back. The assignment does not delete a controller already held, so this
    // belongs in the window's construction, once.
    m_artikelSeite = new TArtikelSeite(s, this);
}

// Runs the page-change handler without changing the page. That handler goes on to
// m_buchungsSeiten, so the booking controller has to exist as well.
void THauptFormular::buchungsseiteVorbereiten() { PageCtrlMainChange(); }

void THauptFormular::warenausgangsseiteZeigen() {
    // Selecting the page that is already in front changes nothing, and a tab widget then signals
    // no page change. The handler is therefore called directly in that case, so that the page is
    // still prepared afresh.
    if (PageCtrlMain->currentWidget() == TabSheetWarenausgang) PageCtrlMainChange();
    else PageCtrlMain->setCurrentWidget(TabSheetWarenausgang);
}

void THauptFormular::reportformularZeigen(int bericht) {
    // Without a report form the request is dropped silently, and Report1Click does not run either.
    if (!ReportSteuerungLiLab) return;
    // The choice is set before Report1Click so that it is already in place when the report handler
    // runs. The value bericht is an item index of the radio group and is passed on unchecked.
    ReportSteuerungLiLab->RadioGrpReportWahl->setItemIndex(bericht);
    Report1Click();
}

void THauptFormular::SpeedBtnKopierenClick() { m_artikelSeite->SpeedBtnKopierenClick(); }
void THauptFormular::DBCmbBoxGruppeDropDown() { m_artikelSeite->DBCmbBoxGruppeDropDown(); }
void THauptFormular::DBCmbBoxMengeneinheitenDropDown() { m_artikelSeite->DBCmbBoxMengeneinheitenDropDown(); }
void THauptFormular::DBEditBestelltAmExit() { m_artikelSeite->DBEditBestelltAmExit(); }
void THauptFormular::DBEditLieferZeitExit() { m_artikelSeite->DBEditLieferZeitExit(); }
void THauptFormular::DBEditArtikelnrExit() { m_artikelSeite->DBEditArtikelnrExit(); }
void THauptFormular::DBEditEKEuroExit() { m_artikelSeite->DBEditEKEuroExit(); }
void THauptFormular::DBEditEKExit() { m_artikelSeite->DBEditEKExit(); }
void THauptFormular::DBEditVKEuroExit() { m_artikelSeite->DBEditVKEuroExit(); }
void THauptFormular::DBEditVKExit() { m_artikelSeite->DBEditVKExit(); }
// The button number reaches the controller unchanged both here and in DBNavMainClick, so its
// meaning is decided there and the two calls can be matched by it.
void THauptFormular::DBNavMainBeforeAction(int knopf) { m_artikelSeite->DBNavMainBeforeAction(knopf); }
void THauptFormular::DBNavMainClick(int knopf) { m_artikelSeite->DBNavMainClick(knopf); }
// Timer1 is also among the controls handed over, so the controller holds the timer whose ticks
// arrive here.
void THauptFormular::Timer1Timer() { m_artikelSeite->Timer1Timer(); }
void THauptFormular::SpeedBtnStatistikBerechnenClick() { m_artikelSeite->SpeedBtnStatistikBerechnenClick(); }
void THauptFormular::SpeedBtnStatistikNaechsteSeiteClick() { m_artikelSeite->SpeedBtnStatistikNaechsteSeiteClick(); }
void THauptFormular::SpeedBtnStatistikVorherigeSeiteClick() { m_artikelSeite->SpeedBtnStatistikVorherigeSeiteClick(); }
void THauptFormular::SpeedBtnStatistikDruckenClick() { m_artikelSeite->SpeedBtnStatistikDruckenClick(); }
void THauptFormular::SpeedBtnStatistikGrafikKopierenClick() { m_artikelSeite->SpeedBtnStatistikGrafikKopierenClick(); }
// This field sits on the goods-out page, yet its double click goes to the article page controller.
// Its change handler, EditWarenausgangMengeChange, goes to m_buchungsSeiten, so two controllers
// work on the same field.
void THauptFormular::EditWarenausgangMengeDblClick() { m_artikelSeite->EditWarenausgangMengeDblClick(); }
void THauptFormular::SpeedBtnZugLagerorteSperrenClick() { m_artikelSeite->SpeedBtnZugLagerorteSperrenClick(); }
void THauptFormular::SpeedBtnHauptLagerortClick() { m_artikelSeite->SpeedBtnHauptLagerortClick(); }
void THauptFormular::SpeedBtnZugLagerorteWarenausgangClick() { m_artikelSeite->SpeedBtnZugLagerorteWarenausgangClick(); }
void THauptFormular::SpeedBtnZugLagerorteZeigenClick() { m_artikelSeite->SpeedBtnZugLagerorteZeigenClick(); }
void THauptFormular::SpeedBtnZugLagerorteDruckenClick() { m_artikelSeite->SpeedBtnZugLagerorteDruckenClick(); }
void THauptFormular::SpeedBtnZugLieferantenAktuellerLieferantClick() {
    m_artikelSeite->SpeedBtnZugLieferantenAktuellerLieferantClick();
}
void THauptFormular::SpeedBtnZugLieferantenNeuClick() { m_artikelSeite->SpeedBtnZugLieferantenNeuClick(); }
void THauptFormular::SpeedBtnZugLieferantenSpeichernClick() { m_artikelSeite->SpeedBtnZugLieferantenSpeichernClick(); }
void THauptFormular::SpeedBtnZugLieferantenLoeschenClick() { m_artikelSeite->SpeedBtnZugLieferantenLoeschenClick(); }
void THauptFormular::SpeedBtnZugLieferantenDruckenClick() { m_artikelSeite->SpeedBtnZugLieferantenDruckenClick(); }
// No mouse event is passed on, so the controller learns neither the button nor the position from
// this call.
void THauptFormular::DBGridLieferantenMouseDown() { m_artikelSeite->DBGridLieferantenMouseDown(); }
