/*
 * Collects up to three filter conditions in a modal dialog and hands them over through the global
 * record Filterdaten. Signals of the controls run through verbinden into member rules that keep
 * the enabled states in step: condition 3 hangs on condition 2, and substring mode locks the
 * operators. Ausfuehren empties the record before showing the dialog and OK fills it after the
 * input check, so a cancelled run leaves no condition behind. Filter files work on the controls
 * instead, and what they load reaches the record only with OK.
 */
#include "FilterFormular.h"

#include "Filterdatei.h"
#include "datamodule/DataModuleMain.h"
#include "datamodule/Startdatei.h"
#include "events/Registrierung.h"
#include "routines/HauptfensterWerte.h"
#include "routines/Meldungen.h"
#include "routines/UtilityListen.h"
#include "dialogs/Dialogs.h"
#include "dialogs/ErrorDisplay.h"

#include <QAbstractItemView>
#include <QFileInfo>
#include <QHash>
#include <QLineEdit>

TFilterFormular* FilterFormular = nullptr;

namespace {

// Has to match the text felderFuellen builds from label and field name, letter for letter;
// otherwise findText finds nothing and condition 1 starts without a field.
const QString kFeld1Eintrag = QStringLiteral("Artikelbezeichnung [ARTIKELBEZEICHNUNG1]");
const QString kDateifilter = QStringLiteral("*.tkz (*.tkz)");

void katalogFehler(int nummer) {
    Dlg::showError(UMeldungstext(Sprachnummer, nummer));
}

// Drops whatever the work throws, so a failed preselection in felderFuellen still leaves the
// dialog with its filled lists.
void stillVersuchen(const std::function<void()>& arbeit) {
    try {
        arbeit();
    } catch (...) {
    }
}

} // namespace

// The order matters: setupUi creates the controls everything else touches, and verbinden comes
// before FormCreate so that changes made there already run the rules.
TFilterFormular::TFilterFormular(QWidget* parent) : QDialog(parent) {
    setupUi(this);
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(593, 291);
    for (QComboBox* begriff : {CmbBoxFilterbegriff1, CmbBoxFilterbegriff2, CmbBoxFilterbegriff3}) {
        // lineEdit() is null for a box that is not editable, so the three term boxes must stay
        // editable in the form. The limit of 100 equals the cut in FilterdatenUebernehmen.
        begriff->lineEdit()->setMaxLength(100);
        begriff->setInsertPolicy(QComboBox::NoInsert);
    }
    verbinden();
    Dlg::guarded([this] { FormCreate(); });
}

void TFilterFormular::verbinden() {
    // The lambda drops the signal's arguments, so each rule reads the current state from its
    // control and can also be called directly. With the dialog as context object, the connections
    // end when it is destroyed.
    const auto regel = [this](auto* sender, auto signal, void (TFilterFormular::*handler)()) {
        connect(sender, signal, this, [this, handler] { Dlg::guarded([this, handler] { (this->*handler)(); }); });
    };
    // toggled also fires for setChecked in code, but only when the state really changes; code that
    // needs a rule to run regardless calls it itself.
    regel(CheckBoxFilter2Aktiv, &QCheckBox::toggled, &TFilterFormular::CheckBoxFilter2AktivClick);
    regel(CheckBoxFilter3Aktiv, &QCheckBox::toggled, &TFilterFormular::CheckBoxFilter3AktivClick);
    regel(CheckBoxFilterTeilstring, &QCheckBox::toggled, &TFilterFormular::CheckBoxFilterTeilstringClick);
    regel(CmbBoxVerknuepfung1, &QComboBox::currentIndexChanged, &TFilterFormular::CmbBoxVerknuepfung1Change);
    regel(CmbBoxFilterbegriff1, &QComboBox::editTextChanged, &TFilterFormular::CmbBoxFilterbegriff1Change);
    regel(BitBtnOk, &QPushButton::clicked, &TFilterFormular::BitBtnOkClick);
    regel(BitBtnCancel, &QPushButton::clicked, &TFilterFormular::BitBtnCancelClick);
    regel(BitBtnFilterSpeichern, &QPushButton::clicked, &TFilterFormular::BitBtnFilterSpeichernClick);
    regel(BitBtnFilterLaden, &QPushButton::clicked, &TFilterFormular::BitBtnFilterLadenClick);
}

int TFilterFormular::Ausfuehren() {
    FormActivate();
    return Dlg::execModal(*this);
}

void TFilterFormular::FormCreate() {
    OperatorenGrundstellung();
    CmbBoxVerknuepfung1->setCurrentIndex(0);
    CmbBoxVerknuepfung2->setCurrentIndex(0);
    for (QCheckBox* box : {CheckBoxFilterTeilstring, CheckBoxFilter2Aktiv, CheckBoxFilter3Aktiv, CheckBoxFilterNot})
        box->setChecked(false);
    // The boxes start unticked, so no change runs their rules: the states
    // of an unticked condition 2 are set here.
    CheckBoxFilter2AktivClick();
    // Runs after the boxes are unticked, because it derives the states of operators 2 and 3 from
    // them.
    OperatorenFreigeben();
    m_dateiordner = UGemeinsameDokumenteOrdner() + QStringLiteral("Morvel");
    // The field lists are filled here and not again on showing, so the main query has to be open
    // when the dialog is built.
    if (DataModuleMain && DataModuleMain->ZQueryMain->active()) felderFuellen();
}

// One entry per visible field of the article list, "Label [NAME]", sorted by
// its text; the entry carries the field name as its data.
void TFilterFormular::felderFuellen() {
    Db::Dataset* liste = DataModuleMain->ZQueryMain;
    // Sorting works on bare texts, so this map leads each sorted text back to its field name. The
    // name is part of the text, which keeps two fields with equal labels apart.
    QHash<QString, QString> namen;
    QStringList texte;
    for (int i = 0; i < liste->fieldCount(); ++i) {
        const Db::Field* f = liste->field(i);
        if (!f->visible()) continue;
        const QString text = f->displayLabel() + QStringLiteral(" [") + f->fieldName() + u']';
        namen.insert(text, f->fieldName());
        texte << text;
    }
    UListeSortieren(texte);
    for (QComboBox* feld : {CmbBoxFilterfeld1, CmbBoxFilterfeld2, CmbBoxFilterfeld3}) {
        feld->clear();
        for (const QString& text : std::as_const(texte)) feld->addItem(text, namen.value(text));
    }
    stillVersuchen([this] {
        CmbBoxFilterfeld2->setCurrentIndex(0);
        CmbBoxFilterfeld3->setCurrentIndex(0);
        CmbBoxFilterfeld1->setCurrentIndex(CmbBoxFilterfeld1->findText(kFeld1Eintrag));
        for (QComboBox* feld : {CmbBoxFilterfeld1, CmbBoxFilterfeld2, CmbBoxFilterfeld3})
            feld->view()->setMinimumWidth(300);
    });
}

// Only the record is emptied; the controls keep their settings from the last use.
void TFilterFormular::FormActivate() {
    FilterdatenLeeren();
    if (CmbBoxFilterbegriff1->isEnabled()) CmbBoxFilterbegriff1->setFocus();
}

// Operator 2 needs both an active condition and substring mode off. Unticking also takes condition
// 3 down, as it could not be reached through its disabled box afterwards.
void TFilterFormular::CheckBoxFilter2AktivClick() {
    const bool an = CheckBoxFilter2Aktiv->isChecked();
    CmbBoxFilterfeld2->setEnabled(an);
    CmbBoxFilterbegriff2->setEnabled(an);
    CmbBoxVerknuepfung1->setEnabled(an);
    CheckBoxFilter3Aktiv->setEnabled(an);
    CmbBoxFilter2Operator->setEnabled(an && !CheckBoxFilterTeilstring->isChecked());
    if (!an) {
        CheckBoxFilter3Aktiv->setChecked(false);
        // An already unticked condition 3 runs no change.
        CheckBoxFilter3AktivClick();
    }
}

void TFilterFormular::CheckBoxFilter3AktivClick() {
    const bool an = CheckBoxFilter3Aktiv->isChecked();
    CmbBoxFilterfeld3->setEnabled(an);
    CmbBoxFilterbegriff3->setEnabled(an);
    CmbBoxFilter3Operator->setEnabled(an && !CheckBoxFilterTeilstring->isChecked());
}

// Link 2 follows link 1 by text, so both boxes need the same entries; a text missing in the second
// leaves it without selection. Loading a file sets link 2 after link 1, so the file's own value
// stands.
void TFilterFormular::CmbBoxVerknuepfung1Change() {
    CmbBoxVerknuepfung2->setCurrentIndex(CmbBoxVerknuepfung2->findText(CmbBoxVerknuepfung1->currentText()));
}

// Ticking sets the operators back to the first entry before locking them. Unticking unlocks those
// of the active conditions, but does not bring back the earlier choice.
void TFilterFormular::CheckBoxFilterTeilstringClick() {
    if (CheckBoxFilterTeilstring->isChecked()) {
        OperatorenGrundstellung();
        OperatorenSperren();
    } else {
        OperatorenFreigeben();
    }
}

// OK and saving need a first term; a term of blanks counts as one.
void TFilterFormular::CmbBoxFilterbegriff1Change() {
    const bool begriff = !CmbBoxFilterbegriff1->currentText().isEmpty();
    BitBtnOk->setEnabled(begriff);
    BitBtnFilterSpeichern->setEnabled(begriff);
}

// A failed check returns before the record is touched, and the dialog stays open for correction.
void TFilterFormular::BitBtnOkClick() {
    if (!EingabePruefen()) return;
    FilterdatenUebernehmen();
    accept();
}

void TFilterFormular::BitBtnCancelClick() { reject(); }

void TFilterFormular::OperatorenGrundstellung() {
    for (QComboBox* op : {CmbBoxFilter1Operator, CmbBoxFilter2Operator, CmbBoxFilter3Operator}) op->setCurrentIndex(0);
}

void TFilterFormular::OperatorenFreigeben() {
    CmbBoxFilter1Operator->setEnabled(true);
    CmbBoxFilter2Operator->setEnabled(CheckBoxFilter2Aktiv->isChecked());
    CmbBoxFilter3Operator->setEnabled(CheckBoxFilter3Aktiv->isChecked());
}

void TFilterFormular::OperatorenSperren() {
    for (QComboBox* op : {CmbBoxFilter1Operator, CmbBoxFilter2Operator, CmbBoxFilter3Operator}) op->setEnabled(false);
}

// Both checks run without an early return, so two missing terms give two messages, 1601 and then
// 1602. Term 1 is left to CmbBoxFilterbegriff1Change, which disables OK when it is emptied.
bool TFilterFormular::EingabePruefen() {
    bool ok = true;
    if (CheckBoxFilter2Aktiv->isChecked() && CmbBoxFilterbegriff2->currentText().isEmpty()) {
        katalogFehler(1601);
        ok = false;
    }
    if (CheckBoxFilter3Aktiv->isChecked() && CmbBoxFilterbegriff3->currentText().isEmpty()) {
        katalogFehler(1602);
        ok = false;
    }
    return ok;
}

void TFilterFormular::FilterdatenUebernehmen() {
    // The column comes from the entry's data (the name between the
    // brackets); a field without selection gives none.
    const auto feld = [](const QComboBox* box) { return box->currentData().toString().left(50); };
    const auto begriff = [](const QComboBox* box) { return box->currentText().left(100); };
    TFilterdaten& f = Filterdaten;
    f.Teilstring = CheckBoxFilterTeilstring->isChecked();
    f.Nicht = CheckBoxFilterNot->isChecked();
    f.Filter2Aktiv = CheckBoxFilter2Aktiv->isChecked();
    f.Filter3Aktiv = CheckBoxFilter3Aktiv->isChecked();
    f.Verknuepfung1 = CmbBoxVerknuepfung1->currentText().left(5);
    f.Verknuepfung2 = CmbBoxVerknuepfung2->currentText().left(5);
    f.Operator1 = CmbBoxFilter1Operator->currentText().left(5);
    f.Operator2 = CmbBoxFilter2Operator->currentText().left(5);
    f.Operator3 = CmbBoxFilter3Operator->currentText().left(5);
    f.Feld1 = feld(CmbBoxFilterfeld1);
    f.Begriff1 = begriff(CmbBoxFilterbegriff1);
    // An unused condition gets an empty term, while its field name is not written; FormActivate
    // has emptied that when the dialog was opened.
    if (f.Filter2Aktiv) {
        f.Feld2 = feld(CmbBoxFilterfeld2);
        f.Begriff2 = begriff(CmbBoxFilterbegriff2);
    } else {
        f.Begriff2.clear();
    }
    if (f.Filter3Aktiv) {
        f.Feld3 = feld(CmbBoxFilterfeld3);
        f.Begriff3 = begriff(CmbBoxFilterbegriff3);
    } else {
        f.Begriff3.clear();
    }
}

// Links and operators keep their last values here; FilterdatenUebernehmen overwrites all five of
// them on every OK.
void TFilterFormular::FilterdatenLeeren() {
    TFilterdaten& f = Filterdaten;
    f.Teilstring = f.Nicht = f.Filter2Aktiv = f.Filter3Aktiv = false;
    f.Feld1.clear();
    f.Feld2.clear();
    f.Feld3.clear();
    f.Begriff1.clear();
    f.Begriff2.clear();
    f.Begriff3.clear();
}

// --- filter files -----------------------------------------------------------------------

void TFilterFormular::BitBtnFilterSpeichernClick() {
    try {
        QString datei = Dlg::saveFileName(QString(), m_dateiordner, kDateifilter);
        if (datei.isEmpty()) return;
        // Only a name without any suffix gets one: "Lager" becomes "Lager.tkz", while "Lager.txt"
        // stays as typed.
        if (QFileInfo(datei).suffix().isEmpty()) datei += QStringLiteral(".tkz");
        // A failed write has already shown message 1605 and returned false, so the result is not
        // needed here. Message 1606 covers exceptions from the steps around it.
        UFilterdateiSpeichern(datei);
    } catch (...) {
        katalogFehler(1606);
    }
}

void TFilterFormular::BitBtnFilterLadenClick() {
    try {
        const QString datei = Dlg::openFileName(QString(), m_dateiordner, kDateifilter);
        if (datei.isEmpty()) return;
        // A loaded term equal to the one already shown sends no change signal, so the button rule
        // is run by hand. After a failed load the record is emptied, not the controls.
        if (UFilterdateiLaden(datei)) CmbBoxFilterbegriff1Change();
        else FilterdatenLeeren();
    } catch (...) {
        katalogFehler(1604);
    }
}

// --- start -------------------------------------------------------------------------------

void FilterFormularAnmelden() {
    TStartfenster fenster;
    fenster.name = QStringLiteral("FilterFormular");
    fenster.platz = Startplatz::FilterFormular;
    fenster.erzeugen = [](QWidget* hauptfenster) { FilterFormular = new TFilterFormular(hauptfenster); };
    fenster.freigeben = [] {
        // Deleting the dialog here also takes it off its parent's child list, so the main window
        // does not delete it a second time. The null pointer is what the filter file functions
        // test for.
        delete FilterFormular;
        FilterFormular = nullptr;
    };
    UStartfensterAnmelden(fenster);
}
