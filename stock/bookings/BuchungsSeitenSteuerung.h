#pragma once
// The three booking pages of the main window (receipt, issue, transfer):
// entering a page, booking, discarding, the quantity and price fields, the
// movement reports, templates, location charts, the current customer, the
// table views, the remark histories, serial numbers into the issue, labels
// and the bill-of-materials report; the mouse wheel on the quantity fields,
// the colouring of a quantity above the stock, and the movement grids
// (colours, stored layouts). The controller holds the pages' handlers and
// drives the controls it is given; the main window forwards its handlers here.
//
// The issue and transfer branches (book, discard, report, template store,
// preparation of those pages) call the routines of bookings/issue and
// bookings/transfer with the pages' controls.

#include "bookings/chart/GrafikSicht.h"
#include "bookings/issue/WarenausgangSeite.h"
#include "bookings/receipt/WareneingangSeite.h"
#include "bookings/templates/QuickbuchSicht.h"
#include "bookings/transfer/WarenumbuchungSeite.h"

#include <QObject>
#include <QString>
#include <QStyledItemDelegate>
#include <array>
#include <functional>
#include <optional>

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QSpinBox;
class QTableWidget;
class QTabWidget;
class QWidget;
namespace Widgets {
class TDBGrid;
class TDBRadioGroup;
} // namespace Widgets

// One wheel step on a quantity text: up raises it by 1, down lowers a
// quantity above 1 by 1; an empty text becomes "1" either way. std::nullopt
// when the text is not a number (the step then has no effect).
std::optional<QString> UMengeSchritt(const QString& menge, bool hoch);

// Draws one entry of a location choice: the choice's font colour, on lime
// green for the first `eigene` entries (the article's own locations), else
// on the choice's background; the text 2 pixels from the left, 1 from the top.
void ULagerortEintragZeichnen(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index,
                              int eigene);

// The delegate of the receipt location choice and the transfer target
// choice; `eigene` gives the count of own locations at the head.
class TLagerortDelegate : public QStyledItemDelegate {
public:
    TLagerortDelegate(std::function<void(QPainter*, const QStyleOptionViewItem&, const QModelIndex&)> zeichnen,
                      QObject* parent);
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    std::function<void(QPainter*, const QStyleOptionViewItem&, const QModelIndex&)> m_zeichnen;
};

// A price key: true when it is dropped (anything but the digits, backspace
// and the locale's decimal separator).
bool UPreistasteVerwerfen(const QString& zeichen);

// The customer form as the booking pages use it: the user looks for a
// customer; afterwards the current customer's number, name, second name and
// town. The customer module offers this view; without it the pages tell that
// no customer can be reached (message 353).
class TKundenAuswahlSicht : public TSicht {
public:
    // Shows the customer list modally; false when no current customer can be read.
    virtual bool aktuellenKundenWaehlen(QString& kdnr, QString& name, QString& name2, QString& ort) = 0;
};

// The controls of the booking pages the controller drives.
struct TBuchungsSeiten {
    QWidget* fenster = nullptr; // the window: its palette
    QTabWidget* PageCtrlMain = nullptr;
    QWidget* TabSheetStammdaten = nullptr;
    QWidget* TabSheetWareneingang = nullptr;
    QWidget* TabSheetWarenausgang = nullptr;
    QWidget* TabSheetWarenumbuchung = nullptr;
    QLineEdit* EditWareneingangMenge = nullptr;
    QLineEdit* EditWarenausgangMenge = nullptr;
    QLineEdit* EditWarenumbuchungMenge = nullptr;
    Widgets::TDBGrid* DBGridWareneingaenge = nullptr;
    Widgets::TDBGrid* DBGridWarenausgaenge = nullptr;
    Widgets::TDBGrid* DBGridWarenumbuchungen = nullptr;
    Widgets::TDBRadioGroup* RadioGrpWETabellenansichtUmschalter = nullptr;
    Widgets::TDBRadioGroup* RadioGrpWATabellenansichtUmschalter = nullptr;
    QComboBox* CmbBoxWareneingangLagerort = nullptr;
    QComboBox* CmbBoxWarenausgangLagerort = nullptr;
    QComboBox* CmbBoxWarenumbuchungLagerortAusgang = nullptr;
    QComboBox* CmbBoxWarenumbuchungLagerortEingang = nullptr;
    QTableWidget* StringGridWESerienChargen = nullptr;
    QTableWidget* StringGridWASerienChargen = nullptr;

    // Receipt page.
    QAbstractButton* SpeedBtnEingangSpeichern = nullptr;
    QAbstractButton* SpeedBtnEingangCancel = nullptr;
    QAbstractButton* SpeedBtnEingangVorlage = nullptr;
    QAbstractButton* SpeedBtnEingangDrucken = nullptr;
    QAbstractButton* SpeedBtnEingangEtikettenDrucken = nullptr;
    QAbstractButton* SpeedBtnStuecklistePruefen = nullptr;
    QAbstractButton* SpeedBtnWareneingangGrafik = nullptr;
    QAbstractButton* SpeedBtnWareneingangAktuelleKdnrKopieren = nullptr;
    QDateEdit* DateTimePckWareneingangEingangsdatum = nullptr;
    QLineEdit* EditWareneingangPreis = nullptr;
    QLineEdit* EditWareneingangNummer = nullptr;
    QComboBox* CmbBoxWareneingangSachbearbeiter = nullptr;
    std::array<QComboBox*, 10> CmbBoxWareneingangBemerkungen{};
    std::array<QLabel*, 10> LblWareneingangNameBemerkung{};
    QComboBox* CmbBoxWareneingangKundennummer = nullptr;
    QCheckBox* ChkBoxWareneingangDrucken = nullptr;
    QLabel* LBLWETabellenansicht = nullptr;
    QLabel* LblEingangAnzahlEtiketten = nullptr;
    QLineEdit* MEditEingangAnzahlEtiketten = nullptr;
    QSpinBox* UpDownEingangAnzahlEtiketten = nullptr;

    // Issue page.
    QAbstractButton* SpeedBtnWarenausgangSpeichern = nullptr;
    QAbstractButton* SpeedBtnWarenausgangCancel = nullptr;
    QAbstractButton* SpeedBtnAusgangVorlage = nullptr;
    QAbstractButton* SpeedBtnAusgangDrucken = nullptr;
    QAbstractButton* SpeedBtnWarenausgangGrafik = nullptr;
    QAbstractButton* SpeedBtnWarenausgangAktuelleKdnrKopieren = nullptr;
    QAbstractButton* SpeedBtnWASNInWarenausgang = nullptr;
    QLineEdit* EditWarenausgangPreis = nullptr;
    QComboBox* CmbBoxWarenausgangSachbearbeiter = nullptr;
    std::array<QComboBox*, 10> CmbBoxWarenausgangBemerkungen{};
    std::array<QLabel*, 10> LblWarenausgangNameBemerkung{};
    QComboBox* CmbBoxWarenausgangKundennummer = nullptr;
    QLabel* LblWATabellenansicht = nullptr;
    QLabel* LblWASNModus = nullptr;
    QLineEdit* EditWarenausgangNummer = nullptr;
    QDateEdit* DateTimePckWarenausgangAusgangsdatum = nullptr;
    QCheckBox* ChkBoxWarenausgangDrucken = nullptr;

    // Transfer page.
    QAbstractButton* SpeedBtnWarenumbuchungSpeichern = nullptr;
    QAbstractButton* SpeedBtnWarenumbuchungCancel = nullptr;
    QAbstractButton* SpeedBtnWarenumbuchungVorlage = nullptr;
    QAbstractButton* SpeedBtnUmbuchungDrucken = nullptr;
    QAbstractButton* SpeedBtnWarenumbuchungAusgangslagerortGrafik = nullptr;
    QAbstractButton* SpeedBtnWarenumbuchungEingangslagerortGrafik = nullptr;
    QComboBox* CmbBoxWarenumbuchungSachbearbeiter = nullptr;
    std::array<QComboBox*, 10> CmbBoxWarenumbuchungBemerkungen{};
    std::array<QLabel*, 10> LblWarenumbuchungNameBemerkung{};
    QLineEdit* EditWarenumbuchungNummer = nullptr;
    QDateEdit* DateTimePckWarenumbuchungUmbuchungsdatum = nullptr;
    QCheckBox* ChkBoxWarenumbuchungDrucken = nullptr;
};

class TBuchungsSeitenSteuerung : public QObject, public TGrafikSeitenSicht, public TQuickbuchSeitenSicht {
    Q_OBJECT
public:
    // Registers the movement grids under their layout keys, sets their
    // colours and connects their right click; registers the set-up of the
    // serial grids; connects the pages' controls to their handlers and offers
    // the location chart and the template window the pages' controls.
    explicit TBuchungsSeitenSteuerung(const TBuchungsSeiten& seiten, QObject* parent = nullptr);
    ~TBuchungsSeitenSteuerung() override;

    TGrafikSeitenfelder grafikSeitenfelder() const override;
    TQuickbuchSeite quickbuchSeite(QChar art) const override;
    void quickbuchSeiteVorbereiten(QChar art) override;

    // The receipt page's controls as its routines take them.
    TWareneingangFelder wareneingangFelder() const;
    // The issue and transfer pages' controls as their routines take them;
    // a Yes to the further-booking question prepares the page anew.
    TWarenausgangSeite warenausgangSeite();
    TWarenumbuchungSeite warenumbuchungSeite();

    // Prepares the page now shown (cleared, proposals, preset, focus, its
    // journal opened and the others closed, its layout loaded once); the
    // master-data page closes the three journals.
    void PageCtrlMainChange();
    // Locations were kept elsewhere (the location form closed): the receipt
    // or transfer page showing refills its location proposals; other pages and
    // any failure are left alone.
    void LagerorteBearbeitet();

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
    // The drop-down of remark field `feld` (1 to 5) of a page ('E', 'A', 'U').
    void BemerkungenDropDown(QChar seite, int feld);
    void CmbBoxWareneingangLagerortDrawItem(QPainter* painter, const QStyleOptionViewItem& option,
                                            const QModelIndex& index);
    void CmbBoxWarenumbuchungLagerortEingangDrawItem(QPainter* painter, const QStyleOptionViewItem& option,
                                                     const QModelIndex& index);
    // A key typed into a price field: true when it is dropped.
    bool EditWareneingangPreisKeyPress(QKeyEvent* taste);
    void SpeedBtnWASNInWarenausgangClick();
    // The target line of the issue serial grid for a number: the first line
    // whose number cell is empty; -1 when none is (full) or the number stands
    // above it (doppelt).
    int SerienChargenZeileSuchen(const QString& nummer, bool& doppelt) const;
    void SpeedBtnEingangEtikettenDruckenClick();
    void SpeedBtnStuecklistePruefenClick();

    // The receipt page's location proposals for the current article.
    void Wareneingang_LagerortVorschlag();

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

private:
    // Connects a signal to a handler. The handler may run outside any event
    // (a signal emitted by code), so an error it lets escape goes to the
    // general error display right here.
    template <class Sender, class Signal>
    void verbinden(Sender* sender, Signal signal, void (TBuchungsSeitenSteuerung::*handler)());
    void gridsVerbinden();
    void knoepfeVerbinden();
    void felderVerbinden();
    bool eventFilter(QObject* objekt, QEvent* e) override;
    void seiteVorbereiten(QWidget* seite);
    void journaleSchalten(QWidget* seite);
    void fokusSetzen(QLineEdit* menge, QComboBox* lagerort);
    void mengeGeaendert(QLineEdit* menge, std::initializer_list<QAbstractButton*> knoepfe);
    void grafikZeigen(const QString& caption, bool mengeZeigen, bool quelle, QComboBox* auswahl);
    void kundeKopieren(QComboBox* kundennummer);
    void mengeFaerben(QLineEdit* feld, bool rot);
    double artikelLagerbestand() const;

    TBuchungsSeiten m_s;
};

// Registers the booking pages' grid layout keys ("WE", "WA", "WU") and the
// template window with the start; app/ calls it at start.
void BuchungsSeitenAnmelden();
