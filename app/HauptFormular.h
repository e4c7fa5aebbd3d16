#pragma once
// The main window, a shell: the article master data of the current row of
// the article list on its pages, the three booking pages, the toolbar and
// menus that open every other window. The article pages and the booking
// pages have controllers in their areas (TArtikelSeitenSteuerung,
// TBuchungsSeitenSteuerung) that hold their handlers; the window keeps the
// handlers' names as one-line forwarders. The values of the window that the
// other windows read stand in routines/HauptfensterWerte.h.
//
// The window's code is split: HauptFormular.cpp (creation, show, close),
// HauptFormularMenu.cpp (menus, toolbar and the windows they open),
// HauptFormularGrids.cpp (the article pages' forwarders), HauptFormularMenge.cpp
// (the booking pages' forwarders and the mouse wheel).

#include "ui_HauptFormular.h"
#include "articles/ArtikelBestellansichten.h"
#include "articles/ArtikelBilder.h"
#include "articles/ArtikelDokumente.h"
#include "articles/ArtikelSeite.h"
#include "articles/ArtikelSeitenSteuerung.h"
#include "bookings/BuchungsSeitenSteuerung.h"
#include "routines/HauptfensterWerte.h"
#include "articles/ArtikelSicht.h"
#include "dialogs/ErrorDisplay.h"
#include "routines/Lesemodus.h"
#include "reports/ReportSichten.h"
#include "reports/ReportSteuerungLiLab.h"
#include "settings/EinstellungenSicht.h"

#include <QMainWindow>
#include <QString>

class QMenu;
class QTimer;

class THauptFormular : public QMainWindow,
                       public Ui::HauptFormular,
                       public TArtikelSicht,
                       public TLesemodusSicht,
                       public TEinstellungenSicht,
                       public TSerienChargenGridSicht,
                       public TArtikelSeitenSicht,
                       public TReportArtikelSicht {
    Q_OBJECT
public:
    explicit THauptFormular(QWidget* parent = nullptr);
    ~THauptFormular() override;

    // --- the window --------------------------------------------------------------
    void FormCreate();
    void FormShow();
    void FormClose();
    void SpeedBtnProgrammendeClick();
    // Refills the location-type choice of the article page.
    void DBCmbBoxLagerorttypDropDown();

    // --- menus and toolbar (HauptFormularMenu.cpp) ---------------------------------------------
    void Bearbeiten1Click();
    void BearbeitenMenueAktualisieren();
    void Ausschneiden1Click();
    void Kopieren1Click();
    void Einfuegen1Click();
    void SpeedBtnSchreibschutzClick();
    void Report1Click();
    void ErsteSchritte1Click();
    void Kalender1Click();
    void Handbuch1Click();
    void Info1Click();
    // The file name of the manual in the working directory.
    static QString HandbuchDatei();

    // --- article pages (TArtikelSeitenSteuerung) ----------------------------------------
    void PageCtrlStammdatenChange();
    void PageCtrlArtikelWeitereSeitenChange();
    void DBGridStammdatenDblClick();
    void TabSheetArtikelVorgabenShow();
    void SpeedBtnVorgabeSpeichernClick();
    void DBMemoArtikelChange();
    void DBGridStammdatenMouseDown();
    // sorting, search bar and filter of the article list
    bool StammdatenSortieren(const QString& spalte);
    void LabelGrundstellung();
    void PopUpMenueGrundstellung();
    void SpeedBtnSortierungClick();
    void Sortierung1Click();
    void Artikelnummer1Click();
    void Artikelbezeichnung1Click();
    void Artikelbezeichnung21Click();
    void Artikelbezeichnung31Click();
    void Artikelgruppe1Click();
    void LieferantName1Click();
    void Lagerbestand1Click();
    void Bestellbestand1Click();
    void EKPreisEuro1Click();
    void VKPreisEuro1Click();
    void Freifeld11Click();
    void Freifeld21Click();
    void RadioGrpStammdatenSuchmodusClick();
    void SpeedBtnStammdatenSuchenClick();
    void CmbBoxStammdatenSuchbegriffChange();
    void CmbBoxStammdatenSuchenChange();
    void CmbBoxStammdatenSuchbegriffKeyPress();
    void DBGridStammdatenKeyPress();
    void SpeedBtnSuchenClick();
    void TabSheetArtikellisteEnter();
    void TabSheetArtikellisteExit();
    void SpeedBtnStammdatenAllesZeigenClick();
    void Suchfilteraus1Click();
    void PanFilterClick();
    void SpeedBtnStammdatenWiedervorlageClick();
    void SpeedBtnStammdatenArtikelhaltbarkeitDruckenClick();
    TArtikelSeitenSteuerung* artikelSeiten() const { return m_artikelSeiten; }
    // pictures and documents (TArtikelBilder, TArtikelDokumente)
    void SpeedBtnBildNeuClick();
    void SpeedBtnBildInTabelleSpeichernClick();
    void SpeedBtnBildoeffnenClick();
    void SpeedBtnBildSpeichernClick();
    void SpeedBtnBildLoeschenClick();
    void SpeedBtnBildaufClick();
    void SpeedBtnBildabClick();
    void ImgBildDblClick();
    void SpeedBtnDokumentNeuClick();
    void SpeedBtnDokumentOeffnenClick();
    void SpeedBtnDokumentSpeichernClick();
    void SpeedBtnDokumentLoeschenClick();
    void SpeedBtnDokumentAufClick();
    void SpeedBtnDokumentAbClick();
    // the article page, its locations, supplier pool and statistics (TArtikelSeite,
    // HauptFormularArtikelseite.cpp)
    void SpeedBtnKopierenClick();
    void DBCmbBoxGruppeDropDown();
    void DBCmbBoxMengeneinheitenDropDown();
    void DBEditBestelltAmExit();
    void DBEditLieferZeitExit();
    void DBEditArtikelnrExit();
    void DBEditEKEuroExit();
    void DBEditEKExit();
    void DBEditVKEuroExit();
    void DBEditVKExit();
    void DBNavMainBeforeAction(int knopf);
    void DBNavMainClick(int knopf);
    void Timer1Timer();
    void SpeedBtnStatistikBerechnenClick();
    void SpeedBtnStatistikNaechsteSeiteClick();
    void SpeedBtnStatistikVorherigeSeiteClick();
    void SpeedBtnStatistikDruckenClick();
    void SpeedBtnStatistikGrafikKopierenClick();
    void EditWarenausgangMengeDblClick();
    void SpeedBtnZugLagerorteSperrenClick();
    void SpeedBtnHauptLagerortClick();
    void SpeedBtnZugLagerorteWarenausgangClick();
    void SpeedBtnZugLagerorteZeigenClick();
    void SpeedBtnZugLagerorteDruckenClick();
    void SpeedBtnZugLieferantenAktuellerLieferantClick();
    void SpeedBtnZugLieferantenNeuClick();
    void SpeedBtnZugLieferantenSpeichernClick();
    void SpeedBtnZugLieferantenLoeschenClick();
    void SpeedBtnZugLieferantenDruckenClick();
    void DBGridLieferantenMouseDown();
    TArtikelSeite* artikelSeite() const { return m_artikelSeite; }
    void buchungsseiteVorbereiten() override;
    void warenausgangsseiteZeigen() override;
    void reportformularZeigen(int bericht) override;
    QString artikelnummerText() const override { return DBEditArtikelnr->text(); }
    // order monitoring views (TArtikelBestellansichten)
    void AlleBestellungen1Click();
    void FlligeBestellungen1Click();
    void HeuteLiefertermin1Click();
    void BestellfilterAktivieren(const QString& sql, bool mitDatum);
    void SpeedBtnBestellwesenClick();

    // --- booking pages (TBuchungsSeitenSteuerung) ---------------------------------------
    // One wheel step; false when the step had no effect.
    bool FormMouseWheelUp();
    bool FormMouseWheelDown();
    void MengeErhoehen();
    void MengeVerringern();
    // The quantity field of the booking page shown, when it has the focus.
    QLineEdit* MausradMengenfeld() const;
    void DBGridWareneingaengeMouseDown();
    void DBGridWarenausgaengeMouseDown();
    void DBGridWarenumbuchungenMouseDown();
    void PageCtrlMainChange();
    void SpeedBtnEingangSpeichernClick();
    void SpeedBtnWarenausgangSpeichernClick();
    void SpeedBtnWarenumbuchungSpeichernClick();
    void SpeedBtnEingangCancelClick();
    void SpeedBtnWarenausgangCancelClick();
    void SpeedBtnWarenumbuchungCancelClick();
    void EditWareneingangMengeChange();
    void EditWarenausgangMengeChange();
    void EditWarenumbuchungMengeChange();
    void SpeedBtnEingangDruckenClick();
    void SpeedBtnAusgangDruckenClick();
    void SpeedBtnUmbuchungDruckenClick();
    void SpeedBtnEingangVorlageClick();
    void SpeedBtnAusgangVorlageClick();
    void SpeedBtnWarenumbuchungVorlageClick();
    void SpeedBtnWareneingangGrafikClick();
    void SpeedBtnWarenausgangGrafikClick();
    void SpeedBtnWarenumbuchungAusgangslagerortGrafikClick();
    void SpeedBtnWarenumbuchungEingangslagerortGrafikClick();
    void SpeedBtnWareneingangAktuelleKdnrKopierenClick();
    void SpeedBtnWarenausgangAktuelleKdnrKopierenClick();
    void RadioGrpWETabellenansichtUmschalterClick();
    void RadioGrpWATabellenansichtUmschalterClick();
    void CmbBoxWareneingangBemerkungenDropDown();
    void CmbBoxWareneingangBemerkungen2DropDown();
    void CmbBoxWareneingangBemerkungen3DropDown();
    void CmbBoxWareneingangBemerkungen4DropDown();
    void CmbBoxWareneingangBemerkungen5DropDown();
    void CmbBoxWarenausgangBemerkungenDropDown();
    void CmbBoxWarenausgangBemerkungen2DropDown();
    void CmbBoxWarenausgangBemerkungen3DropDown();
    void CmbBoxWarenausgangBemerkungen4DropDown();
    void CmbBoxWarenausgangBemerkungen5DropDown();
    void CmbBoxWarenumbuchungBemerkungenDropDown();
    void CmbBoxWarenumbuchungBemerkungen2DropDown();
    void CmbBoxWarenumbuchungBemerkungen3DropDown();
    void CmbBoxWarenumbuchungBemerkungen4DropDown();
    void CmbBoxWarenumbuchungBemerkungen5DropDown();
    void CmbBoxWareneingangLagerortDrawItem(QPainter* painter, const QStyleOptionViewItem& option,
                                            const QModelIndex& index);
    void CmbBoxWarenumbuchungLagerortEingangDrawItem(QPainter* painter, const QStyleOptionViewItem& option,
                                                     const QModelIndex& index);
    bool EditWareneingangPreisKeyPress(QKeyEvent* taste);
    void SpeedBtnWASNInWarenausgangClick();
    int SerienChargenZeileSuchen(const QString& nummer, bool& doppelt) const;
    void SpeedBtnEingangEtikettenDruckenClick();
    void SpeedBtnStuecklistePruefenClick();
    TBuchungsSeitenSteuerung* buchungsSeiten() const { return m_buchungsSeiten; }

    // The pop-up menu of the article sort keys; its entries are the sort keys.
    QMenu* PopupMenuSortierung = nullptr;
    QAction* Artikelnummer1 = nullptr;
    // Re-reads the article data every minute while it runs; off at start.
    QTimer* Timer1 = nullptr;

    // --- the views the rules drive (HauptFormularSichten.cpp) ------------------------------
    void artikelseiteZeigen() override;
    void artikelnummerSperren(bool nurLesen, const QString& hinweis) override;
    void statusSetzen(const QString& text) override;
    bool statistikseiteGezeigt() const override;
    void statistikVerbergen(bool auchSeitenknoepfe) override;
    void bezeichnungenHinweisen(const QString& b1, const QString& b2, const QString& b3) override;
    void bestandsfarbenSetzen(const QColor& menge, const QColor& kopf, const QColor& kopfSchrift) override;
    void lagerorteTitelSetzen(const QString& text) override;
    bool bildseiteGezeigt() const override;
    bool bildLaden(const QString& pfad) override;
    void bildLeeren() override;
    void druckknopfFreigeben(Druckknopf knopf, bool an) override;
    void modusAnzeigen(const QString& text, const QColor& farbe, const QString& hinweis) override;
    void schreibschutzKnoepfeFreigeben(bool an) override;
    bool istAktivesFormular() const override;
    bool stammdatenseiteGezeigt() const override;

    // --- the settings start and the serial lists (HauptFormularEinstellungen.cpp) -------------
    void startsteuerelementeZeigen() override;
    void bildseiteZeigen(bool an) override;
    void dokumentseiteZeigen(bool an) override;
    void memoseiteZeigen(bool an) override;
    void bestellwesenZeigen(bool an) override;
    void kundenSteuerelementeZeigen() override;
    void stuecklistenSteuerelementeZeigen() override;
    void serienChargenSteuerelementeZeigen(const QString& modusText, bool browserVorhanden) override;
    void lokalKennzeichnen() override;
    void infozeileFaerben(const QColor& schrift, const QColor& hintergrund) override;
    void stammdatenKnoepfeFreigeben(bool an) override;
    void artikelbezeichnungBeschriften(int k, const QString& text) override;
    void freifeldZeigen(int k) override;
    void freifeldBeschriften(int k, const QString& text) override;
    void bemerkungZeigen(TBuchungsart art, int k) override;
    void bemerkungBeschriften(TBuchungsart art, int k, const QString& text) override;
    void nummerBeschriften(TBuchungsart art, const QString& text) override;
    void suchleisteAufbauen() override;
    void mengenfelderSperren() override;
    void grafikKnoepfeZeigen() override;
    void zweitwaehrungZeigen() override;
    void ekPreiseVerbergen() override;
    void vkPreiseVerbergen() override;
    void belegdruckVorwaehlen(bool an) override;
    void sachbearbeiterSetzen(const QStringList& namen) override;
    void nachschlagefelderSchliessen() override;
    void bemerkungslistenStil(TBemerkungsstil stil) override;
    void wePreisZeigen() override;
    void verpackungseinheitHochsetzen() override;
    // Data row k of a serial grid is its row k - 1 (the heading is the grid's header).
    int serienChargenZeilen(int welcheDaten) const override;
    QString serienChargenZelle(int welcheDaten, int datensatz, int spalte) const override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Connects a signal to a handler of the window. The handler may run
    // outside any event (a signal emitted by code), so an error it lets
    // escape goes to the general error display right here.
    template <class Sender, class Signal>
    void verbinden(Sender* sender, Signal signal, void (THauptFormular::*handler)()) {
        connect(sender, signal, this, [this, handler] { Dlg::guarded([this, handler] { (this->*handler)(); }); });
    }
    void steuerelementeEinrichten();
    void datenquellenBinden();
    void listenAnmelden();
    void menueVerbinden();
    void oeffnerVerbinden();
    void seitenSteuerungenAnlegen();
    void artikelSeiteAnlegen();

    TArtikelSeitenSteuerung* m_artikelSeiten = nullptr;
    TArtikelBilder* m_artikelBilder = nullptr;
    TArtikelDokumente* m_artikelDokumente = nullptr;
    TArtikelBestellansichten* m_bestellansichten = nullptr;
    TArtikelSeite* m_artikelSeite = nullptr;
    TBuchungsSeitenSteuerung* m_buchungsSeiten = nullptr;
    bool m_gezeigt = false;
};

extern THauptFormular* HauptFormular;

// Creates the main window (FormCreate runs inside); the program's start
// passes this to UProgrammAusfuehren.
QWidget* THauptFormularErzeugen();
