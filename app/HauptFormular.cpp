// The main window: creation, show, close and the globals of its unit.
#include "HauptFormular.h"

#include "datamodule/DataModuleMain.h"
#include "events/Ereignisse.h"
#include "routines/Feldpositionen.h"
#include "routines/Lesemodus.h"
#include "routines/Meldungen.h"
#include "routines/UtilityDialoge.h"
#include "routines/UtilityListen.h"
#include "dialogs/Dialogs.h"
#include "widgets/BindForm.h"

#include <QApplication>
#include <QCloseEvent>
#include <QRegularExpression>
#include <QDate>
#include <QMenu>
#include <QTabBar>
#include <QTimer>

int Sprachnummer = 0;
bool KundenAendernGesperrt = false;
QString StammdatenGrundSelect;
QString SerienChargenSelect;
QString SerienChargenAltSelect;
quint16 AktJahr = 0, AktMonat = 0, AktTag = 0;
QString AktJahrText, AktMonatName;
const std::array<QString, 13> MonatsNamen = {
    QString(),           QStringLiteral("Januar"),  QStringLiteral("Februar"),  QStringLiteral("März"),
    QStringLiteral("April"),   QStringLiteral("Mai"),     QStringLiteral("Juni"),     QStringLiteral("Juli"),
    QStringLiteral("August"),  QStringLiteral("September"), QStringLiteral("Oktober"), QStringLiteral("November"),
    QStringLiteral("Dezember")};
const std::array<QString, 13> MonatsErsterTag = {
    QString(),          QStringLiteral("01.01"), QStringLiteral("01.02"), QStringLiteral("01.03"),
    QStringLiteral("01.04"), QStringLiteral("01.05"), QStringLiteral("01.06"), QStringLiteral("01.07"),
    QStringLiteral("01.08"), QStringLiteral("01.09"), QStringLiteral("01.10"), QStringLiteral("01.11"),
    QStringLiteral("01.12")};
// February is always the 28th: the period filters of the other windows use
// these texts as they are.
const std::array<QString, 13> MonatsLetzterTag = {
    QString(),          QStringLiteral("31.01"), QStringLiteral("28.02"), QStringLiteral("31.03"),
    QStringLiteral("30.04"), QStringLiteral("31.05"), QStringLiteral("30.06"), QStringLiteral("31.07"),
    QStringLiteral("31.08"), QStringLiteral("30.09"), QStringLiteral("31.10"), QStringLiteral("30.11"),
    QStringLiteral("31.12")};
QString SortierFeld = QStringLiteral("ARTIKELNUMMER");
bool SucheVonAnfang = true;
TFilterdaten Filterdaten;
bool LayoutMainGeladen = false, LayoutWEGeladen = false, LayoutWAGeladen = false, LayoutWUGeladen = false,
     LayoutZugLieferGeladen = false;

THauptFormular* HauptFormular = nullptr;

namespace {

const char* const kStammdatenGrundSelect =
    "Select Artikelnummer, Artikelbezeichnung1,Artikelbezeichnung2,Artikelbezeichnung3,Gruppe,Mengeneinheit,"
    "EK_EURO,VK_EURO,EK_2W,VK_2W,Lagerbestand,Mindestbestand,Bestellbestand,Maximalbestand,ReservierterBestand,"
    "Letzter_We,Letzter_Wa,Letzte_Umb,Bestellnummer,Bestelldatum,Bestellmenge,Lieferzeit,Liefertermin,"
    "Rabatt_Aufschlag,Haltbarkeit_Tage,Erford_Lager,Erford_Lagerorttyp,Verpackungseinheit,Lieferant_Name1,"
    "Lieferant_Name2,Lieferant_Name3,Artikelnr_Lieferant,Artikel_Angelegt,Mindestbestellmenge,Artikel_Geaendert,"
    "Freifeld1,Freifeld2,Freifeld3,Freifeld4,Freifeld5,Freifeld6,Freifeld7,Freifeld8,Freifeld9,Freifeld10,"
    "Vorgabe_We_Menge,Vorgabe_Wa_Menge,Vorgabe_Wa_Mindestmenge,Vorlage_Termin,Vorlage_Grund, Lagerbestand_Paletten, "
    "Verpackungseinheit_Paletten, Lieferant_Strasse, Lieferant_Plz, Lieferant_Ort, Lieferant_Land, Lieferant_Nr,"
    "Laenge_mm, Breite_mm, Hoehe_mm, Gewicht_kg, Memo  from Stammdaten ";

// Panels of the status bar: a coloured background needs the palette role
// the label paints with.
void panelFaerben(QWidget* panel, const QColor& hintergrund, const QColor& schrift) {
    QPalette pal = panel->palette();
    if (hintergrund.isValid()) pal.setColor(QPalette::Window, hintergrund);
    if (schrift.isValid()) pal.setColor(QPalette::WindowText, schrift);
    panel->setPalette(pal);
    panel->setAutoFillBackground(hintergrund.isValid());
}

// Editable combos of the booking pages take at most 30 characters.
void hoechstens30Zeichen(QComboBox* box) {
    if (box->lineEdit()) box->lineEdit()->setMaxLength(30);
}

} // namespace

THauptFormular::THauptFormular(QWidget* parent) : QMainWindow(parent) {
    setupUi(this);
    ::HauptFormular = this;
    steuerelementeEinrichten();
    datenquellenBinden();
    listenAnmelden();
    sortiermenueAnlegen();
    menueVerbinden();
    gridsVerbinden();
    // The read-mode switch and the table rules drive the window through its views.
    TEreignisse::instanz().sichtAnmelden(this);
    UBildAnzeigeSetzen(ImgBild, PanBild);
    // Wheel steps reach the focused quantity field wherever the mouse is.
    qApp->installEventFilter(this);
    // An error of the create handler is shown; the window is built all the same.
    Dlg::guarded([this] { FormCreate(); });
}

THauptFormular::~THauptFormular() {
    qApp->removeEventFilter(this);
    TEreignisse::instanz().sichtAbmelden(this);
    if (::HauptFormular == this) ::HauptFormular = nullptr;
}

QWidget* THauptFormularErzeugen() {
    return new THauptFormular;
}

// What the layout file cannot say: hidden tabs, the memo indicator in the
// corner of the article pages, colours and the non-visual parts.
void THauptFormular::steuerelementeEinrichten() {
    setMinimumSize(1010, 757);
    PageCtrlMain->tabBar()->setStyleSheet(QStringLiteral("QTabBar::tab { min-width: 100px; }"));
    PageCtrlArtikelWeitereSeiten->setTabVisible(PageCtrlArtikelWeitereSeiten->indexOf(TabSheetArtikelVorgaben), false);
    PageCtrlArtikelWeitereSeiten->setTabVisible(PageCtrlArtikelWeitereSeiten->indexOf(TabSheetStatistik), false);

    PanArtikelMemoLED->setFrameShape(QFrame::NoFrame);
    PanArtikelMemoLED->setFixedSize(10, 10);
    PageCtrlStammdaten->setCornerWidget(PanArtikelMemoLED, Qt::TopRightCorner);
    panelFaerben(PanArtikelMemoLED, palette().color(QPalette::Button), QColor());

    // The info line: white on the button shadow until the settings colour it.
    for (QWidget* text : {static_cast<QWidget*>(DBTextArtikelnrKopf), static_cast<QWidget*>(DBTextGruppeKopf),
                          static_cast<QWidget*>(DBTextArtikelbezeichnungKopf),
                          static_cast<QWidget*>(DBTextArtikelbezeichnung2Kopf),
                          static_cast<QWidget*>(DBTextArtikelbezeichnung3Kopf),
                          static_cast<QWidget*>(DBTextLagerbestandKopf)})
        panelFaerben(text, palette().color(QPalette::Dark), Qt::white);

    panelFaerben(PanFilter, QColor(), Qt::red);
    panelFaerben(PanGlobalEdit, Qt::red, QColor());
    PanStatus->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    PanMessages->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    // The navigator is one toolbar row high, its buttons square.
    DBNavMain->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    DBNavMain->setFixedHeight(SpeedBtnSuchen->sizeHint().height() + 4);
    DBNavMain->setFixedWidth(9 * (SpeedBtnSuchen->sizeHint().height() + 4));
    DBNavMain->setVisibleButtons(Widgets::TDBNavigator::kAllButtons & ~Widgets::TDBNavigator::bit(Widgets::TDBNavigator::Edit));
    for (Widgets::TDBGrid* g : {DBGridWareneingaenge, DBGridWarenausgaenge, DBGridWarenumbuchungen, DBGridLagerorte,
                                DBGridLieferanten})
        g->setReadOnly(true);
    CmbBoxStammdatenSuchbegriff->setMaxVisibleItems(20);
    for (QComboBox* box : findChildren<QComboBox*>(QRegularExpression(QStringLiteral("^CmbBoxWare.*(Sachbearbeiter|Bemerkungen\\d*|Kundennummer)$"))))
        hoechstens30Zeichen(box);
    Bestellberwachung1->menuAction()->setVisible(false);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(60000);
}

void THauptFormular::datenquellenBinden() {
    if (!DataModuleMain) return;
    Widgets::bindForm(this, [](const QString& name) { return DataModuleMain->datenquelle(name); });
}

// The drop-downs that the shared list routines fill, by control name.
void THauptFormular::listenAnmelden() {
    UListeAnmelden(QStringLiteral("CmbBoxStammdatenSuchbegriff"), CmbBoxStammdatenSuchbegriff);
    UListeAnmelden(QStringLiteral("DBCmbBoxGruppe"), DBCmbBoxGruppe);
    UListeAnmelden(QStringLiteral("DBCmbBoxMengeneinheiten"), DBCmbBoxMengeneinheiten);
    for (QComboBox* box : findChildren<QComboBox*>(QRegularExpression(QStringLiteral("^CmbBoxWare.*Bemerkungen\\d*$"))))
        UListeAnmelden(box->objectName(), box);
}

void THauptFormular::FormCreate() {
    Sprachnummer = 0;
    KundenAendernGesperrt = false;
    StammdatenLesemodus = false;

    // Selecting the first entries runs the choices' click handlers as a
    // user's pick would: the search bar and the movement grids set up.
    RadioGrpStammdatenSuchmodus->setItemIndex(0);
    CmbBoxStammdatenSuchenOperator->setCurrentIndex(0);
    RadioGrpWETabellenansichtUmschalter->setItemIndex(0);
    RadioGrpWATabellenansichtUmschalter->setItemIndex(0);

    DateTimePckVorlagedatum->setDate(QDate::currentDate());

    Artikelnummer1->setChecked(true);
    QFont unterstrichen = LblArtikelnummer->font();
    unterstrichen.setUnderline(true);
    LblArtikelnummer->setFont(unterstrichen);

    StammdatenGrundSelect = QString::fromLatin1(kStammdatenGrundSelect);
    SerienChargenSelect =
        QStringLiteral("Select * From Seriennummern Order By Eingangsdatum desc, E_Uhrzeit desc, Serienchargennummer desc");
    SerienChargenAltSelect =
        QStringLiteral("Select * From Seriennummern_alt Order By Ausgangsdatum desc, A_Uhrzeit desc, Serienchargennummer desc");

    try {
        PanStatus->setText(QStringLiteral("Artikel ") + QString::number(DataModuleMain->ZQueryMain->recNo()));
    } catch (...) {
    }

    PageCtrlMain->setCurrentWidget(TabSheetStammdaten);
    PageCtrlStammdaten->setCurrentWidget(TabSheetArtikel);
    PageCtrlArtikelWeitereSeiten->setCurrentWidget(TabSheetLagerorte);

    try {
        DBCmbBoxLagerorttypDropDown();
        const int i = DBCmbBoxLagerorttyp->findText(DataModuleMain->ZQueryMain->value(QStringLiteral("ERFORD_LAGERORTTYP")).toString());
        if (i >= 0) DBCmbBoxLagerorttyp->setCurrentIndex(i);
    } catch (...) {
    }

    const QDate heute = QDate::currentDate();
    AktJahr = quint16(heute.year());
    AktMonat = quint16(heute.month());
    AktTag = quint16(heute.day());
    AktJahrText = QString::number(AktJahr);
    AktMonatName = MonatsNamen[AktMonat];

    USuchbegriffeLaden(QStringLiteral("Main"));
}

// The location types offered for the article: an empty entry first, then
// every row of LAGERORTTYP, in the order of the other sorted drop-downs.
void THauptFormular::DBCmbBoxLagerorttypDropDown() {
    DBCmbBoxLagerorttyp->setUpdatesEnabled(false);
    QStringList typen{QString()};
    try {
        Db::Dataset* ds = DataModuleMain->ZTblErfLagerorttyp;
        for (bool ok = ds->first(); ok && !ds->eof(); ds->next())
            typen << ds->value(QStringLiteral("LAGERORTTYP")).toString();
        UListeSortieren(typen);
    } catch (...) {
        typen.clear();
    }
    DBCmbBoxLagerorttyp->setItems(typen);
    DBCmbBoxLagerorttyp->setUpdatesEnabled(true);
}

void THauptFormular::FormShow() {
    UGruppenLaden();
    UMengeneinheitenLaden();
    // The refill empties the drop-downs' text: they show the current
    // article's group and unit again.
    for (Widgets::TDBComboBox* box : {DBCmbBoxGruppe, DBCmbBoxMengeneinheiten}) box->setItems(box->items());
    try {
        DataModuleMain->ZQueryMain->first();
    } catch (...) {
    }
    // The memo was loaded before its indicator was connected.
    DBMemoArtikelChange();
    DBEditArtikelbez->setFocus();
}

void THauptFormular::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (!event->spontaneous()) Dlg::guarded([this] { FormShow(); });
}

// Stores the search-term histories; the first failure ends the storing
// (quietly), and the window closes all the same.
void THauptFormular::FormClose() {
    if (!USuchbegriffeSpeichern(QStringLiteral("Main"))) return;
    // The customer form announces its search list only when the customer
    // module was started.
    if (!UAngemeldeteListe(QStringLiteral("CmbBoxKundenSuchbegriff"))) return;
    if (!USuchbegriffeSpeichern(QStringLiteral("Kunde"))) return;
    USuchbegriffeSpeichern(QStringLiteral("Auftrag"));
}

void THauptFormular::closeEvent(QCloseEvent* event) {
    try {
        FormClose();
    } catch (...) {
    }
    event->accept();
}

void THauptFormular::SpeedBtnProgrammendeClick() {
    QString text;
    UMeldungstextHolen(Sprachnummer, 1, text);
    if (Dlg::askYesNo(text)) close();
}
