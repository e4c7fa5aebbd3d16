/*
 * Runs the purchasing dialog on two shared queries of DataModuleMain: proposals from the stock
 * database and order lines from the private one. showEvent opens both through FormActivate and
 * done closes both through FormDeactivate, so the button handlers work on open lists. Copying,
 * booking, importing and emptying change the order table past the grid's query, which is why each
 * of them ends in bestellungenNeuOeffnen. The print has its own query, m_druck, and so leaves the
 * grid's current row alone.
 */
#include "BestellwesenFormular.h"

#include "BestellBuchung.h"
#include "BestellImport.h"
#include "BestellRegeln.h"
#include "Bestellwesen.h"

#include "datamodule/DataModuleMain.h"
#include "events/Ereignisse.h"
#include "reports/ReportSteuerungLiLab.h"
#include "routines/Formularhilfen.h"
#include "routines/Einstellungswerte.h"
#include "routines/Feldpositionen.h"
#include "routines/GridSuche.h"
#include "routines/HauptfensterWerte.h"
#include "routines/UtilityListen.h"
#include "routines/UtilityTabellen.h"

#include "db/Transaktion.h"
#include "dialogs/Dialogs.h"
#include "dialogs/ErrorDisplay.h"
#include "widgets/BindForm.h"

#include <QDir>
#include <QFocusEvent>
#include <QShowEvent>
#include <QSignalBlocker>

// Set by the erzeugen callback in BestellwesenBereichAnmelden and cleared on release or in the
// destructor; code outside the form must expect null.
TBestellwesenFormular* BestellwesenFormular = nullptr;

namespace {

// Lime behind booked lines.
const QColor Limone(0, 255, 0);
// First entry of the search field box. It is no field name; the search turns it into an empty one,
// meaning all fields.
const QString AlleDatenfelder = QStringLiteral("< Alle Datenfelder >");

Db::Query* vorschlaege() { return DataModuleMain->ZQueryBestellvorschlaege; }
Db::Query* bestellungen() { return DataModuleMain->ZQueryPrvBestell; }
Db::Connection& lager() { return *DataModuleMain->ZConMain; }
Db::Connection& prv() { return *DataModuleMain->ZConPrv; }

// An empty list gives an empty number, which makes bestellungenNeuOeffnen skip its locate.
QString aktuelleArtikelnummer(const Db::Dataset* ds) {
    return UDatenmengeLeer(ds) ? QString() : ds->fieldByName(QStringLiteral("ARTIKELNUMMER")).asString();
}

} // namespace

// The order matters: setupUi creates the widgets the other steps work on, the presets are made
// before the handlers are connected, and the form announces itself last, so that other windows
// only reach a finished form.
TBestellwesenFormular::TBestellwesenFormular(QWidget* parent) : QDialog(parent) {
    setupUi(this);
    Widgets::bindForm(this, [](const QString& name) { return DataModuleMain->datenquelle(name); });
    gridsEinrichten();
    FormCreate();
    verbinden();
    TEreignisse::instanz().sichtAnmelden(this);
}

// The Qt parent may delete the form as well as the freigeben callback. Clearing the pointer here
// keeps freigeben from deleting the same form again; the comparison protects the pointer if
// another instance is destroyed.
TBestellwesenFormular::~TBestellwesenFormular() {
    TEreignisse::instanz().sichtAbmelden(this);
    if (::BestellwesenFormular == this) ::BestellwesenFormular = nullptr;
}

// --- creation, activation, closing ---------------------------------------------------------

void TBestellwesenFormular::FormCreate() {
    {
        // A change of either group reopens the proposals. The first opening belongs to
        // FormActivate, so these presets stay silent.
        const QSignalBlocker a(RadioGrpBestellwesenSelektion), b(RadioGrpBestellwesenSort);
        RadioGrpBestellwesenSelektion->setItemIndex(BestellSelektion::Bestellvorschlaege);
        RadioGrpBestellwesenSort->setItemIndex(BestellSortierung::Lieferant);
    }
    PanBestellvorschlaegeSuchleiste->setVisible(false);
    // The search term is still empty; CmbBoxBestellvorschlaegeSuchbegriffChange enables the button
    // once there is one.
    SpeedBtnBestellvorschlagSuchen->setEnabled(false);
    m_druck.setConnection(DataModuleMain->ZConPrv);
    // The print query takes over the field definitions of the grid's query, as both read the order
    // list.
    m_druck.setFieldDefs(bestellungen()->fieldDefs());
}

void TBestellwesenFormular::gridsEinrichten() {
    DBGridBestellvorschlaege->setReadOnly(true);
    DBGridBestellvorschlaege->OnDrawCell = UAktuelleZeileHimmelblau;
    DBGridBestellungen->OnDrawCell = [](QPainter&, const QRect&, const Widgets::CellInfo& zelle,
                                        Widgets::CellStyle& stil) {
        // Selected cells keep their own colours. For the others the later assignment wins: a
        // booked row (BESTELLT is "T") turns lime, but as the current row it gets the current-row
        // colour instead.
        if (zelle.selected) return;
        if (zelle.value(QStringLiteral("BESTELLT")).toString() == QLatin1String("T")) stil.background = Limone;
        if (zelle.currentRow) stil.background = UFarbeAktuelleZeile();
    };
    // The same two keys are used for loading and saving the layouts here and in
    // BestellwesenBereichAnmelden; a key changed in one place only would separate a grid from its
    // layout.
    UFeldpositionenGridAnmelden(QStringLiteral("Bestellvor"), DBGridBestellvorschlaege);
    UFeldpositionenGridAnmelden(QStringLiteral("Bestell"), DBGridBestellungen);
    // Focus can enter the grid without a change of column, so selectedIndexChanged alone would not
    // bring the read-only state up to date.
    DBGridBestellungen->installEventFilter(this);
}

void TBestellwesenFormular::verbinden() {
    // Turns a handler into a slot that runs inside Dlg::guarded. The lambda takes no parameters,
    // so Qt drops the arguments of signals such as clicked(bool) or editTextChanged(QString).
    auto mit = [this](void (TBestellwesenFormular::*handler)()) {
        return [this, handler] { Dlg::guarded([this, handler] { (this->*handler)(); }); };
    };
    using F = TBestellwesenFormular;
    connect(BitBtnBestellwesenSchliessen, &QPushButton::clicked, this, mit(&F::BitBtnBestellwesenSchliessenClick));
    connect(RadioGrpBestellwesenSelektion, &Widgets::TDBRadioGroup::changed, this,
            mit(&F::RadioGrpBestellwesenSelektionClick));
    connect(RadioGrpBestellwesenSort, &Widgets::TDBRadioGroup::changed, this, mit(&F::RadioGrpBestellwesenSortClick));
    connect(SpeedBtnBestellvorschlaegeDrucken, &QPushButton::clicked, this,
            mit(&F::SpeedBtnBestellvorschlaegeDruckenClick));
    connect(SpeedBtnKopieren, &QPushButton::clicked, this, mit(&F::SpeedBtnKopierenClick));
    connect(SpeedBtnAlleKopieren, &QPushButton::clicked, this, mit(&F::SpeedBtnAlleKopierenClick));
    connect(SpeedBtnBestellungenBuchen, &QPushButton::clicked, this, mit(&F::SpeedBtnBestellungenBuchenClick));
    connect(SpeedBtnBestellungenDrucken, &QPushButton::clicked, this, mit(&F::SpeedBtnBestellungenDruckenClick));
    connect(SpeedBtnBestellungenImport, &QPushButton::clicked, this, mit(&F::SpeedBtnBestellungenImportClick));
    connect(SpeedBtnBestellvorschlagFinden, &QPushButton::clicked, this, mit(&F::SpeedBtnBestellvorschlagFindenClick));
    connect(SpeedBtnBestellvorschlaegeSuchen, &QPushButton::clicked, this,
            mit(&F::SpeedBtnBestellvorschlaegeSuchenClick));
    connect(CmbBoxBestellvorschlaegeSuchbegriff, &QComboBox::editTextChanged, this,
            mit(&F::CmbBoxBestellvorschlaegeSuchbegriffChange));
    // A hit in the old field is no starting point for another field, so the next search begins at
    // the top.
    connect(CmbBoxBestellvorschlaegeSuchfeld, &QComboBox::currentIndexChanged, this, [this] { VonAnfangSuchen = true; });
    connect(SpeedBtnBestellvorschlagSuchen, &QPushButton::clicked, this, mit(&F::SpeedBtnBestellvorschlagSuchenClick));
    // Enter in the term searches.
    connect(CmbBoxBestellvorschlaegeSuchbegriff->lineEdit(), &QLineEdit::returnPressed, this, [this] {
        if (SpeedBtnBestellvorschlagSuchen->isEnabled()) SpeedBtnBestellvorschlagSuchen->click();
    });
    connect(DBGridBestellungen, &Widgets::TDBGrid::selectedIndexChanged, this, mit(&F::DBGridBestellungenColEnter));
    connect(DBGridBestellungen, &Widgets::TDBGrid::rightClicked, this, mit(&F::DBGridBestellungenMouseDown));
    connect(DBGridBestellvorschlaege, &Widgets::TDBGrid::rightClicked, this,
            mit(&F::DBGridBestellvorschlaegeMouseDown));
}

void TBestellwesenFormular::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Spontaneous show events come from the window system, for instance when a minimised window is
    // restored; they must not reopen the lists or move the form.
    if (e->spontaneous()) return;
    // Centres the form on its parent window: with the parent's centre at (960, 540) and a form of
    // 800 x 600, whose own centre is (399, 299), the top left corner lands at (561, 241).
    if (parentWidget()) move(parentWidget()->window()->frameGeometry().center() - rect().center());
    Dlg::guarded([this] { FormActivate(); });
}

// accept, reject and the window's close button all end up here in QDialog, which makes it the one
// place to close the lists.
void TBestellwesenFormular::done(int ergebnis) {
    Dlg::guarded([this] { FormDeactivate(); });
    QDialog::done(ergebnis);
}

// Only watches: the event goes on to the base class in any case, so the grid still receives its
// focus.
bool TBestellwesenFormular::eventFilter(QObject* objekt, QEvent* e) {
    if (objekt == DBGridBestellungen && e->type() == QEvent::FocusIn) Dlg::guarded([this] { DBGridBestellungenEnter(); });
    return QDialog::eventFilter(objekt, e);
}

// Runs each time the form is shown. The proposals have to be open before suchfelderFuellen, which
// reads their fields. The order grid's layout is loaded only the first time, whereas the proposals
// load theirs on each opening because their statement changes.
void TBestellwesenFormular::FormActivate() {
    Bestellvorschlaege_Oeffnen();
    bestellungen()->open();
    BestellungEinfuegenErlaubt = false;
    if (!m_bestellLayoutGeladen) {
        m_bestellLayoutGeladen = true;
        UFeldpositionenLaden(QStringLiteral("Bestell"));
    }
    suchfelderFuellen();
}

void TBestellwesenFormular::FormDeactivate() {
    vorschlaege()->close();
    bestellungen()->close();
}

// Offers to empty the order list before closing; No keeps the lines for the next time, and the
// form closes either way. The question belongs to this button: Esc goes straight to done.
void TBestellwesenFormular::BitBtnBestellwesenSchliessenClick() {
    if (!UDatenmengeLeer(bestellungen()) && Dlg::askYesNo(UBestellMeldung(156))) {
        UTabelleLeeren(QStringLiteral("Bestell"), 0);
        bestellungenNeuOeffnen();
    }
    accept();
}

// --- the proposals ----------------------------------------------------------------------------

void TBestellwesenFormular::Bestellvorschlaege_Oeffnen() {
    const int selektion = RadioGrpBestellwesenSelektion->itemIndex();
    const std::optional<QString> sql = UBestellvorschlagSql(selektion, RadioGrpBestellwesenSort->itemIndex());
    // Checked before the close, so a combination without a statement leaves the current list open
    // and unchanged.
    if (!sql) return;
    Db::Query* q = vorschlaege();
    q->close();
    q->setSql(*sql);
    q->clearParams();
    LblBestellvorschlaege->setText(UBestellvorschlaegeUeberschrift(selektion, Sprachnummer));
    // Only the proposals proper can be printed; the other selections just fill the grid.
    SpeedBtnBestellvorschlaegeDrucken->setEnabled(selektion == BestellSelektion::Bestellvorschlaege);
    q->open();
    // Loaded after the open, when the fields of the new statement are there.
    UFeldpositionenLaden(QStringLiteral("Bestellvor"));
}

void TBestellwesenFormular::RadioGrpBestellwesenSelektionClick() { Bestellvorschlaege_Oeffnen(); }
void TBestellwesenFormular::RadioGrpBestellwesenSortClick() { Bestellvorschlaege_Oeffnen(); }

void TBestellwesenFormular::SpeedBtnBestellvorschlaegeDruckenClick() {
    if (UDatenmengeLeer(vorschlaege())) {
        Dlg::showInformation(UBestellMeldung(151));
        return;
    }
    if (!Dlg::askYesNo(UBestellMeldung(166)) || !ReportSteuerungLiLab) return;
    // The report receives the statement and its parameters rather than the open dataset, so the
    // print follows the chosen sort order.
    ReportSteuerungLiLab->DruckenEinfach(QStringLiteral("Bestellvorschläge"), QStringLiteral("Bestellv.lst"), 0, 0,
                                         {vorschlaege()->sql()}, ParameterVon(*vorschlaege()), QString(), false,
                                         DruckdialogZeigen, QString(), 0);
}

// --- copying into the order list ---------------------------------------------------------------

void TBestellwesenFormular::bestellungenNeuOeffnen(const QString& artikelnummer) {
    // Closing and opening rereads the table. That loses the current row, so a caller can pass an
    // article number to return to; an empty number skips the search.
    Db::Query* b = bestellungen();
    b->close();
    b->open();
    if (!artikelnummer.isEmpty()) Dlg::guarded([&] { b->locate(QStringLiteral("ARTIKELNUMMER"), artikelnummer); });
}

void TBestellwesenFormular::Bestellung_Uebernehmen() {
    // Read before the copying and the reopening, so that the order grid can then be placed on the
    // copied article.
    const QString artikel = aktuelleArtikelnummer(vorschlaege());
    UBestellungUebernehmen(*vorschlaege(), lager(), prv(), QDate::currentDate());
    bestellungenNeuOeffnen(artikel);
}

void TBestellwesenFormular::SpeedBtnKopierenClick() {
    if (UDatenmengeLeer(vorschlaege())) {
        Dlg::showInformation(UBestellMeldung(151));
        return;
    }
    // An article already in the order list is not copied a second time by this button; the user
    // gets a message and the list stays as it is.
    if (UBestellungVorhanden(aktuelleArtikelnummer(vorschlaege()))) {
        Dlg::showInformation(UBestellMeldung(155));
        return;
    }
    Bestellung_Uebernehmen();
    DBGridBestellungen->setFocus();
}

void TBestellwesenFormular::SpeedBtnAlleKopierenClick() {
    if (UDatenmengeLeer(vorschlaege())) {
        Dlg::showInformation(UBestellMeldung(151));
        return;
    }
    // Many articles may have been copied, so there is no single one to return to and the list is
    // reopened without a number.
    UAlleBestellen(*vorschlaege(), lager(), prv(), QDate::currentDate());
    bestellungenNeuOeffnen();
}

// --- booking ------------------------------------------------------------------------------------

void TBestellwesenFormular::SpeedBtnBestellungenBuchenClick() {
    if (UDatenmengeLeer(bestellungen())) {
        Dlg::showInformation(UBestellMeldung(152));
        return;
    }
    if (!Dlg::askYesNo(UBestellMeldung(157))) return;
    try {
        // The booking reads its lines through the connection, not from the grid, so an edit still
        // open has to be settled first. After a database error here the booking goes on with the
        // lines as they are stored.
        UPostenOderAbbrechen(*bestellungen());
    } catch (const Db::DatabaseError&) {
    }
    const TBestellbuchung e =
        UBestellungenBuchen(lager(), prv(), UBestellzeilenLesen(prv()), QDate::currentDate());
    Db::Query* artikel = DataModuleMain->ZQueryMain;
    // The booking changes article data, so an open article list is refreshed to show it; a closed
    // one is left closed.
    if (artikel->active()) Dlg::guarded([artikel] { artikel->refresh(); });
    bestellungenNeuOeffnen();
    // Shown after the reopening, so the grid behind the messages already has the new state.
    buchungsmeldungenZeigen(e);
    if (Dlg::askYesNo(UBestellMeldung(163))) Bestellungen_Drucken_Steuerung(0);
}

// Every message of a booking, once its transactions are over.
void TBestellwesenFormular::buchungsmeldungenZeigen(const TBestellbuchung& e) {
    const QString artikelnr = UBestellMeldung(159);
    // Articles not found are reported whatever the outcome. With two of them and five booked lines
    // the user sees two errors, then the message beginning with "5"; after Fehler or Gesperrt the
    // method returns before that success message.
    for (const QString& a : e.nichtGefunden) Dlg::showError(artikelnr + a + UBestellMeldung(160));
    switch (e.ausgang) {
    case TBestellbuchung::Ausgang::Fehler:
        Dlg::showError(artikelnr + e.fehlerArtikel + UBestellMeldung(161) + QLatin1Char('\n') + e.fehlertext);
        Dlg::showError(UBestellMeldung(162));
        return;
    case TBestellbuchung::Ausgang::Gesperrt: Dlg::showError(e.fehlertext); return;
    case TBestellbuchung::Ausgang::Gebucht: break;
    }
    // These articles are booked and only lack their mark in the order list, so the success message
    // can still follow.
    if (!e.unmarkiert.isEmpty())
        Dlg::showError(QStringLiteral("Gebucht, aber nicht als bestellt markiert: ") +
                       e.unmarkiert.join(QStringLiteral(", ")) + QLatin1Char('\n') + e.markierungsfehlertext);
    if (e.gebucht > 0) Dlg::showInformation(QString::number(e.gebucht) + UBestellMeldung(158));
}

// --- import --------------------------------------------------------------------------------------

void TBestellwesenFormular::SpeedBtnBestellungenImportClick() {
    if (!Dlg::askYesNo(UBestellMeldung(173))) return;
    // No keeps the old lines, and the import then works on a list that already has content. The
    // same holds after a failed delete.
    if (!UDatenmengeLeer(bestellungen()) && Dlg::askYesNo(UBestellMeldung(603))) {
        try {
            TAusleihe<Db::Query> var2(DataModuleMain->ZQueryVar2, DataModuleMain->ZConPrv);
            Db::inTransaktion(prv(), [&] {
                var2->setSql(QStringLiteral("DELETE FROM Bestell"));
                var2->execSql();
            });
        } catch (const Db::DatabaseError&) {
            // Rolled back: the old lines stay.
        }
    }
    // The folder is the working directory of the process, which need not be the program's own
    // folder.
    UBestellungenImportieren(QDir::currentPath(), lager(), prv(), QDate::currentDate());
    bestellungenNeuOeffnen();
}

// --- order grid -----------------------------------------------------------------------------------

void TBestellwesenFormular::DBGridBestellungenColEnter() {
    // Read-only applies to the whole grid, so it is switched with each change of column: locked on
    // ARTIKELNUMMER, open on the others and when no field is selected. The comparison ignores case
    // because databases differ in the case of the names they return.
    const Db::Field* f = DBGridBestellungen->selectedField();
    DBGridBestellungen->setReadOnly(f && f->fieldName().compare(QLatin1String("ARTIKELNUMMER"), Qt::CaseInsensitive) == 0);
}

void TBestellwesenFormular::DBGridBestellungenEnter() { DBGridBestellungenColEnter(); }

void TBestellwesenFormular::DBGridBestellungenMouseDown() { UFeldpositionenSpeichernNachFrage(QStringLiteral("Bestell")); }

void TBestellwesenFormular::DBGridBestellvorschlaegeMouseDown() {
    UFeldpositionenSpeichernNachFrage(QStringLiteral("Bestellvor"));
}

void TBestellwesenFormular::SpeedBtnBestellvorschlagFindenClick() {
    if (UDatenmengeLeer(bestellungen())) {
        Dlg::showInformation(UBestellMeldung(152));
        return;
    }
    try {
        vorschlaege()->locate(QStringLiteral("ARTIKELNUMMER"), aktuelleArtikelnummer(bestellungen()));
    } catch (const Db::DatabaseError&) {
        Dlg::showInformation(UBestellMeldung(167));
    }
}

// --- search in the proposals ----------------------------------------------------------------------

void TBestellwesenFormular::suchfelderFuellen() {
    // Clearing and filling move the current index, and each move would otherwise run the slot that
    // resets the search.
    const QSignalBlocker sperre(CmbBoxBestellvorschlaegeSuchfeld);
    CmbBoxBestellvorschlaegeSuchfeld->clear();
    // Has to be added first: the search takes index 0 for all fields.
    CmbBoxBestellvorschlaegeSuchfeld->addItem(AlleDatenfelder);
    // Hidden columns are left out. The entries are field names, not captions, because the search
    // passes them to findField.
    for (int i = 0; i < vorschlaege()->fieldCount(); ++i)
        if (vorschlaege()->field(i)->visible())
            CmbBoxBestellvorschlaegeSuchfeld->addItem(vorschlaege()->field(i)->fieldName());
    CmbBoxBestellvorschlaegeSuchfeld->setCurrentIndex(0);
}

void TBestellwesenFormular::SpeedBtnBestellvorschlaegeSuchenClick() {
    const bool zeigen = SpeedBtnBestellvorschlaegeSuchen->isChecked();
    PanBestellvorschlaegeSuchleiste->setVisible(zeigen);
    if (zeigen) CmbBoxBestellvorschlaegeSuchbegriff->setFocus();
}

void TBestellwesenFormular::CmbBoxBestellvorschlaegeSuchbegriffChange() {
    // A new term starts a new search: the button loses its "Weiter" label, and an empty term
    // disables it.
    SpeedBtnBestellvorschlagSuchen->setEnabled(!CmbBoxBestellvorschlaegeSuchbegriff->currentText().isEmpty());
    SpeedBtnBestellvorschlagSuchen->setText(QStringLiteral("&Suchen"));
    VonAnfangSuchen = true;
}

void TBestellwesenFormular::SpeedBtnBestellvorschlagSuchenClick() {
    const QString begriff = CmbBoxBestellvorschlaegeSuchbegriff->currentText();
    // Only fields of the list are searched; "< Alle Datenfelder >" searches them all.
    const int index = CmbBoxBestellvorschlaegeSuchfeld->currentIndex();
    // Index 0 is the entry for all fields and -1 means no selection; both give an empty name.
    const QString feld = index <= 0 ? QString() : CmbBoxBestellvorschlaegeSuchfeld->currentText();
    // The box is filled when the form is shown, but another selection can replace the statement
    // afterwards. A field the current list does not have ends the search quietly.
    if (!feld.isEmpty() && !vorschlaege()->findField(feld)) return;
    if (!USuchbegriffPasst(*vorschlaege(), feld, begriff)) {
        Dlg::showError(QStringLiteral("Der Wert \"") + begriff +
                       QStringLiteral("\" konnte nicht entsprechend dem zu durchsuchenden Feld (z. B. Datum, "
                                      "numerisch) konvertiert werden. Bitte überprüfen und ändern Sie Ihren "
                                      "Suchbegriff.."));
        CmbBoxBestellvorschlaegeSuchbegriff->setFocus();
        return;
    }
    // The first click searches from the top. A hit clears VonAnfangSuchen and turns the label to
    // "Weiter", so the next click continues from there; a miss sets both back, and the click after
    // it starts at the top again.
    const bool treffer =
        UDatensatzSuchen(vorschlaege(), DBGridBestellvorschlaege, begriff, feld, VonAnfangSuchen, true);
    VonAnfangSuchen = !treffer;
    SpeedBtnBestellvorschlagSuchen->setText(treffer ? QStringLiteral("&Weiter") : QStringLiteral("&Suchen"));
    if (!treffer) Dlg::showInformation(UBestellMeldung(575));
    {
        // Remembering the term can change the box's text, and editTextChanged would then undo the
        // "Weiter" state just set.
        const QSignalBlocker sperre(CmbBoxBestellvorschlaegeSuchbegriff);
        USuchbegriffMerken(CmbBoxBestellvorschlaegeSuchbegriff);
    }
}
