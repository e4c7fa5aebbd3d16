/*
 * Runs one modal dialog as scanner import, goods-issue list or goods-receipt list, according to a
 * global mode of 0, 1 or 2. Before each showing, the mode decides the table, the query, the
 * visible columns, the navigator buttons and whether inserts are allowed; closing keeps the chosen
 * customer for the next time and closes the query. Booking and import are left to free functions,
 * which get the list and, for booking, the form itself as the source of clerk, remarks and
 * customer. The navigator's insert and edit are diverted to the line editor, whose values are then
 * written to the list. The registration at the end creates the single shared form and ties it to
 * the menu.
 */
#include "ScannerImportFormular.h"

#include "ListenRegeln.h"
#include "ScannerImport.h"
#include "bookings/editor/WarenbewegungenEditFormular.h"
#include "datamodule/DataModuleMain.h"
#include "events/Registrierung.h"
#include "locations/LagerortBestaende.h"
#include "reports/ReportSteuerungLiLab.h"
#include "routines/Einstellungen.h"
#include "routines/Einstellungswerte.h"
#include "routines/GridSuche.h"
#include "routines/HauptfensterWerte.h"
#include "routines/Importdatei.h"
#include "routines/Meldungen.h"
#include "routines/UtilityTabellen.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "dialogs/Dialogs.h"
#include "dialogs/ErrorDisplay.h"

// Set and cleared by the functions registered at the end; null means that there is no form to
// show.
TScannerImportFormular* ScannerImportFormular = nullptr;

namespace {

Db::Query* liste() { return DataModuleMain->ZQueryScannerImport; }

// A field that the query does not have is passed over silently.
void feldZeigen(const char* name, bool an) {
    if (Db::Field* f = liste()->findField(QLatin1String(name))) f->setVisible(an);
}

// The list form as the line editor's caller: its clerks.
class TListenAufrufer : public TEditorAufrufer {
public:
    explicit TListenAufrufer(QStringList sachbearbeiter) : m_sachbearbeiter(std::move(sachbearbeiter)) {}
    QStringList sachbearbeiter() const override { return m_sachbearbeiter; }

private:
    QStringList m_sachbearbeiter;
};

} // namespace

TScannerImportFormular::TScannerImportFormular(QWidget* parent) : QDialog(parent) {
    setupUi(this);
    setModal(true);
    DBGridScannerImport->setDataSource(DataModuleMain->DataSrcScannerImport);
    DBNavMain->setDataSource(DataModuleMain->DataSrcScannerImport);
    DBNavMain->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    DBNavMain->setFixedHeight(30);
    DBNavMain->BeforeAction = [this](Widgets::TDBNavigator::Button b) { DBNavMainBeforeAction(b); };
    DBGridScannerImport->OnDrawCell = [](QPainter&, const QRect&, const Widgets::CellInfo& zelle, Widgets::CellStyle& stil) {
        const QColor farbe = UListenZellfarbe(zelle.value(QStringLiteral("GEBUCHT")).toString(), zelle.currentRow, zelle.selected);
        // An invalid colour means no special marking, and the grid's own background stays.
        if (farbe.isValid()) stil.background = farbe;
    };
    CmbBoxScannerDatenimportSachbearbeiter->lineEdit()->setMaxLength(30);
    // Connects a button to a member handler. Each call goes through Dlg::guarded, because an
    // exception must not travel out of a slot into Qt's event loop.
    const auto an = [this](QToolButton* knopf, void (TScannerImportFormular::*handler)()) {
        connect(knopf, &QToolButton::clicked, this, [this, handler] { Dlg::guarded([this, handler] { (this->*handler)(); }); });
    };
    an(SpeedBtnScannerDatenimportBemerkungenLoeschen, &TScannerImportFormular::SpeedBtnScannerDatenimportBemerkungenLoeschenClick);
    an(SpeedBtnScannerDatenimportKundennummerLoeschen, &TScannerImportFormular::SpeedBtnScannerDatenimportKundennummerLoeschenClick);
    an(SpeedBtnWarbewDrucken, &TScannerImportFormular::SpeedBtnWarbewDruckenClick);
    an(SpeedBtnTabelleLeeren, &TScannerImportFormular::SpeedBtnTabelleLeerenClick);
    an(SpeedBtScannerDatenimportBuchen, &TScannerImportFormular::SpeedBtScannerDatenimportBuchenClick);
    an(SpeedBtnScannerDatenimportImportieren, &TScannerImportFormular::SpeedBtnScannerDatenimportImportierenClick);
    DBGridScannerImport->installEventFilter(this);
    FormCreate();
}

// FormDestroy writes to the database and may throw. An exception leaving a destructor would end
// the program, so it is dropped, and the remarks are then not saved.
TScannerImportFormular::~TScannerImportFormular() {
    try {
        FormDestroy();
    } catch (...) {
    }
}

// Runs once per form, at the end of the constructor, as it needs the widgets that setupUi has
// made. What depends on the mode is left to FormActivate, which runs before each showing.
void TScannerImportFormular::FormCreate() {
    ScannerImportSachbearbeiter.clear();
    ScannerImportKundennummer.clear();
    const bool kunden = KundenModulAktiv;
    LabelKundennummer->setVisible(kunden);
    CmbBoxScannerDatenimportKundennummer->setVisible(kunden);
    SpeedBtnScannerDatenimportKundennummerLoeschen->setVisible(kunden);
    CmbBoxScannerDatenimportSachbearbeiter->clear();
    CmbBoxScannerDatenimportSachbearbeiter->addItems(USachbearbeiterliste());
    CmbBoxScannerDatenimportSachbearbeiter->setCurrentIndex(CmbBoxScannerDatenimportSachbearbeiter->count() > 0 ? 0 : -1);
    QLineEdit* bemerkungen[] = {EditScannerDatenimportBemerkung1, EditScannerDatenimportBemerkung2,
                                EditScannerDatenimportBemerkung3, EditScannerDatenimportBemerkung4};
    // Brings back the remarks that FormDestroy saved, with i = 0 reading BEMERKUNG1. An empty
    // value leaves the field as setupUi made it.
    for (int i = 0; i < 4; ++i) {
        const QString text = USystemPrvWert(QStringLiteral("BEMERKUNG%1").arg(i + 1)).toString();
        if (!text.isEmpty()) bemerkungen[i]->setText(text);
    }
}

void TScannerImportFormular::FormDestroy() {
    // Without the data module there is no connection to write to, so the remarks are left unsaved.
    if (!DataModuleMain) return;
    // The statement has no WHERE and sets the four remarks in every row of the table.
    DataModuleMain->ZConPrv->execute(
        QStringLiteral("UPDATE ALSYSTEMPRV SET BEMERKUNG1 = ?, BEMERKUNG2 = ?, BEMERKUNG3 = ?, BEMERKUNG4 = ?"),
        {EditScannerDatenimportBemerkung1->text(), EditScannerDatenimportBemerkung2->text(),
         EditScannerDatenimportBemerkung3->text(), EditScannerDatenimportBemerkung4->text()});
}

// Called before the dialog is shown, so that the mode and customers of this opening replace those
// of the last one.
void TScannerImportFormular::FormActivate() {
    if (KundenModulAktiv) KundenlisteFuellen();
    ModusEinstellen();
}

void TScannerImportFormular::KundenlisteFuellen() {
    // The leading :: is needed: without it the member function of the same name would call itself.
    const QStringList eintraege = ::KundenlisteFuellen();
    CmbBoxScannerDatenimportKundennummer->clear();
    CmbBoxScannerDatenimportKundennummer->addItems(eintraege);
    // Preselects by the customer number that FormClose kept when the dialog was last closed.
    CmbBoxScannerDatenimportKundennummer->setCurrentIndex(UKundeWaehlen(eintraege, GewaehlteKundennummer));
}

void TScannerImportFormular::ModusEinstellen() {
    const TListenModus m = UListenModus(ScannerImportModus, SerienChargenAktiv);
    ListenTabelle = m.tabelle;
    setWindowTitle(m.titel);
    using N = Widgets::TDBNavigator;
    int knoepfe = N::bit(N::First) | N::bit(N::Prior) | N::bit(N::Next) | N::bit(N::Last) | N::bit(N::Delete);
    // Modes that use the line editor offer Insert and Edit; the others offer Post and Cancel for
    // changes typed into the grid.
    knoepfe |= m.editorKnoepfe ? N::bit(N::Insert) | N::bit(N::Edit) : N::bit(N::Post) | N::bit(N::Cancel);
    DBNavMain->setVisibleButtons(knoepfe);
    SpeedBtnScannerDatenimportImportieren->setVisible(m.importZeigen);
    DBGridScannerImport->setReadOnly(!m.gridEditierbar);
    EinfuegenErlaubt = m.einfuegenErlaubt;
    // The guard keeps its own flag outside the form and must be told at each change of mode, or it
    // would go on with the answer for the previous one.
    UScannerImportEinfuegenErlauben(EinfuegenErlaubt);
    Db::Query* l = liste();
    // The query is closed before its statement is replaced, because another mode may read another
    // table.
    l->close();
    l->setSql(UListenSql(m.tabelle));
    l->open();
    // Applied once the new statement is open, so that the setting reaches the fields of the table
    // now shown.
    feldZeigen("LAGER2", m.zielZeigen);
    feldZeigen("LAGERORT2", m.zielZeigen);
    feldZeigen("KUNDENNUMMER", m.kundeZeigen);
    feldZeigen("SERIENCHARGENNUMMER", m.serieZeigen);
    feldZeigen("HALTBARKEITSDATUM", m.haltbarkeitZeigen);
}

// Stores the customer in the globals that the next opening preselects from. Without the customer
// module the text for no customer and an empty number are stored.
void TScannerImportFormular::FormClose() {
    if (KundenModulAktiv) {
        const int i = CmbBoxScannerDatenimportKundennummer->currentIndex();
        GewaehlterKundeText = i >= 0 ? CmbBoxScannerDatenimportKundennummer->currentText() : KeineKundenzuordnung;
        KundennummerExtrahieren(GewaehlterKundeText, GewaehlteKundennummer);
    } else {
        GewaehlterKundeText = KeineKundenzuordnung;
        GewaehlteKundennummer.clear();
    }
    if (DataModuleMain) liste()->close();
}

void TScannerImportFormular::TabellenSpalteEinstellen(const QString& feldname) {
    UGridSpalteWaehlen(DBGridScannerImport, feldname);
}

// Read from the widgets at each call, so the caller gets what the panel holds at that moment.
TZeilenvorgaben TScannerImportFormular::vorgaben() const {
    return {CmbBoxScannerDatenimportSachbearbeiter->currentText(),
            {EditScannerDatenimportBemerkung1->text(), EditScannerDatenimportBemerkung2->text(),
             EditScannerDatenimportBemerkung3->text(), EditScannerDatenimportBemerkung4->text()}};
}

QString TScannerImportFormular::kundennummer() const {
    QString nummer;
    // The entry holds more than the number, so KundennummerExtrahieren takes it out of the text;
    // without the customer module the result stays empty.
    if (KundenModulAktiv) KundennummerExtrahieren(CmbBoxScannerDatenimportKundennummer->currentText(), nummer);
    return nummer;
}

void TScannerImportFormular::SpeedBtScannerDatenimportBuchenClick() {
    AnzahlGebuchteZeilen = UListeBuchen(*liste(), ScannerImportModus, *this);
}

bool TScannerImportFormular::AlleZeilenPruefen() { return ::AlleZeilenPruefen(*liste(), *this); }

// Unlike the booking button, this asks nothing and does not check the rows, so AlleZeilenPruefen
// should have passed first. An error text does not mean that nothing was booked: the count
// returned still covers the rows done before it.
int TScannerImportFormular::AlleZeilenBuchen() {
    QString fehler;
    AnzahlGebuchteZeilen = ::AlleZeilenBuchen(*liste(), *this, fehler);
    if (!fehler.isEmpty()) Dlg::showError(fehler);
    return AnzahlGebuchteZeilen;
}

void TScannerImportFormular::SpeedBtnScannerDatenimportImportierenClick() {
    UScannerdateiImportieren(*liste(), ListenTabelle);
}

// The fields stay in `Felder` even when there are too few of them; `anzahl` then tells how many
// were found.
bool TScannerImportFormular::FelderTrennen(const QString& zeile, int minimum, int& anzahl) {
    Felder = UFelderTrennen(zeile);
    anzahl = int(Felder.size());
    return anzahl >= minimum;
}

// Runs ahead of the navigator's own action. Insert and Edit end in an abort even when the editor
// was cancelled, since the navigator would otherwise go on to insert or edit a row itself. Other
// buttons pass through.
void TScannerImportFormular::DBNavMainBeforeAction(Widgets::TDBNavigator::Button knopf) {
    if (knopf == Widgets::TDBNavigator::Insert) {
        neueZeile();
        Db::abortOperation();
    }
    if (knopf == Widgets::TDBNavigator::Edit) {
        zeileBearbeiten();
        Db::abortOperation();
    }
}

void TScannerImportFormular::neueZeile() {
    // Both flags are global and have to be set before the editor starts.
    ZwNeuerEintrag = true;
    ZwAuftragsModus = false;
    // The caller object is registered for the run of the editor only and taken back before the
    // values are written to the list.
    UEditorAufruferSetzen(std::make_shared<TListenAufrufer>(USachbearbeiterliste()));
    const int ergebnis = UWarenbewegungenEditAusfuehren();
    UEditorAufruferSetzen(nullptr);
    // Only an accepted editor adds a row; any other result leaves the list as it was.
    if (ergebnis == QDialog::Accepted) EditorwerteUebernehmen(true);
}

void TScannerImportFormular::zeileBearbeiten() {
    Db::Query* l = liste();
    // With a closed or empty list, or a row without an article number, there is nothing to edit,
    // and the call ends without a message.
    if (!l->active() || l->isEmpty() || l->value(QStringLiteral("ARTIKELNUMMER")).toString().isEmpty()) return;
    // A booked row has already changed the stock, so it is refused with message 636 before the
    // editor opens.
    if (l->value(QStringLiteral("GEBUCHT")).toString() == QLatin1String("G")) {
        Dlg::showInformation(UMeldungstext(Sprachnummer, 636));
        return;
    }
    ZwNeuerEintrag = false;
    ZwAuftragsModus = false;
    // The editor is filled from the current row, so this must come before it is run.
    UListenzeileInEditor(*l);
    UEditorAufruferSetzen(std::make_shared<TListenAufrufer>(USachbearbeiterliste()));
    const int ergebnis = UWarenbewegungenEditAusfuehren();
    UEditorAufruferSetzen(nullptr);
    // Any result but Rejected writes the values back, whereas neueZeile wants Accepted.
    if (ergebnis != QDialog::Rejected) EditorwerteUebernehmen(false);
}

bool TScannerImportFormular::EditorwerteUebernehmen(bool neu) { return ::EditorwerteUebernehmen(*liste(), ListenTabelle, neu); }

void TScannerImportFormular::SpeedBtnScannerDatenimportBemerkungenLoeschenClick() {
    for (QLineEdit* e : {EditScannerDatenimportBemerkung1, EditScannerDatenimportBemerkung2, EditScannerDatenimportBemerkung3,
                         EditScannerDatenimportBemerkung4})
        e->clear();
}

void TScannerImportFormular::SpeedBtnScannerDatenimportKundennummerLoeschenClick() {
    // Goes back to the first entry instead of removing the selection; with an empty list nothing
    // is selected.
    CmbBoxScannerDatenimportKundennummer->setCurrentIndex(0);
}

void TScannerImportFormular::SpeedBtnWarbewDruckenClick() {
    if (!ReportSteuerungLiLab) return;
    const int modus = ScannerImportModus;
    // Modes other than 0 and 1 print as the goods-receipt list, here and in the title below.
    const QString projekt = modus == 0   ? QStringLiteral("WaWeImport.lst")
                            : modus == 1 ? QStringLiteral("WaListe.lst")
                                         : QStringLiteral("WeListe.lst");
    const QString titel = modus == 0   ? QStringLiteral("Datenimport")
                          : modus == 1 ? QStringLiteral("Warenausgang")
                                       : QStringLiteral("Wareneingang");
    // The report gets the SQL text of the list query, so it prints from the table of the current
    // mode.
    ReportSteuerungLiLab->DruckenEinfach(titel, projekt, 0, 0, QStringList{liste()->sql()}, {}, QString(), false, false,
                                         QString(), 1);
}

void TScannerImportFormular::SpeedBtnTabelleLeerenClick() {
    // Any answer but Yes leaves the table as it is.
    if (Dlg::showMessage(Dlg::Kind::Confirmation, UMeldungstext(Sprachnummer, 603), Dlg::Yes | Dlg::No) != Dlg::Yes) return;
    UTabelleLeeren(ListenTabelle, 2);
    liste()->refresh();
}

// Decides anew whenever it runs whether the grid takes input: a booked current row locks it in
// every mode, otherwise the mode alone decides. The setting holds for the whole grid, not just for
// that row.
void TScannerImportFormular::DBGridScannerImportEnter() {
    Db::Query* l = liste();
    const bool gebucht = l->active() && !l->isEmpty() && l->value(QStringLiteral("GEBUCHT")).toString() == QLatin1String("G");
    DBGridScannerImport->setReadOnly(gebucht || !UListenModus(ScannerImportModus, SerienChargenAktiv).gridEditierbar);
}

// --- opening, registration -----------------------------------------------------------------------------

void UScannerImportFormularZeigen(int modus) {
    // Set before FormActivate, which builds the table, columns and buttons from it.
    ScannerImportModus = modus;
    TScannerImportFormular* f = ScannerImportFormular;
    if (!f) return;
    f->FormActivate();
    try {
        Dlg::execModal(*f);
    } catch (...) {
        // FormClose must run on both ways out, as it stores the customer and closes the query; the
        // error is then passed on.
        f->FormClose();
        throw;
    }
    f->FormClose();
}

void ScannerImportBereichAnmelden() {
    TStartfenster fenster;
    fenster.name = QStringLiteral("ScannerImportFormular");
    fenster.platz = Startplatz::ScannerImportFormular;
    fenster.erzeugen = [](QWidget* hauptfenster) { ScannerImportFormular = new TScannerImportFormular(hauptfenster); };
    // The form has the main window as its parent but is deleted here first, which also takes it
    // off the parent's list of children. Clearing the pointer makes a later opening do nothing.
    fenster.freigeben = [] {
        delete ScannerImportFormular;
        ScannerImportFormular = nullptr;
    };
    UStartfensterAnmelden(fenster);
    // The number passed is the mode: 0 scanner import, 1 goods issue, 2 goods receipt.
    UMenueOeffnerAnmelden(QStringLiteral("DatenimportScanner1"), [] { UScannerImportFormularZeigen(0); });
    UMenueOeffnerAnmelden(QStringLiteral("SpeedBtnWAListe"), [] { UScannerImportFormularZeigen(1); });
    UMenueOeffnerAnmelden(QStringLiteral("SpeedBtnWEListe"), [] { UScannerImportFormularZeigen(2); });
    // The location form's "Warenausgang": the goods-issue list filled from the
    // current location, then shown.
    ULagerortWarenausgangListeAnmelden({[] {
                                            // The mode is switched before the list is filled; the
                                            // form itself follows only when the second function
                                            // shows it.
                                            ScannerImportModus = 1;
                                            return AlleArtikeleinesLagerortesAlsWAEinlesen();
                                        },
                                        [] { UScannerImportFormularZeigen(1); }});
}
