// The main window: creation, show, close, and the controllers of its pages.
#include "HauptFormular.h"
#include "bookings/editor/WarenbewegungenEditWerte.h"

#include "datamodule/ArtikelSpalten.h"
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

// Builds the main window, prepares it for its first show and stores the search-term histories when
// it closes. The constructor runs in a fixed order: the layout creates the controls, they are set
// up and bound to the data module, the controllers take pointers to them, and FormCreate chooses
// the starting state last. FormShow then runs from showEvent and FormClose from closeEvent.
// Handlers that stand outside the window reach it through this global pointer, which the
// constructor sets and the destructor clears.
THauptFormular* HauptFormular = nullptr;

namespace {

// Panels of the status bar: a coloured background needs the palette role
// the label paints with.
void panelFaerben(QWidget* panel, const QColor& hintergrund, const QColor& schrift) {
    // Works on a copy of the panel's palette, so the roles not named here keep their colours. An
    // invalid QColor means "leave this part alone": QColor() with red changes the text to red and
    // touches no background.
    QPalette pal = panel->palette();
    if (hintergrund.isValid()) pal.setColor(QPalette::Window, hintergrund);
    if (schrift.isValid()) pal.setColor(QPalette::WindowText, schrift);
    panel->setPalette(pal);
    // Qt paints a child's Window colour just when auto-fill is on. Passing an invalid background
    // therefore also switches off a fill that an earlier call had switched on.
    panel->setAutoFillBackground(hintergrund.isValid());
}

// Editable combos of the booking pages take at most 30 characters.
void hoechstens30Zeichen(QComboBox* box) {
    // A combo that is not editable has no line edit and returns null here, so it is passed over.
    if (box->lineEdit()) box->lineEdit()->setMaxLength(30);
}

} // namespace

THauptFormular::THauptFormular(QWidget* parent) : QMainWindow(parent) {
    // Must come first: the control pointers used in the following steps are set by it.
    setupUi(this);
    ::HauptFormular = this;
    steuerelementeEinrichten();
    datenquellenBinden();
    listenAnmelden();
    // Comes before FormCreate, which checks the sort entry Artikelnummer1. That pointer is null
    // until the article controller has been created here.
    seitenSteuerungenAnlegen();
    menueVerbinden();
    // The read-mode switch and the table rules drive the window through its views.
    TEreignisse::instanz().sichtAnmelden(this);
    // The line editor's table search switches the article filter off.
    UArtikelfilterSchalterAnmelden({[this] { return Suchfilteraus1->isEnabled(); },
                                    [this] { SpeedBtnStammdatenAllesZeigen->click(); }});
    UBildAnzeigeSetzen(ImgBild, PanBild);
    // Wheel steps reach the focused quantity field wherever the mouse is.
    qApp->installEventFilter(this);
    // An error of the create handler is shown; the window is built all the same.
    Dlg::guarded([this] { FormCreate(); });
}

// Takes the window out of the application's event filter and the view list before the base class
// deletes the child controls. The controllers need no delete, since they were created with the
// window as parent. The global pointer is cleared just when it still names this window, so
// destroying an older window leaves the pointer to a newer one intact.
THauptFormular::~THauptFormular() {
    qApp->removeEventFilter(this);
    TEreignisse::instanz().sichtAbmelden(this);
    if (::HauptFormular == this) ::HauptFormular = nullptr;
}

// The window is created without a parent, so the caller has to delete it. The plain QWidget return
// type lets the program's start use it without knowing the class.
QWidget* THauptFormularErzeugen() {
    return new THauptFormular;
}

// What the layout file cannot say: hidden tabs, the memo indicator in the
// corner of the article pages, colours and the non-visual parts.
void THauptFormular::steuerelementeEinrichten() {
    setMinimumSize(1010, 757);
    PageCtrlMain->tabBar()->setStyleSheet(QStringLiteral("QTabBar::tab { min-width: 100px; }"));
    // The tabs are hidden, not removed: the pages stay in the tab control with their indexes, and
    // the controllers still receive pointers to them.
    PageCtrlArtikelWeitereSeiten->setTabVisible(PageCtrlArtikelWeitereSeiten->indexOf(TabSheetArtikelVorgaben), false);
    PageCtrlArtikelWeitereSeiten->setTabVisible(PageCtrlArtikelWeitereSeiten->indexOf(TabSheetStatistik), false);

    PanArtikelMemoLED->setFrameShape(QFrame::NoFrame);
    PanArtikelMemoLED->setFixedSize(10, 10);
    // The tab control takes the indicator over as its child and places it to the right of the
    // tabs, so it stays in view whichever page is shown.
    PageCtrlStammdaten->setCornerWidget(PanArtikelMemoLED, Qt::TopRightCorner);
    panelFaerben(PanArtikelMemoLED, palette().color(QPalette::Button), QColor());

    // The info line: white on the button shadow until the settings colour it.
    for (QWidget* text : {static_cast<QWidget*>(DBTextArtikelnrKopf), static_cast<QWidget*>(DBTextGruppeKopf),
                          static_cast<QWidget*>(DBTextArtikelbezeichnungKopf),
                          static_cast<QWidget*>(DBTextArtikelbezeichnung2Kopf),
                          static_cast<QWidget*>(DBTextArtikelbezeichnung3Kopf),
                          static_cast<QWidget*>(DBTextLagerbestandKopf)})
        panelFaerben(text, palette().color(QPalette::Dark), Qt::white);

    // The two panels are coloured in opposite ways: the filter panel gets red text on its normal
    // ground, the other a red ground with its normal text.
    panelFaerben(PanFilter, QColor(), Qt::red);
    panelFaerben(PanGlobalEdit, Qt::red, QColor());
    PanStatus->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    PanMessages->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    // The toolbar's text buttons only as wide as their text and a small margin,
    // so the whole row fits the window at its minimum width.
    for (QToolButton* b : PanWerkzeugleiste->findChildren<QToolButton*>(QString(), Qt::FindDirectChildrenOnly))
        b->setFixedWidth(b->fontMetrics().horizontalAdvance(b->text()) + 8);
    // The navigator is one toolbar row high, its buttons square.
    DBNavMain->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Height and width come from the same measure, which gives nine squares side by side. With a
    // size hint of 24 the navigator is 28 high and 9 * 28 = 252 wide. If the number of visible
    // buttons changes, the factor 9 has to change with it.
    DBNavMain->setFixedHeight(SpeedBtnSuchen->sizeHint().height() + 4);
    DBNavMain->setFixedWidth(9 * (SpeedBtnSuchen->sizeHint().height() + 4));
    // The mask starts with the bits of all buttons and clears the one for Edit.
    DBNavMain->setVisibleButtons(Widgets::TDBNavigator::kAllButtons & ~Widgets::TDBNavigator::bit(Widgets::TDBNavigator::Edit));
    for (Widgets::TDBGrid* g : {DBGridWareneingaenge, DBGridWarenausgaenge, DBGridWarenumbuchungen, DBGridLagerorte,
                                DBGridLieferanten})
        g->setReadOnly(true);
    CmbBoxStammdatenSuchbegriff->setMaxVisibleItems(20);
    // The pattern is anchored at both ends, and the digits after Bemerkungen are optional.
    // CmbBoxWareneingangBemerkungen and CmbBoxWarenausgangBemerkungen10 match,
    // CmbBoxWareneingangLagerort does not. A new combo is limited by its object name alone, so
    // renaming one can silently drop its limit.
    for (QComboBox* box : findChildren<QComboBox*>(QRegularExpression(QStringLiteral("^CmbBoxWare.*(Sachbearbeiter|Bemerkungen\\d*|Kundennummer)$"))))
        hoechstens30Zeichen(box);
    // The entry in the menu bar belongs to the menu's action. Hiding the menu itself would affect
    // the pop-up and leave the entry standing.
    Bestellberwachung1->menuAction()->setVisible(false);

    Timer1 = new QTimer(this);
    // Controls from the layout get their object names in setupUi. This timer is created in code,
    // so it needs its name set by hand to be found by it.
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // The interval is in milliseconds: 60000 is one minute. Setting it does not start the timer.
    Timer1->setInterval(60000);
}

// The article pages and the booking pages get their controllers, which take
// the controls they drive.
void THauptFormular::seitenSteuerungenAnlegen() {
    // The struct gathers pointers to controls that the window owns. A control the controller is to
    // use has to be entered here before the controller is created below.
    TArtikelSeiten artikel;
    artikel.fenster = this;
    artikel.PageCtrlStammdaten = PageCtrlStammdaten;
    artikel.TabSheetArtikel = TabSheetArtikel;
    artikel.TabSheetArtikelliste = TabSheetArtikelliste;
    artikel.PageCtrlArtikelWeitereSeiten = PageCtrlArtikelWeitereSeiten;
    artikel.TabSheetLieferanten = TabSheetLieferanten;
    artikel.TabSheetStatistik = TabSheetStatistik;
    artikel.TabSheetArtikelVorgaben = TabSheetArtikelVorgaben;
    artikel.SpeedBtnStatistikBerechnen = SpeedBtnStatistikBerechnen;
    artikel.DBGridStammdaten = DBGridStammdaten;
    artikel.DBGridLieferanten = DBGridLieferanten;
    artikel.RadioGrpStammdatenSuchmodus = RadioGrpStammdatenSuchmodus;
    artikel.DBEditVorgabeMengeWe = DBEditVorgabeMengeWe;
    artikel.SpeedBtnVorgabeSpeichern = SpeedBtnVorgabeSpeichern;
    artikel.DBMemoArtikel = DBMemoArtikel;
    artikel.PanArtikelMemoLED = PanArtikelMemoLED;
    artikel.PageCtrlMain = PageCtrlMain;
    artikel.TabSheetStammdaten = TabSheetStammdaten;
    artikel.CmbBoxStammdatenSuchen = CmbBoxStammdatenSuchen;
    artikel.CmbBoxStammdatenSuchbegriff = CmbBoxStammdatenSuchbegriff;
    artikel.LblStammdatenSuchenOperator = LblStammdatenSuchenOperator;
    artikel.CmbBoxStammdatenSuchenOperator = CmbBoxStammdatenSuchenOperator;
    artikel.SpeedBtnStammdatenSuchen = SpeedBtnStammdatenSuchen;
    artikel.SpeedBtnStammdatenAllesZeigen = SpeedBtnStammdatenAllesZeigen;
    artikel.PanStammdatenAllesZeigen = PanStammdatenAllesZeigen;
    artikel.DateTimePckVorlagedatum = DateTimePckVorlagedatum;
    artikel.SpeedBtnStammdatenWiedervorlage = SpeedBtnStammdatenWiedervorlage;
    artikel.SpeedBtnStammdatenArtikelhaltbarkeitDrucken = SpeedBtnStammdatenArtikelhaltbarkeitDrucken;
    artikel.PanFilter = PanFilter;
    artikel.Suchfilteraus1 = Suchfilteraus1;
    artikel.SpeedBtnSortierung = SpeedBtnSortierung;
    // One label for each of the twelve sort keys that have a click handler in the window.
    // FormCreate underlines the first of them to match the initial sort entry.
    artikel.Sortierbeschriftungen = {LblArtikelnummer, LblArtikelbezeichnung, LblArtikelbezeichnung2,
                                     LblArtikelbezeichnung3, LblGruppe, LblFreifeld1, LblFreifeld2, LblLagerbestand,
                                     LblBestellbestand, LblEKPreisEuro, LblVKPreisEuro, LblLieferantName};
    m_artikelSeiten = new TArtikelSeitenSteuerung(artikel, this);
    // The controller makes the sort menu and its entries; the window keeps just the pointers,
    // under the names its other code uses. FormCreate relies on Artikelnummer1 being set here.
    PopupMenuSortierung = m_artikelSeiten->PopupMenuSortierung();
    Artikelnummer1 = m_artikelSeiten->Artikelnummer1();
    // The controls are passed by position, not by name, so their order has to follow the order in
    // which TArtikelBilder expects them. The same goes for the document buttons below.
    m_artikelBilder = new TArtikelBilder({SpeedBtnBildNeu, SpeedBtnBildInTabelleSpeichern, SpeedBtnBildoeffnen,
                                          SpeedBtnBildSpeichern, SpeedBtnBildLoeschen, SpeedBtnBildauf, SpeedBtnBildab,
                                          ImgBild, PanBild},
                                         this);
    m_artikelDokumente = new TArtikelDokumente({SpeedBtnDokumentNeu, SpeedBtnDokumentOeffnen, SpeedBtnDokumentSpeichern,
                                                SpeedBtnDokumentLoeschen, SpeedBtnDokumentAuf, SpeedBtnDokumentAb},
                                               this);
    // Takes the article controller as an argument and so has to be created after it.
    m_bestellansichten = new TArtikelBestellansichten(m_artikelSeiten, this);

    // The same scheme for the three booking pages: goods in, goods out and transfer each bring
    // their own fields, buttons and grids, and one controller serves them all.
    TBuchungsSeiten buchungen;
    buchungen.fenster = this;
    buchungen.PageCtrlMain = PageCtrlMain;
    buchungen.TabSheetWareneingang = TabSheetWareneingang;
    buchungen.TabSheetWarenausgang = TabSheetWarenausgang;
    buchungen.TabSheetWarenumbuchung = TabSheetWarenumbuchung;
    buchungen.EditWareneingangMenge = EditWareneingangMenge;
    buchungen.EditWarenausgangMenge = EditWarenausgangMenge;
    buchungen.EditWarenumbuchungMenge = EditWarenumbuchungMenge;
    buchungen.DBGridWareneingaenge = DBGridWareneingaenge;
    buchungen.DBGridWarenausgaenge = DBGridWarenausgaenge;
    buchungen.DBGridWarenumbuchungen = DBGridWarenumbuchungen;
    buchungen.RadioGrpWETabellenansichtUmschalter = RadioGrpWETabellenansichtUmschalter;
    buchungen.RadioGrpWATabellenansichtUmschalter = RadioGrpWATabellenansichtUmschalter;
    buchungen.CmbBoxWareneingangLagerort = CmbBoxWareneingangLagerort;
    buchungen.CmbBoxWarenausgangLagerort = CmbBoxWarenausgangLagerort;
    buchungen.CmbBoxWarenumbuchungLagerortAusgang = CmbBoxWarenumbuchungLagerortAusgang;
    buchungen.CmbBoxWarenumbuchungLagerortEingang = CmbBoxWarenumbuchungLagerortEingang;
    buchungen.StringGridWESerienChargen = StringGridWESerienChargen;
    buchungen.StringGridWASerienChargen = StringGridWASerienChargen;
    buchungen.TabSheetStammdaten = TabSheetStammdaten;
    buchungen.SpeedBtnEingangSpeichern = SpeedBtnEingangSpeichern;
    buchungen.SpeedBtnEingangCancel = SpeedBtnEingangCancel;
    buchungen.SpeedBtnEingangVorlage = SpeedBtnEingangVorlage;
    buchungen.SpeedBtnEingangDrucken = SpeedBtnEingangDrucken;
    buchungen.SpeedBtnEingangEtikettenDrucken = SpeedBtnEingangEtikettenDrucken;
    buchungen.SpeedBtnStuecklistePruefen = SpeedBtnStuecklistePruefen;
    buchungen.SpeedBtnWareneingangGrafik = SpeedBtnWareneingangGrafik;
    buchungen.SpeedBtnWareneingangAktuelleKdnrKopieren = SpeedBtnWareneingangAktuelleKdnrKopieren;
    buchungen.DateTimePckWareneingangEingangsdatum = DateTimePckWareneingangEingangsdatum;
    buchungen.EditWareneingangPreis = EditWareneingangPreis;
    buchungen.EditWareneingangNummer = EditWareneingangNummer;
    buchungen.CmbBoxWareneingangSachbearbeiter = CmbBoxWareneingangSachbearbeiter;
    buchungen.CmbBoxWareneingangKundennummer = CmbBoxWareneingangKundennummer;
    buchungen.ChkBoxWareneingangDrucken = ChkBoxWareneingangDrucken;
    buchungen.LBLWETabellenansicht = LBLWETabellenansicht;
    buchungen.LblEingangAnzahlEtiketten = LblEingangAnzahlEtiketten;
    buchungen.MEditEingangAnzahlEtiketten = MEditEingangAnzahlEtiketten;
    buchungen.UpDownEingangAnzahlEtiketten = UpDownEingangAnzahlEtiketten;
    buchungen.SpeedBtnWarenausgangSpeichern = SpeedBtnWarenausgangSpeichern;
    buchungen.SpeedBtnWarenausgangCancel = SpeedBtnWarenausgangCancel;
    buchungen.SpeedBtnAusgangVorlage = SpeedBtnAusgangVorlage;
    buchungen.SpeedBtnAusgangDrucken = SpeedBtnAusgangDrucken;
    buchungen.SpeedBtnWarenausgangGrafik = SpeedBtnWarenausgangGrafik;
    buchungen.SpeedBtnWarenausgangAktuelleKdnrKopieren = SpeedBtnWarenausgangAktuelleKdnrKopieren;
    buchungen.SpeedBtnWASNInWarenausgang = SpeedBtnWASNInWarenausgang;
    buchungen.EditWarenausgangPreis = EditWarenausgangPreis;
    buchungen.CmbBoxWarenausgangSachbearbeiter = CmbBoxWarenausgangSachbearbeiter;
    buchungen.CmbBoxWarenausgangKundennummer = CmbBoxWarenausgangKundennummer;
    buchungen.LblWATabellenansicht = LblWATabellenansicht;
    buchungen.LblWASNModus = LblWASNModus;
    buchungen.SpeedBtnWarenumbuchungSpeichern = SpeedBtnWarenumbuchungSpeichern;
    buchungen.SpeedBtnWarenumbuchungCancel = SpeedBtnWarenumbuchungCancel;
    buchungen.SpeedBtnWarenumbuchungVorlage = SpeedBtnWarenumbuchungVorlage;
    buchungen.SpeedBtnUmbuchungDrucken = SpeedBtnUmbuchungDrucken;
    buchungen.SpeedBtnWarenumbuchungAusgangslagerortGrafik = SpeedBtnWarenumbuchungAusgangslagerortGrafik;
    buchungen.SpeedBtnWarenumbuchungEingangslagerortGrafik = SpeedBtnWarenumbuchungEingangslagerortGrafik;
    buchungen.CmbBoxWarenumbuchungSachbearbeiter = CmbBoxWarenumbuchungSachbearbeiter;
    buchungen.EditWarenausgangNummer = EditWarenausgangNummer;
    buchungen.DateTimePckWarenausgangAusgangsdatum = DateTimePckWarenausgangAusgangsdatum;
    buchungen.ChkBoxWarenausgangDrucken = ChkBoxWarenausgangDrucken;
    buchungen.EditWarenumbuchungNummer = EditWarenumbuchungNummer;
    buchungen.DateTimePckWarenumbuchungUmbuchungsdatum = DateTimePckWarenumbuchungUmbuchungsdatum;
    buchungen.ChkBoxWarenumbuchungDrucken = ChkBoxWarenumbuchungDrucken;
    // Position in the list stands for the remark's number less one: index 0 is the combo without a
    // number, index 1 is number 2 and index 9 is number 10. The label list below has the same
    // order, so one index finds a combo and its caption. Both lists must be changed together, and
    // the pairs for the other two pages follow the same rule.
    buchungen.CmbBoxWareneingangBemerkungen = {CmbBoxWareneingangBemerkungen, CmbBoxWareneingangBemerkungen2, CmbBoxWareneingangBemerkungen3, CmbBoxWareneingangBemerkungen4, CmbBoxWareneingangBemerkungen5, CmbBoxWareneingangBemerkungen6, CmbBoxWareneingangBemerkungen7, CmbBoxWareneingangBemerkungen8, CmbBoxWareneingangBemerkungen9, CmbBoxWareneingangBemerkungen10};
    buchungen.LblWareneingangNameBemerkung = {LblWareneingangNameBemerkung, LblWareneingangNameBemerkung2, LblWareneingangNameBemerkung3, LblWareneingangNameBemerkung4, LblWareneingangNameBemerkung5, LblWareneingangNameBemerkung6, LblWareneingangNameBemerkung7, LblWareneingangNameBemerkung8, LblWareneingangNameBemerkung9, LblWareneingangNameBemerkung10};
    buchungen.CmbBoxWarenausgangBemerkungen = {CmbBoxWarenausgangBemerkungen, CmbBoxWarenausgangBemerkungen2, CmbBoxWarenausgangBemerkungen3, CmbBoxWarenausgangBemerkungen4, CmbBoxWarenausgangBemerkungen5, CmbBoxWarenausgangBemerkungen6, CmbBoxWarenausgangBemerkungen7, CmbBoxWarenausgangBemerkungen8, CmbBoxWarenausgangBemerkungen9, CmbBoxWarenausgangBemerkungen10};
    buchungen.LblWarenausgangNameBemerkung = {LblWarenausgangNameBemerkung, LblWarenausgangNameBemerkung2, LblWarenausgangNameBemerkung3, LblWarenausgangNameBemerkung4, LblWarenausgangNameBemerkung5, LblWarenausgangNameBemerkung6, LblWarenausgangNameBemerkung7, LblWarenausgangNameBemerkung8, LblWarenausgangNameBemerkung9, LblWarenausgangNameBemerkung10};
    buchungen.CmbBoxWarenumbuchungBemerkungen = {CmbBoxWarenumbuchungBemerkungen, CmbBoxWarenumbuchungBemerkungen2, CmbBoxWarenumbuchungBemerkungen3, CmbBoxWarenumbuchungBemerkungen4, CmbBoxWarenumbuchungBemerkungen5, CmbBoxWarenumbuchungBemerkungen6, CmbBoxWarenumbuchungBemerkungen7, CmbBoxWarenumbuchungBemerkungen8, CmbBoxWarenumbuchungBemerkungen9, CmbBoxWarenumbuchungBemerkungen10};
    buchungen.LblWarenumbuchungNameBemerkung = {LblWarenumbuchungNameBemerkung, LblWarenumbuchungNameBemerkung2, LblWarenumbuchungNameBemerkung3, LblWarenumbuchungNameBemerkung4, LblWarenumbuchungNameBemerkung5, LblWarenumbuchungNameBemerkung6, LblWarenumbuchungNameBemerkung7, LblWarenumbuchungNameBemerkung8, LblWarenumbuchungNameBemerkung9, LblWarenumbuchungNameBemerkung10};
    m_buchungsSeiten = new TBuchungsSeitenSteuerung(buchungen, this);
    // Runs last, when the controllers for the article pages, pictures, documents, order views and
    // bookings exist.
    artikelSeiteAnlegen();
}

void THauptFormular::datenquellenBinden() {
    // Without a data module the controls stay unbound, and the window can still be built.
    if (!DataModuleMain) return;
    // The binding asks for each data source by name, and the lambda passes the name on to the data
    // module. The window therefore holds no list of its own of controls and sources.
    Widgets::bindForm(this, [](const QString& name) { return DataModuleMain->datenquelle(name); });
}

// The drop-downs that the shared list routines fill, by control name.
void THauptFormular::listenAnmelden() {
    // The name is the key by which a list is found again later; FormClose looks up the customer
    // search list in the same way. The key has to match the one the list routines use, which the
    // compiler cannot check.
    UListeAnmelden(QStringLiteral("CmbBoxStammdatenSuchbegriff"), CmbBoxStammdatenSuchbegriff);
    UListeAnmelden(QStringLiteral("DBCmbBoxGruppe"), DBCmbBoxGruppe);
    UListeAnmelden(QStringLiteral("DBCmbBoxMengeneinheiten"), DBCmbBoxMengeneinheiten);
    // Covers the ten remark combos of each booking page, thirty in all, each under its own object
    // name. The pattern is narrower than the one for the length limit: clerk and customer number
    // combos are not registered.
    for (QComboBox* box : findChildren<QComboBox*>(QRegularExpression(QStringLiteral("^CmbBoxWare.*Bemerkungen\\d*$"))))
        UListeAnmelden(box->objectName(), box);
}

// Sets the starting state once, called at the end of the constructor. The steps that read the
// article query have their own try blocks, because an error leaving this method would skip the
// rest of it: the start pages, the date values and the search terms.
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

    // The checked menu entry and the underlined label show the same fact, that the list is sorted
    // by article number. They have to be set together.
    Artikelnummer1->setChecked(true);
    // The label's font can't be changed in place, so a copy is altered and set back.
    QFont unterstrichen = LblArtikelnummer->font();
    unterstrichen.setUnderline(true);
    LblArtikelnummer->setFont(unterstrichen);

    // The text is read one byte per character as Latin-1. An umlaut saved as UTF-8 in that
    // constant would turn into two wrong characters.
    StammdatenGrundSelect = QString::fromLatin1(StammdatenGrundSelectText);
    // Newest entries first: by date, then by time within a day, then by number. Two receipts of
    // the same day at 14:30 and 09:15 appear in that order. The second statement sorts the same
    // way but by the outgoing date and time, as its table is read by when the goods left.
    SerienChargenSelect =
        QStringLiteral("Select * From Seriennummern Order By Eingangsdatum desc, E_Uhrzeit desc, Serienchargennummer desc");
    SerienChargenAltSelect =
        QStringLiteral("Select * From Seriennummern_alt Order By Ausgangsdatum desc, A_Uhrzeit desc, Serienchargennummer desc");

    try {
        PanStatus->setText(QStringLiteral("Artikel ") + QString::number(DataModuleMain->ZQueryMain->recNo()));
    } catch (...) {
    }

    // Outer and inner tab controls are all set, so the start view does not depend on which tab was
    // last selected in the layout file.
    PageCtrlMain->setCurrentWidget(TabSheetStammdaten);
    PageCtrlStammdaten->setCurrentWidget(TabSheetArtikel);
    PageCtrlArtikelWeitereSeiten->setCurrentWidget(TabSheetLagerorte);

    // The list has to be filled before the article's value is looked up in it. A type that is
    // missing from the list gives -1 and leaves the selection as it is; so does a list left empty
    // by a failed read.
    try {
        DBCmbBoxLagerorttypDropDown();
        const int i = DBCmbBoxLagerorttyp->findText(DataModuleMain->ZQueryMain->value(QStringLiteral("ERFORD_LAGERORTTYP")).toString());
        if (i >= 0) DBCmbBoxLagerorttyp->setCurrentIndex(i);
    } catch (...) {
    }

    // The date is read once and then split, so year, month and day belong together even if
    // midnight passes in between.
    const QDate heute = QDate::currentDate();
    AktJahr = quint16(heute.year());
    AktMonat = quint16(heute.month());
    AktTag = quint16(heute.day());
    AktJahrText = QString::number(AktJahr);
    // QDate counts months from 1 to 12 and the number is used as the index unchanged, so the array
    // needs at least thirteen elements, with element 0 not used here.
    AktMonatName = MonatsNamen[AktMonat];

    // Uses the same key, "Main", under which FormClose stores the terms. It comes after
    // listenAnmelden, which registered the search-term drop-down.
    USuchbegriffeLaden(QStringLiteral("Main"));
}

// The location types offered for the article: an empty entry first, then
// every row of LAGERORTTYP, in the order of the other sorted drop-downs.
void THauptFormular::DBCmbBoxLagerorttypDropDown() {
    // Painting is off during the refill so the half-built list does not flicker. Read errors are
    // caught below and do not skip the line that switches it on again.
    DBCmbBoxLagerorttyp->setUpdatesEnabled(false);
    QStringList typen{QString()};
    try {
        Db::Dataset* ds = DataModuleMain->ZTblErfLagerorttyp;
        // If first() returns false the body does not run, and just the empty entry is offered. The
        // loop moves the dataset's own cursor and leaves it behind the last row, so code that
        // needs a certain row there must position it again.
        for (bool ok = ds->first(); ok && !ds->eof(); ds->next())
            typen << ds->value(QStringLiteral("LAGERORTTYP")).toString();
        UListeSortieren(typen);
    } catch (...) {
        // A read that breaks off half-way must not pass for the full list. The entries read so far
        // are dropped along with the empty one, and the drop-down ends up with nothing to choose.
        typen.clear();
    }
    DBCmbBoxLagerorttyp->setItems(typen);
    DBCmbBoxLagerorttyp->setUpdatesEnabled(true);
}

// Runs at each show that the program itself causes, not just the first. It puts the article query
// back on its first row, so hiding and showing the window again from code loses the current
// article.
void THauptFormular::FormShow() {
    UGruppenLaden();
    UMengeneinheitenLaden();
    // The refill empties the drop-downs' text: they show the current
    // article's group and unit again.
    for (Widgets::TDBComboBox* box : {DBCmbBoxGruppe, DBCmbBoxMengeneinheiten}) box->setItems(box->items());
    // A failed move is ignored, so the memo indicator and the focus are still set.
    try {
        DataModuleMain->ZQueryMain->first();
    } catch (...) {
    }
    // The memo was loaded before its indicator was connected.
    DBMemoArtikelChange();
    DBEditArtikelbez->setFocus();
}

// A spontaneous show comes from the window system, for example when a minimised window is
// restored. FormShow is left out then, or restoring the window would jump back to the first
// article. Errors are shown by the guard, because Qt does not allow exceptions to leave an event
// handler.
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
    // The customer and order lists are stored in this order, and a failure with the first skips
    // the second. The result of the last call is not needed, as nothing follows it.
    if (!USuchbegriffeSpeichern(QStringLiteral("Kunde"))) return;
    USuchbegriffeSpeichern(QStringLiteral("Auftrag"));
}

// Storing the histories is a side task: whatever it throws is dropped, and the event is accepted
// in each case, so the user can't be kept from leaving the window.
void THauptFormular::closeEvent(QCloseEvent* event) {
    try {
        FormClose();
    } catch (...) {
    }
    event->accept();
}

void THauptFormular::SpeedBtnProgrammendeClick() {
    // The question is text number 1 in the current language. Yes goes through close() and so
    // through closeEvent, which stores the search terms; quitting the application directly here
    // could bypass that. Any other answer leaves the window open.
    if (Dlg::askYesNo(UMeldungstext(Sprachnummer, 1))) close();
}
