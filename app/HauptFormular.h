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
#include "articles/ArtikelSeitenSteuerung.h"
#include "bookings/BuchungsSeitenSteuerung.h"
#include "routines/HauptfensterWerte.h"
#include "articles/ArtikelSicht.h"
#include "dialogs/ErrorDisplay.h"
#include "routines/Lesemodus.h"

#include <QMainWindow>
#include <QString>

class QMenu;
class QTimer;

class THauptFormular : public QMainWindow,
                       public Ui::HauptFormular,
                       public TArtikelSicht,
                       public TLesemodusSicht {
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

    TArtikelSeitenSteuerung* m_artikelSeiten = nullptr;
    TBuchungsSeitenSteuerung* m_buchungsSeiten = nullptr;
    bool m_gezeigt = false;
};

extern THauptFormular* HauptFormular;

// Creates the main window (FormCreate runs inside); the program's start
// passes this to UProgrammAusfuehren.
QWidget* THauptFormularErzeugen();
