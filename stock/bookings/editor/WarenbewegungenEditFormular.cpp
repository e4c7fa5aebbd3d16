/*
 * Runs the modal editor for one stock movement, order position or parts-list component, and the
 * choice of a finished part from the article table. One window serves every use:
 * UWarenbewegungenEditAusfuehren calls FormActivate, which reads the mode, opens the article table
 * on ZQueryVar4 and fills the fields, then shows the window and calls FormClose to let the query
 * go. Picking an article pulls in its texts, locations and serial numbers. OK gathers the fields
 * into a TEditorZeile, checks it and exports it, and the shared Zw values carry data between the
 * window and its callers. Many methods wrap a free function of the same name, which is why those
 * calls start with "::".
 */
#include "WarenbewegungenEditFormular.h"

#include "datamodule/DataModuleMain.h"
#include "events/Registrierung.h"
#include "routines/Einstellungswerte.h"
#include "routines/GridSuche.h"
#include "routines/HauptfensterWerte.h"
#include "routines/Meldungen.h"
#include "routines/UtilityListen.h"
#include "routines/UtilityTabellen.h"
#include "routines/UtilityZahlen.h"
#include "db/Query.h"
#include "dialogs/Dialogs.h"
#include "dialogs/ErrorDisplay.h"
#include "text/GermanFormat.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QListView>
#include <QSignalBlocker>
#include <QStringListModel>

// The single instance, created and deleted through WarenbewegungenEditAnmelden. It is null outside
// that span, and UWarenbewegungenEditAusfuehren then reports Rejected.
TWarenbewegungenEditFormular* WarenbewegungenEditFormular = nullptr;

namespace {

// Stands as the sole entry in the location and serial lists until an article is known. It is put
// in without being selected, so gewaehlt still gives an empty text.
const QString Ohneartikel = QStringLiteral("Bitte wählen Sie zunächst den Artikel");
// First entry of the search field list. The search recognises it by its index 0, not by this text.
const QString AlleFelder = QStringLiteral("< Alle Datenfelder >");

// Fills a drop-down in one step: a model set at once opens at once, also
// with 100,000 entries.
void listeSetzen(QComboBox* box, const QStringList& eintraege, int auswahl = -1) {
    // The box stays silent while its list and selection change, so a refill does not look like an
    // input to connected handlers.
    const QSignalBlocker sperre(box);
    // The first call swaps the box's standard model for a string list model owned by the box;
    // later calls find that model and only exchange its strings.
    if (auto* modell = qobject_cast<QStringListModel*>(box->model())) {
        modell->setStringList(eintraege);
    } else {
        box->setModel(new QStringListModel(eintraege, box));
    }
    // The index comes after the entries because it counts in the new list. The default -1 leaves
    // nothing picked, where a box with fresh entries might otherwise show its first one.
    box->setCurrentIndex(auswahl);
    if (box->isEditable() && auswahl < 0) box->setEditText(QString());
}

// Gives the entries in row order, so a position found in this list can go straight into
// setCurrentIndex. The string list model hands over its list whole; other models are read row by
// row.
QStringList eintraege(const QComboBox* box) {
    if (auto* modell = qobject_cast<QStringListModel*>(box->model())) return modell->stringList();
    QStringList liste;
    for (int i = 0; i < box->count(); ++i) liste << box->itemText(i);
    return liste;
}

// Counts just a picked row. Text typed into an editable box without a current row comes back
// empty, so callers that want typed text read currentText themselves.
QString gewaehlt(const QComboBox* box) { return box->currentIndex() >= 0 ? box->currentText() : QString(); }

// Picks the row whose text matches exactly, including case. Without a match findText gives -1,
// which clears the selection, and an editable box loses its text as well, so no earlier value
// stays on show.
void textWaehlen(QComboBox* box, const QString& text) {
    const QSignalBlocker sperre(box);
    box->setCurrentIndex(box->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive));
    if (box->isEditable() && box->currentIndex() < 0) box->setEditText(QString());
}

// Tells whether a search term can be read as the type of the searched column. Without a field
// there is no type to meet, and text columns take any term: "abc" passes for a text column, while
// an integer column needs a term that German::toInteger can read.
bool begriffPasst(const Db::Field* feld, const QString& begriff) {
    if (!feld) return true;
    switch (feld->dataType()) {
    case Db::FieldType::Date:
    case Db::FieldType::DateTime: return German::toDate(begriff).isValid();
    case Db::FieldType::Float: return UTextAlsZahl(begriff).has_value();
    case Db::FieldType::SmallInt:
    case Db::FieldType::Integer:
    case Db::FieldType::LargeInt: return German::toInteger(begriff).has_value();
    default: return true;
    }
}

} // namespace

// Builds the window once. The signals are connected before FormCreate runs, so text changes made
// there already reach their handlers.
TWarenbewegungenEditFormular::TWarenbewegungenEditFormular(QWidget* parent) : QDialog(parent) {
    setupUi(this);
    setModal(true);
    CmbBoxScannerDatenimportEditArtikelnummer->setMaxVisibleItems(30);
    // With uniform rows the view measures one row instead of each, which keeps a long article list
    // quick to open.
    if (auto* liste = qobject_cast<QListView*>(CmbBoxScannerDatenimportEditArtikelnummer->view()))
        liste->setUniformItemSizes(true);
    // The box is hidden but still in use: its text "A", "E" or "S" steers the price field and the
    // location and serial lists, and zeile() reads it as the process.
    CmbBoxScannerDatenimportEditVorgang->addItems({QStringLiteral("A"), QStringLiteral("E"), QStringLiteral("S")});
    CmbBoxScannerDatenimportEditVorgang->setVisible(false);
    LabelVorgang->setVisible(false);
    // Without this, Enter in the search box would add the typed term to its list.
    CmbBoxArtikelwahlStammdatenSuchbegriff->setInsertPolicy(QComboBox::NoInsert);
    DBNavArtikelwahl->setVisibleButtons(
        Widgets::TDBNavigator::bit(Widgets::TDBNavigator::First) | Widgets::TDBNavigator::bit(Widgets::TDBNavigator::Prior) |
        Widgets::TDBNavigator::bit(Widgets::TDBNavigator::Next) | Widgets::TDBNavigator::bit(Widgets::TDBNavigator::Last));
    DBGridArtikelwahlStammdatenSuchen->setReadOnly(true);
    DBNavArtikelwahl->setFixedHeight(30);
    // Shades the last column light blue, except in the selected row, which keeps its selection
    // colour.
    DBGridArtikelwahlStammdatenSuchen->OnDrawCell = [this](QPainter&, const QRect&, const Widgets::CellInfo& zelle,
                                                           Widgets::CellStyle& stil) {
        if (zelle.column == DBGridArtikelwahlStammdatenSuchen->columnCount() - 1 && !zelle.selected)
            stil.background = QColor(166, 202, 240);
    };
    verbinden();
    FormCreate();
}

void TWarenbewegungenEditFormular::verbinden() {
    // Connects a signal to a handler without parameters; arguments of the signal are dropped. The
    // handler runs inside Dlg::guarded because an exception must not travel through Qt's signal
    // delivery.
    const auto an = [this](auto* sender, auto signal, void (TWarenbewegungenEditFormular::*handler)()) {
        connect(sender, signal, this, [this, handler] { Dlg::guarded([this, handler] { (this->*handler)(); }); });
    };
    an(BitBtnSpeichern, &QPushButton::clicked, &TWarenbewegungenEditFormular::BitBtnSpeichernClick);
    an(BitBtnCancel, &QPushButton::clicked, &TWarenbewegungenEditFormular::BitBtnCancelClick);
    an(BitBtnCancel2, &QPushButton::clicked, &TWarenbewegungenEditFormular::BitBtnCancelClick);
    // The signal activated comes from a choice by the user, not from setCurrentIndex. Code that
    // picks an article itself must therefore call the change handler, as artikelWaehlen does.
    an(CmbBoxScannerDatenimportEditArtikelnummer, &QComboBox::activated,
       &TWarenbewegungenEditFormular::CmbBoxScannerDatenimportEditArtikelnummerChange);
    an(CmbBoxScannerdatenimportEditSerienChargennummer, &QComboBox::activated,
       &TWarenbewegungenEditFormular::CmbBoxScannerdatenimportEditSerienChargennummerChange);
    an(EditScannerDatenimportEditPreis, &QLineEdit::editingFinished,
       &TWarenbewegungenEditFormular::EditScannerDatenimportEditPreisExit);
    an(CmbBoxArtikelSortierung, &QComboBox::activated, &TWarenbewegungenEditFormular::CmbBoxArtikelSortierungChange);
    an(SpeedBtnArtikelwahlStammdatenSuchen, &QToolButton::clicked,
       &TWarenbewegungenEditFormular::SpeedBtnArtikelwahlStammdatenSuchenClick);
    an(CmbBoxArtikelwahlStammdatenFelder, &QComboBox::activated,
       &TWarenbewegungenEditFormular::CmbBoxArtikelwahlStammdatenFelderChange);
    an(CmbBoxArtikelwahlStammdatenSuchbegriff, &QComboBox::editTextChanged,
       &TWarenbewegungenEditFormular::CmbBoxArtikelwahlStammdatenSuchbegriffChange);
    an(SpeedBtnArtikelwahlAuswaehlen, &QPushButton::clicked,
       &TWarenbewegungenEditFormular::SpeedBtnArtikelwahlAuswaehlenClick);
    an(DBGridArtikelwahlStammdatenSuchen, &QAbstractItemView::doubleClicked,
       &TWarenbewegungenEditFormular::DBGridArtikelwahlStammdatenSuchenDblClick);
    CmbBoxArtikelwahlStammdatenSuchbegriff->installEventFilter(this);
    // In an editable box the key presses go to the inner line edit, so the filter is needed there
    // as well as on the box.
    if (QLineEdit* e = CmbBoxArtikelwahlStammdatenSuchbegriff->lineEdit()) e->installEventFilter(this);
    DBGridArtikelwahlStammdatenSuchen->installEventFilter(this);
    for (QComboBox* b : {CmbBoxScannerDatenimportEditBemerkung1, CmbBoxScannerDatenimportEditBemerkung2,
                         CmbBoxScannerDatenimportEditBemerkung3, CmbBoxSCannerDatenimportEditBemerkung4})
        b->installEventFilter(this);
}

// Catches Enter in the search box and the table, and fills a remark list just before its box
// opens.
bool TWarenbewegungenEditFormular::eventFilter(QObject* objekt, QEvent* ereignis) {
    // Gives 0 for events that are not key presses, so the cast to QKeyEvent happens for key
    // presses alone.
    const auto taste = [&]() -> int {
        return ereignis->type() == QEvent::KeyPress ? static_cast<QKeyEvent*>(ereignis)->key() : 0;
    };
    const bool enter = taste() == Qt::Key_Return || taste() == Qt::Key_Enter;
    if (enter && (objekt == CmbBoxArtikelwahlStammdatenSuchbegriff || objekt == CmbBoxArtikelwahlStammdatenSuchbegriff->lineEdit())) {
        Dlg::guarded([this] { CmbBoxArtikelwahlStammdatenSuchbegriffKeyPress(); });
        // Enter ends here. Passed on, it could press the dialog's default button and close or save
        // in the middle of a search.
        return true;
    }
    if (enter && objekt == DBGridArtikelwahlStammdatenSuchen) {
        Dlg::guarded([this] { DBGridArtikelwahlStammdatenSuchenKeyPress(); });
        return true;
    }
    // The ways to open a drop-down: a mouse press, F4 or Alt+Down. The event is not consumed, so
    // the box opens through the base class below with the list that has just been loaded.
    const bool aufklappen = ereignis->type() == QEvent::MouseButtonPress || taste() == Qt::Key_F4 ||
                            (taste() == Qt::Key_Down && (static_cast<QKeyEvent*>(ereignis)->modifiers() & Qt::AltModifier));
    if (aufklappen) {
        if (objekt == CmbBoxScannerDatenimportEditBemerkung1) Dlg::guarded([this] { CmbBoxScannerDatenimportEditBemerkung1DropDown(); });
        if (objekt == CmbBoxScannerDatenimportEditBemerkung2) Dlg::guarded([this] { CmbBoxScannerDatenimportEditBemerkung2DropDown(); });
        if (objekt == CmbBoxScannerDatenimportEditBemerkung3) Dlg::guarded([this] { CmbBoxScannerDatenimportEditBemerkung3DropDown(); });
        if (objekt == CmbBoxSCannerDatenimportEditBemerkung4) Dlg::guarded([this] { CmbBoxSCannerDatenimportEditBemerkung4DropDown(); });
    }
    return QDialog::eventFilter(objekt, ereignis);
}

// --- creation, activation, closing --------------------------------------------------------------

void TWarenbewegungenEditFormular::FormCreate() {
    // Sets up what stays the same for each use of the window; what depends on the mode is done
    // later by FormActivate.
    ZwNurArtikelwahl = false;
    PageCtrlArtikelwahl->setCurrentWidget(TabSheetArtikelwahl);
    CmbBoxArtikelSortierung->clear();
    // The order of the entries matters: ArtikellisteFuellen passes on the index, not the text, as
    // the sort order.
    CmbBoxArtikelSortierung->addItems({QStringLiteral("Artikelnummer"), QStringLiteral("Gruppe"),
                                       QStringLiteral("Artikelbezeichnung"), QStringLiteral("Artikelbezeichnung2"),
                                       QStringLiteral("Artiklebezeichnung3")});
    CmbBoxArtikelSortierung->setCurrentIndex(0);
    QStringList felder;
    // Offers the visible columns of the main article query. Without the data module the list holds
    // just the entry for all fields.
    if (DataModuleMain)
        for (const Db::FieldDef& f : DataModuleMain->ZQueryMain->fieldDefs())
            if (f.visible) felder << f.name;
    felder.sort();
    // Put in front after sorting, so that it keeps index 0 whatever the column names are.
    felder.prepend(AlleFelder);
    CmbBoxArtikelwahlStammdatenFelder->clear();
    CmbBoxArtikelwahlStammdatenFelder->addItems(felder);
    CmbBoxArtikelwahlStammdatenFelder->setCurrentIndex(0);
    // The box is registered under its name before the stored search terms are loaded.
    UListeAnmelden(QStringLiteral("CmbBoxArtikelwahlStammdatenSuchbegriff"), CmbBoxArtikelwahlStammdatenSuchbegriff);
    if (DataModuleMain) USuchbegriffeLaden(QStringLiteral("WarenbewegungenEdit"));
    CmbBoxArtikelwahlStammdatenSuchbegriff->setEditText(QString());
    // Set by hand because clearing a box that is already empty sends no text change, and the
    // change handler would then not switch the button off.
    SpeedBtnArtikelwahlStammdatenSuchen->setEnabled(false);
}

// Prepares the window for one use and must run before it is shown. The order counts: mode, table
// query, article list, field settings for the mode, then the values, since each step builds on the
// one before.
void TWarenbewegungenEditFormular::FormActivate() {
    // The window is used again and again, so the result of the last use is wiped.
    setResult(0);
    m_modus = UEditorModus();
    const TEditorAufrufer& aufrufer = UEditorAufrufer();
    // The table page: a copy of the main article list with its bound values.
    Db::Query* q = DataModuleMain->ZQueryVar4;
    // ZQueryVar4 is shared, so it is put back to its basic state before it gets this window's
    // connection, SQL and parameters.
    UZQueryVar4Grundstellung();
    q->setConnection(DataModuleMain->ZConMain);
    const TArtikellisteAbfrage liste = aufrufer.artikelliste();
    q->setSql(liste.sql);
    // The parameters belong to the SQL text and are set after it and before the query opens.
    for (const auto& [name, wert] : liste.parameter) q->setParam(name, wert);
    q->open();
    DataModuleMain->DataSrcVar4->setDataSet(q);
    DBGridArtikelwahlStammdatenSuchen->setDataSource(DataModuleMain->DataSrcVar4);
    // Grid and navigator share one data source, so the navigator buttons move the row shown in the
    // grid.
    DBNavArtikelwahl->setDataSource(DataModuleMain->DataSrcVar4);

    // For choosing a finished part the table page is enough. The entry page is hidden, and the
    // return below skips its lists and values.
    if (m_modus == TEditorModus::Fertigteil) {
        setWindowTitle(QStringLiteral("MORVEL Lager 2 - Stückliste/Fertigteil wählen"));
        PageCtrlArtikelwahl->setTabVisible(0, false);
        PageCtrlArtikelwahl->setCurrentWidget(TabSheetTabelleSuchen);
        SucheVonAnfang = true;
        SpeedBtnArtikelwahlStammdatenSuchen->setText(QStringLiteral("&Suchen"));
        BitBtnCancel2->setVisible(true);
        CmbBoxArtikelwahlStammdatenSuchbegriff->setFocus();
        return;
    }
    PageCtrlArtikelwahl->setTabVisible(0, true);
    // Holds the finished part whose parts list is being edited, and is empty in the other modes
    // that get this far. It must be set before ArtikellisteFuellen, which passes it on, and it
    // later stops the part from being chosen as its own component.
    ZwFertigteil = m_modus == TEditorModus::Komponente ? aufrufer.stuecklisteFertigteil() : QString();
    ArtikellisteFuellen();
    listeSetzen(CmbBoxScannerDatenimportEditLagerort, {Ohneartikel});
    // Comes before the values are loaded, because it decides which boxes are editable and puts the
    // proposed number in its field, and the loading code depends on both.
    modusEinstellen();
    // A new entry gets defaults, an existing one is read back from the Zw values; order positions
    // have their own variant of each.
    if (ZwNeuerEintrag) {
        if (m_modus == TEditorModus::Auftrag) NeueAuftragspositionVorbelegen();
        else NeueWarenbewegungVorbelegen();
    } else if (m_modus == TEditorModus::Auftrag) {
        EditAuftragsDatenImport();
    } else {
        EditDatenImport();
    }
    SucheVonAnfang = true;
    SpeedBtnArtikelwahlStammdatenSuchen->setText(QStringLiteral("&Suchen"));
    BitBtnCancel2->setVisible(false);
    PageCtrlArtikelwahl->setCurrentWidget(TabSheetArtikelwahl);
    CmbBoxScannerDatenimportEditArtikelnummer->setFocus();
}

// Shows, hides and enables the fields for the current mode and clears what the last use left in
// the remark boxes and the number field.
void TWarenbewegungenEditFormular::modusEinstellen() {
    const TEditorModus m = m_modus;
    const bool auftrag = m == TEditorModus::Auftrag, ausgang = m == TEditorModus::Ausgang,
               eingang = m == TEditorModus::Eingang;
    // Fertigteil has no title here, since FormActivate sets its own and returns before this method
    // is called.
    static const QHash<int, QString> titel{
        {int(TEditorModus::Auftrag), QStringLiteral("MORVEL Lager 2 - Auftragsposition/Eingabe")},
        {int(TEditorModus::Ausgang), QStringLiteral("MORVEL Lager 2 - Warenausgang/Artikel wählen")},
        {int(TEditorModus::Eingang), QStringLiteral("MORVEL Lager 2 - Wareneingang/Artikel wählen")},
        {int(TEditorModus::Komponente), QStringLiteral("MORVEL Lager 2 - Stücklistenkomponente/Artikel wählen")}};
    if (titel.contains(int(m))) setWindowTitle(titel.value(int(m)));
    // The article texts can be changed for order positions; in the other modes they just show the
    // article.
    for (QLineEdit* e : {EditScannerDatenimportEditArtikelbezeichnung1, EditScannerDatenimportEditArtikelbezeichnung2,
                         EditScannerDatenimportEditArtikelbezeichnung3})
        e->setEnabled(auftrag);
    const bool liste = ausgang || eingang;
    LabelNummer->setVisible(liste);
    EditScannerDatenimportEditNummer->setVisible(liste);
    LabelNummer->setText(ausgang ? QStringLiteral("ANr:") : QStringLiteral("ENr.:"));
    for (QWidget* w : std::initializer_list<QWidget*>{LabelDatum, DateTimePckScannerDatenimportEditDatum, LabelSachbearbeiter,
                                                      CmbBoxScannerDatenimportEditSachbearbeiter})
        w->setVisible(liste);
    // Orders and outgoing goods can enter a price. Incoming goods can when WePreisModus is J or M,
    // so with N the field is locked, and a component's price is locked as well.
    const bool preisAn = auftrag || ausgang || (eingang && (WePreisModus == u'J' || WePreisModus == u'M'));
    EditScannerDatenimportEditPreis->setEnabled(preisAn);
    LabelPreis->setEnabled(preisAn);
    RadioGrpMwst->setVisible(auftrag);
    LabelRabatt->setVisible(auftrag);
    EditScannerDatenimportEditRabatt->setVisible(auftrag);
    // Remark boxes: plain text for order positions and components, else by the look-up mode.
    for (QComboBox* b : {CmbBoxScannerDatenimportEditBemerkung1, CmbBoxScannerDatenimportEditBemerkung2,
                         CmbBoxScannerDatenimportEditBemerkung3, CmbBoxSCannerDatenimportEditBemerkung4}) {
        b->clear();
        // With look-up mode "G", incoming and outgoing remarks can just be picked from the list.
        // Orders and components keep free text in every look-up mode.
        b->setEditable(!liste || NachschlagefelderModus != QLatin1String("G"));
        // The limit is set after setEditable, because a box has a line edit only while it is
        // editable and gets a new one when it becomes so.
        if (QLineEdit* e = b->lineEdit()) e->setMaxLength(30);
    }
    // Serial box and best-before picker.
    QComboBox* serie = CmbBoxScannerdatenimportEditSerienChargennummer;
    if (SerienChargenAktiv && m != TEditorModus::Komponente) {
        serie->setVisible(true);
        LabelSerienChargennummer->setVisible(true);
        // Incoming goods bring new serial or batch numbers, so they are typed. The other modes
        // pick one from a list, which depends on the article and starts with the placeholder.
        serie->setEditable(eingang);
        if (eingang) {
            listeSetzen(serie, {});
            // The line edit exists here because the box was made editable above for this mode.
            serie->lineEdit()->setMaxLength(50);
        } else {
            listeSetzen(serie, {Ohneartikel});
        }
        ChkBoxScannerDatenimportEditHaltbarkeit->setVisible(eingang);
        DateTimePckScannerDatenimportEditHaltbarkeit->setVisible(eingang);
        // The tick decides whether zeile() takes the date over, so today's date set below has no
        // effect until the user ticks the box.
        ChkBoxScannerDatenimportEditHaltbarkeit->setChecked(false);
        DateTimePckScannerDatenimportEditHaltbarkeit->setDate(QDate::currentDate());
    } else if (!SerienChargenAktiv) {
        for (QWidget* w : std::initializer_list<QWidget*>{serie, LabelSerienChargennummer, ChkBoxScannerDatenimportEditHaltbarkeit,
                                                          DateTimePckScannerDatenimportEditHaltbarkeit})
            w->setVisible(false);
    }
    // Number proposal.
    VorgeschlageneWANummer.clear();
    VorgeschlageneWENummer.clear();
    if (ausgang) VorgeschlageneWANummer = UEditorNummerVorschlag(m);
    if (eingang) VorgeschlageneWENummer = UEditorNummerVorschlag(m);
    EditScannerDatenimportEditNummer->setText(ausgang ? VorgeschlageneWANummer : eingang ? VorgeschlageneWENummer
                                                                                         : QString());
}

// Counterpart to FormActivate. Grid, navigator and data source let go of the query first, and then
// it is put back to its basic state for its next user.
void TWarenbewegungenEditFormular::FormClose() {
    DBGridArtikelwahlStammdatenSuchen->setDataSource(nullptr);
    DBNavArtikelwahl->setDataSource(nullptr);
    if (DataModuleMain) {
        DataModuleMain->DataSrcVar4->setDataSet(nullptr);
        UZQueryVar4Grundstellung();
    }
}

// --- defaults and loading -----------------------------------------------------------------------

void TWarenbewegungenEditFormular::sachbearbeiterFuellen() {
    QComboBox* b = CmbBoxScannerDatenimportEditSachbearbeiter;
    const QSignalBlocker sperre(b);
    b->clear();
    b->addItems(UEditorAufrufer().sachbearbeiter());
    b->setCurrentIndex(-1);
    b->setEditText(QString());
}

// Writes a line into the fields, for defaults and stored values alike. Article, location, serial
// number and clerk are left to the callers, because their lists must be filled first.
void TWarenbewegungenEditFormular::zeileZeigen(const TEditorZeile& z) {
    textWaehlen(CmbBoxScannerDatenimportEditVorgang, z.vorgang);
    // A missing or unreadable date becomes today.
    DateTimePckScannerDatenimportEditDatum->setDate(z.datum.isValid() ? z.datum : QDate::currentDate());
    EditScannerDatenimportEditMenge->setText(z.menge);
    EditScannerDatenimportEditPreis->setText(z.preis);
    // An empty number keeps the text already in the field, which for a new movement is the
    // proposal set by modusEinstellen.
    EditScannerDatenimportEditNummer->setText(z.vorgangsnummer.isEmpty() ? EditScannerDatenimportEditNummer->text()
                                                                         : z.vorgangsnummer);
    QComboBox* bemerkungen[] = {CmbBoxScannerDatenimportEditBemerkung1, CmbBoxScannerDatenimportEditBemerkung2,
                                CmbBoxScannerDatenimportEditBemerkung3, CmbBoxSCannerDatenimportEditBemerkung4};
    for (int i = 0; i < 4; ++i) {
        // An editable remark box takes any text. A pure list box can show the remark only if it is
        // among its entries, and otherwise stays without a pick.
        if (bemerkungen[i]->isEditable()) bemerkungen[i]->setEditText(z.bemerkungen[i]);
        else textWaehlen(bemerkungen[i], z.bemerkungen[i]);
    }
    QLineEdit* bez[] = {EditScannerDatenimportEditArtikelbezeichnung1, EditScannerDatenimportEditArtikelbezeichnung2,
                        EditScannerDatenimportEditArtikelbezeichnung3};
    for (int i = 0; i < 3; ++i) bez[i]->setText(z.bezeichnungen[i]);
    EditScannerDatenimportEditRabatt->setText(z.rabatt);
    (z.mwstNormal ? RadioBtnMwstNormal : RadioBtnMwstErmaessigt)->setChecked(true);
}

// Sets the defaults for a new incoming, outgoing or component line. It also runs when the sort
// order changes, so it must take back the earlier article, location and serial choice.
void TWarenbewegungenEditFormular::NeueWarenbewegungVorbelegen() {
    const TEditorZeile z = ::NeueWarenbewegungVorbelegen(m_modus);
    sachbearbeiterFuellen();
    zeileZeigen(z);
    {
        const QSignalBlocker sperre(CmbBoxScannerDatenimportEditArtikelnummer);
        CmbBoxScannerDatenimportEditArtikelnummer->setCurrentIndex(-1);
    }
    // The selection above was cleared without running the change handler, so the remembered number
    // is emptied by hand to match the box.
    AktuelleArtikelnummer.clear();
    CmbBoxScannerDatenimportEditLagerort->setCurrentIndex(-1);
    if (CmbBoxScannerdatenimportEditSerienChargennummer->isEditable())
        CmbBoxScannerdatenimportEditSerienChargennummer->setEditText(QString());
    else CmbBoxScannerdatenimportEditSerienChargennummer->setCurrentIndex(-1);
}

// Same as for movements, but the defaults come through the caller and no clerk list is filled, as
// that field is hidden for orders.
void TWarenbewegungenEditFormular::NeueAuftragspositionVorbelegen() {
    const TEditorZeile z = ::NeueAuftragspositionVorbelegen(UEditorAufrufer());
    zeileZeigen(z);
    {
        const QSignalBlocker sperre(CmbBoxScannerDatenimportEditArtikelnummer);
        CmbBoxScannerDatenimportEditArtikelnummer->setCurrentIndex(-1);
    }
    AktuelleArtikelnummer.clear();
    CmbBoxScannerDatenimportEditLagerort->setCurrentIndex(-1);
    CmbBoxScannerdatenimportEditSerienChargennummer->setCurrentIndex(-1);
}

// Picks an article by its number and then lets the change handler pull in what hangs on it. The
// handler is called directly because setting the index does not send activated; an unknown number
// should end as no pick and empty texts.
void TWarenbewegungenEditFormular::artikelWaehlen(const QString& artikelnummer) {
    QComboBox* b = CmbBoxScannerDatenimportEditArtikelnummer;
    {
        const QSignalBlocker sperre(b);
        b->setCurrentIndex(UEintragNachSchluessel(eintraege(b), artikelnummer));
    }
    CmbBoxScannerDatenimportEditArtikelnummerChange();
}

// Loads a stored movement or component from the Zw values. The lists are filled before anything is
// picked from them: first the clerk, the process and the article, then the locations and serial
// numbers that follow from them.
bool TWarenbewegungenEditFormular::EditDatenImport() {
    m_laedt = true;
    sachbearbeiterFuellen();
    textWaehlen(CmbBoxScannerDatenimportEditSachbearbeiter, ZwSachbearbeiter);
    textWaehlen(CmbBoxScannerDatenimportEditVorgang, ZwVorgang);
    const QDate datum = German::toDate(ZwDatum);
    DateTimePckScannerDatenimportEditDatum->setDate(datum.isValid() ? datum : QDate::currentDate());
    {
        QComboBox* b = CmbBoxScannerDatenimportEditArtikelnummer;
        const QSignalBlocker sperre(b);
        // The full change handler is not run here, so only the remembered number is taken over and
        // no quantity or price is proposed for a stored line.
        b->setCurrentIndex(UEintragNachSchluessel(eintraege(b), ZwArtikelnummer));
        UTextZwischenKlammern(gewaehlt(b), AktuelleArtikelnummer);
    }
    // Fills the location list, and where it applies the serial list, for the article and process
    // set above. It must come before the two are picked below.
    CmbBoxScannerDatenimportEditVorgangChange();
    // The location is found by its exact text, so the text is built in the form used for the mode:
    // without stock for incoming goods, with stock otherwise.
    QString ort;
    if (m_modus == TEditorModus::Eingang) ULagerortText(ZwLager, ZwLagerort, ort);
    else ULagerortTextMitBestand(ZwLager, ZwLagerort, ZwLagerortbestand, ort);
    textWaehlen(CmbBoxScannerDatenimportEditLagerort, ort);
    TEditorZeile z;
    z.vorgang = ZwVorgang;
    z.datum = DateTimePckScannerDatenimportEditDatum->date();
    z.menge = ZwMenge;
    z.preis = ZwPreis;
    ::PreisFormatieren(z.preis);
    z.vorgangsnummer = ZwVorgangsnummer;
    z.bemerkungen = ZwBemerkungen();
    z.bezeichnungen = {ZwArtikelbezeichnung1, ZwArtikelbezeichnung2, ZwArtikelbezeichnung3};
    zeileZeigen(z);
    // Shows the stored number even when it is empty. zeileZeigen alone would then leave the new
    // proposal standing on an old line.
    EditScannerDatenimportEditNummer->setText(ZwVorgangsnummer);
    QComboBox* serie = CmbBoxScannerdatenimportEditSerienChargennummer;
    // For process "A" the serial number is looked up by its key in the list, and an empty one
    // picks nothing. Otherwise it is written as text, provided the box is editable.
    if (ZwVorgang == QLatin1String("A")) {
        const QSignalBlocker sperre(serie);
        serie->setCurrentIndex(ZwSerienChargennummer.isEmpty() ? -1
                                                               : UEintragNachSchluessel(eintraege(serie), ZwSerienChargennummer));
    } else {
        if (serie->isEditable()) serie->setEditText(ZwSerienChargennummer);
        const QDate haltbar = German::toDate(ZwHaltbarkeitsdatum);
        // An empty or unreadable date does not set the tick, so no best-before date is made up for
        // the line.
        if (!ZwHaltbarkeitsdatum.isEmpty() && haltbar.isValid()) {
            DateTimePckScannerDatenimportEditHaltbarkeit->setDate(haltbar);
            ChkBoxScannerDatenimportEditHaltbarkeit->setChecked(true);
        }
    }
    m_laedt = false;
    return true;
}

// Loads a stored order position. The stored values must come after the article choice, since that
// choice writes the article's own price and texts into the same fields.
bool TWarenbewegungenEditFormular::EditAuftragsDatenImport() {
    m_laedt = true;
    artikelWaehlen(ZwArtikelnummer);
    QString ort;
    ULagerortTextMitBestand(ZwLager, ZwLagerort, ZwLagerortbestand, ort);
    textWaehlen(CmbBoxScannerDatenimportEditLagerort, ort);
    // Starts from the defaults so that values the order does not bring are set as for a new
    // position; the stored ones then replace theirs.
    TEditorZeile z = ::NeueAuftragspositionVorbelegen(UEditorAufrufer());
    z.menge = ZwMenge;
    z.preis = ZwPreis;
    ::PreisFormatieren(z.preis);
    z.bemerkungen = ZwBemerkungen();
    z.bezeichnungen = {ZwArtikelbezeichnung1, ZwArtikelbezeichnung2, ZwArtikelbezeichnung3};
    bool ok = false;
    const int satz = ZwMwstSatz.toInt(&ok);
    const std::optional<int> ermaessigt = UEditorAufrufer().mwstErmaessigt();
    // The reduced rate applies when both rates are known and the stored one is not above the
    // reduced one. With a reduced rate of 7, a stored 19 gives normal and a stored 7 gives
    // reduced; an unreadable rate counts as normal.
    z.mwstNormal = !ok || !ermaessigt || *ermaessigt < satz;
    z.rabatt = ZwRabatt;
    zeileZeigen(z);
    if (SerienChargenAktiv) {
        // The list is filled again here because the article handler does so only for process "A",
        // and the pick below needs the entries.
        SerienChargenlisteFuellen();
        QComboBox* serie = CmbBoxScannerdatenimportEditSerienChargennummer;
        const QSignalBlocker sperre(serie);
        if (!ZwSerienChargennummer.isEmpty())
            serie->setCurrentIndex(UEintragNachSchluessel(eintraege(serie), ZwSerienChargennummer));
    }
    m_laedt = false;
    return true;
}

// --- change rules ---------------------------------------------------------------------------------------

void TWarenbewegungenEditFormular::CmbBoxScannerDatenimportEditArtikelnummerChange() {
    UTextZwischenKlammern(gewaehlt(CmbBoxScannerDatenimportEditArtikelnummer), AktuelleArtikelnummer);
    QLineEdit* bez[] = {EditScannerDatenimportEditArtikelbezeichnung1, EditScannerDatenimportEditArtikelbezeichnung2,
                        EditScannerDatenimportEditArtikelbezeichnung3};
    // Without an article the price and texts are emptied; quantity and lists stay as they are.
    if (AktuelleArtikelnummer.isEmpty()) {
        EditScannerDatenimportEditPreis->clear();
        for (QLineEdit* e : bez) e->clear();
        return;
    }
    QString b1, b2, b3, gruppe, einheit;
    double vk = 0, ve = 0, waMenge = 0, weMenge = 0;
    const bool vorhanden = UArtikeldatenLesen(AktuelleArtikelnummer, b1, b2, b3, gruppe, vk, einheit, ve, waMenge, weMenge);
    const bool auftrag = m_modus == TEditorModus::Auftrag;
    if (vorhanden) {
        // The sales price is proposed in modes on the outgoing side. For incoming goods the price
        // field keeps its content.
        if (UAusgangsseite(m_modus)) EditScannerDatenimportEditPreis->setText(German::fixed(vk, 2));
        bez[0]->setText(b1);
        bez[1]->setText(b2);
        bez[2]->setText(b3);
    }
    if (!auftrag && m_modus == TEditorModus::Eingang) {
        EingangLagerortVorschlag();
        // Proposes the article's usual incoming quantity, or 1 when none above zero is stored: 12
        // gives 12, 0 gives 1.
        EditScannerDatenimportEditMenge->setText(weMenge > 0 ? German::number(weMenge) : QStringLiteral("1"));
    } else if (auftrag || m_modus == TEditorModus::Ausgang || m_modus == TEditorModus::Komponente) {
        // Orders and components get the locations too, but their quantity is left alone; a
        // proposal is made for outgoing goods alone.
        AusgangLagerorteLesen();
        if (m_modus == TEditorModus::Ausgang)
            EditScannerDatenimportEditMenge->setText(waMenge > 0 ? German::number(waMenge) : QStringLiteral("1"));
    }
    if (SerienChargenAktiv && CmbBoxScannerDatenimportEditVorgang->currentText() == QLatin1String("A"))
        SerienChargenlisteFuellen();
}

// Applies the process letter to the price field and the lists. A price lock is lifted by "A" and
// set by "E" with price mode N; other combinations leave it as modusEinstellen set it.
void TWarenbewegungenEditFormular::CmbBoxScannerDatenimportEditVorgangChange() {
    const QString art = CmbBoxScannerDatenimportEditVorgang->currentText();
    if (art == QLatin1String("A")) {
        EditScannerDatenimportEditPreis->setEnabled(true);
        LabelPreis->setEnabled(true);
    } else if (art == QLatin1String("E") && WePreisModus == u'N') {
        EditScannerDatenimportEditPreis->setEnabled(false);
        LabelPreis->setEnabled(false);
    }
    // The lists below depend on the article, so without one they keep their placeholder or earlier
    // content.
    if (gewaehlt(CmbBoxScannerDatenimportEditArtikelnummer).isEmpty() || AktuelleArtikelnummer.isEmpty()) return;
    if (art == QLatin1String("E")) {
        EingangLagerortVorschlag();
    } else if (art == QLatin1String("A") || art == QLatin1String("S")) {
        AusgangLagerorteLesen();
        if (SerienChargenAktiv) SerienChargenlisteFuellen();
    }
}

// Proposes the quantity held under the picked serial or batch number.
void TWarenbewegungenEditFormular::CmbBoxScannerdatenimportEditSerienChargennummerChange() {
    if (!UAusgangsseite(m_modus) || AktuelleArtikelnummer.isEmpty()) return;
    const std::optional<double> menge = UTextAlsZahl(EditScannerDatenimportEditMenge->text());
    // A quantity already entered wins: "3" stays, while an empty, unreadable or zero field is
    // filled from the serial number's stock.
    if (menge && *menge != 0) return;
    const std::optional<double> vorhanden =
        USerienChargenmenge(AktuelleArtikelnummer, UEintragSchluessel(gewaehlt(CmbBoxScannerdatenimportEditSerienChargennummer)));
    if (vorhanden) EditScannerDatenimportEditMenge->setText(German::number(*vorhanden));
}

// Fills a remark list at the moment it opens, from the history table of the mode. Orders and
// components have no history here and get an empty list.
void TWarenbewegungenEditFormular::bemerkungenLaden(QComboBox* box, const QString& feld) {
    // Saved because clearing or filling the box can change its text; it is put back at the end, so
    // opening the list does not lose what was typed.
    const QString text = box->isEditable() ? box->currentText() : QString();
    // Look-up mode "N": plain text, no list.
    if (NachschlagefelderModus == QLatin1String("N")) box->clear();
    else if (m_modus == TEditorModus::Ausgang) UBemerkungenLaden(box, QStringLiteral("WA_BEMERKUNGEN"), feld);
    else if (m_modus == TEditorModus::Eingang) UBemerkungenLaden(box, QStringLiteral("WE_BEMERKUNGEN"), feld);
    else box->clear();
    if (box->isEditable()) box->setEditText(text);
}

void TWarenbewegungenEditFormular::CmbBoxScannerDatenimportEditBemerkung1DropDown() {
    bemerkungenLaden(CmbBoxScannerDatenimportEditBemerkung1, QStringLiteral("B1"));
}
void TWarenbewegungenEditFormular::CmbBoxScannerDatenimportEditBemerkung2DropDown() {
    bemerkungenLaden(CmbBoxScannerDatenimportEditBemerkung2, QStringLiteral("B2"));
}
void TWarenbewegungenEditFormular::CmbBoxScannerDatenimportEditBemerkung3DropDown() {
    bemerkungenLaden(CmbBoxScannerDatenimportEditBemerkung3, QStringLiteral("B3"));
}
void TWarenbewegungenEditFormular::CmbBoxSCannerDatenimportEditBemerkung4DropDown() {
    bemerkungenLaden(CmbBoxSCannerDatenimportEditBemerkung4, QStringLiteral("B4"));
}

// Rewrites the price in its standard form. A text that cannot be read is left as typed, so the
// user can correct it.
bool TWarenbewegungenEditFormular::PreisFormatieren() {
    QString preis = EditScannerDatenimportEditPreis->text();
    const bool ok = ::PreisFormatieren(preis);
    if (ok) EditScannerDatenimportEditPreis->setText(preis);
    return ok;
}

// The result is ignored on purpose of flow: leaving the field never holds the user back, and the
// price is checked again on OK.
void TWarenbewegungenEditFormular::EditScannerDatenimportEditPreisExit() { PreisFormatieren(); }

// --- lists ------------------------------------------------------------------------------------------------

void TWarenbewegungenEditFormular::EingangLagerortVorschlag() {
    const TEditorListe l = ::EingangLagerortVorschlag(AktuelleArtikelnummer);
    listeSetzen(CmbBoxScannerDatenimportEditLagerort, l.eintraege, l.auswahl);
}

// For outgoing goods, orders and components. Besides the entries the free function returns which
// of them to preselect.
void TWarenbewegungenEditFormular::AusgangLagerorteLesen() {
    const TEditorListe l = ::AusgangLagerorteLesen(AktuelleArtikelnummer);
    listeSetzen(CmbBoxScannerDatenimportEditLagerort, l.eintraege, l.auswahl);
}

void TWarenbewegungenEditFormular::SerienChargenlisteFuellen() {
    // An editable box means incoming goods, where the number is typed, and a list would wipe that
    // text.
    if (CmbBoxScannerdatenimportEditSerienChargennummer->isEditable()) return;
    listeSetzen(CmbBoxScannerdatenimportEditSerienChargennummer, ::SerienChargenlisteFuellen(AktuelleArtikelnummer));
}

// Refills the article list in the chosen order. The refill drops the pick, so callers must select
// an article again where one is needed.
void TWarenbewegungenEditFormular::ArtikellisteFuellen() {
    listeSetzen(CmbBoxScannerDatenimportEditArtikelnummer,
                ::ArtikellisteFuellen(CmbBoxArtikelSortierung->currentIndex(), ZwFertigteil, UEditorAufrufer()));
}

// --- OK and Cancel -------------------------------------------------------------------------------------------

TEditorZeile TWarenbewegungenEditFormular::zeile() const {
    TEditorZeile z;
    z.vorgang = CmbBoxScannerDatenimportEditVorgang->currentText();
    z.datum = DateTimePckScannerDatenimportEditDatum->date();
    // Article and location count only when picked from their lists, so they go through gewaehlt.
    z.artikelEintrag = gewaehlt(CmbBoxScannerDatenimportEditArtikelnummer);
    z.lagerortEintrag = gewaehlt(CmbBoxScannerDatenimportEditLagerort);
    z.menge = EditScannerDatenimportEditMenge->text();
    z.preis = EditScannerDatenimportEditPreis->text();
    // Tells the check whether the price could be entered at all; EditEingabePruefen also uses it
    // to decide whether to write the price back.
    z.preisAn = EditScannerDatenimportEditPreis->isEnabled();
    z.sachbearbeiter = CmbBoxScannerDatenimportEditSachbearbeiter->currentText();
    const QComboBox* bemerkungen[] = {CmbBoxScannerDatenimportEditBemerkung1, CmbBoxScannerDatenimportEditBemerkung2,
                                      CmbBoxScannerDatenimportEditBemerkung3, CmbBoxSCannerDatenimportEditBemerkung4};
    for (int i = 0; i < 4; ++i) z.bemerkungen[i] = bemerkungen[i]->currentText();
    z.bezeichnungen = {EditScannerDatenimportEditArtikelbezeichnung1->text(), EditScannerDatenimportEditArtikelbezeichnung2->text(),
                       EditScannerDatenimportEditArtikelbezeichnung3->text()};
    z.vorgangsnummer = EditScannerDatenimportEditNummer->text();
    const QComboBox* serie = CmbBoxScannerdatenimportEditSerienChargennummer;
    z.serie = serie->isEditable() ? serie->currentText() : gewaehlt(serie);
    // A best-before date is taken over for incoming goods, where the serial box is editable, and
    // then only with the tick set.
    if (serie->isEditable() && ChkBoxScannerDatenimportEditHaltbarkeit->isChecked())
        z.haltbarkeit = DateTimePckScannerDatenimportEditHaltbarkeit->date();
    z.rabatt = EditScannerDatenimportEditRabatt->text();
    z.mwstNormal = RadioBtnMwstNormal->isChecked();
    return z;
}

// Puts the cursor into the field that the check complained about.
void TWarenbewegungenEditFormular::feldFokussieren(TEditorFeld feld) {
    switch (feld) {
    case TEditorFeld::Vorgang: CmbBoxScannerDatenimportEditVorgang->setFocus(); break;
    case TEditorFeld::Artikel: CmbBoxScannerDatenimportEditArtikelnummer->setFocus(); break;
    case TEditorFeld::Lagerort: CmbBoxScannerDatenimportEditLagerort->setFocus(); break;
    case TEditorFeld::Menge: EditScannerDatenimportEditMenge->setFocus(); break;
    case TEditorFeld::Preis: EditScannerDatenimportEditPreis->setFocus(); break;
    case TEditorFeld::Rabatt: EditScannerDatenimportEditRabatt->setFocus(); break;
    case TEditorFeld::Serie:
        // A hidden box cannot take the focus; the dialog stays open all the same.
        if (CmbBoxScannerdatenimportEditSerienChargennummer->isVisible())
            CmbBoxScannerdatenimportEditSerienChargennummer->setFocus();
        break;
    }
}

// Returns true when there is an error, which has been shown by then, and false when the input may
// go on.
bool TWarenbewegungenEditFormular::EditEingabePruefen() {
    TEditorZeile z = zeile();
    const std::optional<TEingabeFehler> fehler = ::EditEingabePruefen(z, m_modus);
    // The check gets a line it may change. The price is shown as the check left it, even when an
    // error follows.
    if (z.preisAn) EditScannerDatenimportEditPreis->setText(z.preis);
    if (!fehler) return false;
    UEingabeFehlerZeigen(*fehler);
    feldFokussieren(fehler->feld);
    return true;
}

// Reads the fields afresh, so it includes the price that EditEingabePruefen wrote back.
bool TWarenbewegungenEditFormular::EditDatenExport() { return ::EditDatenExport(zeile(), m_modus); }

// Saves in a fixed order: check, export into the Zw values, draw the number, store the remarks,
// close. Each failure before the remarks returns with the window open and the input kept.
void TWarenbewegungenEditFormular::BitBtnSpeichernClick() {
    if (EditEingabePruefen()) return;
    if (!EditDatenExport()) return;
    const bool ausgang = m_modus == TEditorModus::Ausgang, eingang = m_modus == TEditorModus::Eingang;
    if (ausgang || eingang) {
        // The number is drawn after check and export have succeeded, so rejected input does not
        // use one up. Orders and components have no number of this kind.
        const TEditorNummer n = UEditorNummerZiehen(m_modus, ZwVorgangsnummer,
                                                    ausgang ? VorgeschlageneWANummer : VorgeschlageneWENummer);
        if (!n.ok) {
            Dlg::showError(n.fehler);
            return;
        }
        // The number drawn may differ from the one typed or proposed, so it replaces both the
        // exported value and the text in the field.
        ZwVorgangsnummer = n.nummer;
        EditScannerDatenimportEditNummer->setText(n.nummer);
        // The remark histories; a failing write does not keep the line.
        try {
            if (ausgang) UWABemerkungenSpeichern(ZwBemerkung1, ZwBemerkung2, ZwBemerkung3, ZwBemerkung4, QString());
            else UWEBemerkungenSpeichern(ZwBemerkung1, ZwBemerkung2, ZwBemerkung3, ZwBemerkung4, QString());
        } catch (...) {
        }
    }
    done(QDialog::Accepted);
}

void TWarenbewegungenEditFormular::BitBtnCancelClick() {
    // Clears the Zw values so that the caller does not find a half-edited line in them.
    ZwFelderGrundstellung();
    done(QDialog::Rejected);
}

// --- article choice ----------------------------------------------------------------------------------------

void TWarenbewegungenEditFormular::CmbBoxArtikelSortierungChange() {
    // The new list has no article picked, so for a new entry the defaults are set again below.
    ArtikellisteFuellen();
    if (!ZwNeuerEintrag) return;
    if (m_modus == TEditorModus::Auftrag) NeueAuftragspositionVorbelegen();
    else NeueWarenbewegungVorbelegen();
}

void TWarenbewegungenEditFormular::SpeedBtnArtikelwahlStammdatenSuchenClick() {
    const TEditorAufrufer& aufrufer = UEditorAufrufer();
    if (aufrufer.artikelfilterAn()) aufrufer.artikelfilterAusschalten();
    // Index 0 is the entry for all fields and becomes an empty field name, which also skips the
    // type check below.
    const QString feld = CmbBoxArtikelwahlStammdatenFelder->currentIndex() > 0
                             ? CmbBoxArtikelwahlStammdatenFelder->currentText()
                             : QString();
    const QString begriff = CmbBoxArtikelwahlStammdatenSuchbegriff->currentText();
    Db::Query* q = DataModuleMain->ZQueryVar4;
    // Checked before the search, since a term like "abc" cannot be compared with a date or number
    // column. The user gets the message and the cursor back in the search box.
    if (!feld.isEmpty() && !begriffPasst(q->findField(feld), begriff)) {
        Dlg::showError(QStringLiteral("Der Wert \"") + begriff +
                       QStringLiteral("\" konnte nicht entsprechend dem zu durchsuchenden Feld (z. B. Datum, numerisch) "
                                      "konvertiert werden. Bitte überprüfen und ändern Sie Ihren Suchbegriff.."));
        CmbBoxArtikelwahlStammdatenSuchbegriff->setFocus();
        return;
    }
    // The first click searches from the start; after a hit the button reads "Weiter" and the next
    // click goes on from there. Without a hit everything goes back to the start, so a further
    // click begins anew.
    if (UDatensatzSuchen(q, DBGridArtikelwahlStammdatenSuchen, begriff, feld, SucheVonAnfang, true)) {
        SucheVonAnfang = false;
        SpeedBtnArtikelwahlStammdatenSuchen->setText(QStringLiteral("&Weiter"));
    } else {
        SucheVonAnfang = true;
        SpeedBtnArtikelwahlStammdatenSuchen->setText(QStringLiteral("&Suchen"));
        Dlg::showInformation(UMeldungstext(Sprachnummer, 575));
    }
}

// A changed field or term makes the last hit meaningless, so the next search starts from the
// beginning.
void TWarenbewegungenEditFormular::CmbBoxArtikelwahlStammdatenFelderChange() {
    SucheVonAnfang = true;
    SpeedBtnArtikelwahlStammdatenSuchen->setText(QStringLiteral("&Suchen"));
}

void TWarenbewegungenEditFormular::CmbBoxArtikelwahlStammdatenSuchbegriffChange() {
    SpeedBtnArtikelwahlStammdatenSuchen->setEnabled(!CmbBoxArtikelwahlStammdatenSuchbegriff->currentText().isEmpty());
    CmbBoxArtikelwahlStammdatenFelderChange();
}

// Enter follows the state of the button, so an empty term starts no search.
void TWarenbewegungenEditFormular::CmbBoxArtikelwahlStammdatenSuchbegriffKeyPress() {
    if (SpeedBtnArtikelwahlStammdatenSuchen->isEnabled()) SpeedBtnArtikelwahlStammdatenSuchenClick();
}

// Enter in the table continues the search and does not choose the row; that takes a double click
// or the button.
void TWarenbewegungenEditFormular::DBGridArtikelwahlStammdatenSuchenKeyPress() {
    CmbBoxArtikelwahlStammdatenSuchbegriffKeyPress();
}

void TWarenbewegungenEditFormular::DBGridArtikelwahlStammdatenSuchenDblClick() { SpeedBtnArtikelwahlAuswaehlenClick(); }

// Takes over the current table row. For a finished part this ends the window; in the other modes
// the article goes into the entry page.
void TWarenbewegungenEditFormular::SpeedBtnArtikelwahlAuswaehlenClick() {
    Db::Query* q = DataModuleMain->ZQueryVar4;
    if (!q->active() || q->isEmpty()) return;
    const Db::Field* f = q->findField(QStringLiteral("ARTIKELNUMMER"));
    ZwGewaehlteArtikelnummer = f ? f->asString() : QString();
    // Must come before the comparison below: FormActivate does not set ZwFertigteil in this mode,
    // so it may still hold the value of an earlier use.
    if (m_modus == TEditorModus::Fertigteil) {
        done(QDialog::Accepted);
        return;
    }
    // A finished part cannot be a component of itself. In modes other than Komponente ZwFertigteil
    // is empty and the test is passed over.
    if (!ZwFertigteil.isEmpty() && ZwFertigteil == ZwGewaehlteArtikelnummer) {
        Dlg::showError(UMeldungstext(Sprachnummer, 643));
        return;
    }
    artikelWaehlen(ZwGewaehlteArtikelnummer);
    PageCtrlArtikelwahl->setCurrentWidget(TabSheetArtikelwahl);
    // With fewer than two locations there is nothing to choose, so the cursor goes straight to the
    // quantity; with two or more it goes to the location.
    if (CmbBoxScannerDatenimportEditLagerort->count() < 2) EditScannerDatenimportEditMenge->setFocus();
    else CmbBoxScannerDatenimportEditLagerort->setFocus();
}

// --- one use, registration ---------------------------------------------------------------------------------

int UWarenbewegungenEditAusfuehren() {
    TWarenbewegungenEditFormular* f = WarenbewegungenEditFormular;
    if (!f) return QDialog::Rejected;
    f->FormActivate();
    int ergebnis = QDialog::Rejected;
    try {
        ergebnis = Dlg::execModal(*f);
    } catch (...) {
        // An exception passes through to the caller, but the shared query is released first.
        f->FormClose();
        throw;
    }
    f->FormClose();
    return ergebnis;
}

// Registers how the start creates and frees the window. The main window becomes its parent.
void WarenbewegungenEditAnmelden() {
    TStartfenster fenster;
    fenster.name = QStringLiteral("WarenbewegungenEditFormular");
    fenster.platz = Startplatz::WarenbewegungenEditFormular;
    fenster.erzeugen = [](QWidget* hauptfenster) { WarenbewegungenEditFormular = new TWarenbewegungenEditFormular(hauptfenster); };
    fenster.freigeben = [] {
        delete WarenbewegungenEditFormular;
        // Reset after the delete so that a later UWarenbewegungenEditAusfuehren returns Rejected
        // and does not touch a freed window.
        WarenbewegungenEditFormular = nullptr;
    };
    UStartfensterAnmelden(fenster);
}
