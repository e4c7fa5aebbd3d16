/*
 * Drives the export dialog: the user picks a data set and a file format, then starts the export or
 * opens its project in the designer. Picking a data set reloads the data module's export query at
 * once, while picking a format only changes the file filter, exporter and proposed file name.
 * ExportStarten passes the query, the project and a closing callback to UExportStarten, and the
 * report job comes back to the form through two handlers for its options and fields. The query is
 * opened when the dialog is shown and closed when it ends.
 */
#include "ExportFormular.h"

#include "datamodule/DataModuleMain.h"
#include "dialogs/Dialogs.h"
#include "export/Datenexport.h"
#include "reports/ReportSteuerungLiLab.h"

#include <QDir>
#include <QShowEvent>

// Does not own the form: the constructor sets it and the destructor clears it.
TExportFormular* ExportFormular = nullptr;

namespace {

// A data set: the list whose statement and parameters it takes, or a fixed
// statement, and the base name of its projects.
struct TExportdaten {
    // Exactly one of liste and sql is set in each row. ExportDatenVorbereiten tests liste first
    // and relies on sql when it is null.
    const char* liste;
    const char* sql;
    const char* basis;
};

// The position of a row is the index of the radio button that selects it, so rows and buttons must
// be kept in the same order. FormCreate preselects index 2, the article list.
const TExportdaten kDaten[] = {
    {"ZQueryLager", nullptr, "ExportLagerorte"},
    {"ZQueryLieferanten", nullptr, "ExportLieferanten"},
    {"ZQueryMain", nullptr, "ExportStammLis"},
    {nullptr, "SELECT * FROM Lagerorte ORDER BY Artikelnummer, Lager, Lagerort", "ExportZugLagerorte"},
    {nullptr,
     "SELECT * FROM Lieferanten JOIN ZugLiefer ON ZugLiefer.Lieferantennummer = Lieferanten.Lieferantennummer and "
     "ZugLiefer.Name1 = Lieferanten.Name1 ORDER BY ZugLiefer.Artikelnummer",
     "ExportZugLieferanten"},
    {nullptr, "SELECT * FROM Eingang ORDER BY Artikelnummer, Lieferdatum, Uhrzeit", "ExportWE"},
    {nullptr, "SELECT * FROM Ausgang ORDER BY Artikelnummer, Lieferdatum, Uhrzeit", "ExportWA"},
    {nullptr, "SELECT * FROM Umbuch ORDER BY Artikelnummer, Umbuchdatum, Uhrzeit", "ExportUM"},
};

// Null when nothing is selected (index -1) or the index lies beyond the table; the callers test
// for it.
const TExportdaten* gewaehlt(int index) {
    return index >= 0 && index < int(std::size(kDaten)) ? &kDaten[index] : nullptr;
}

} // namespace

TExportFormular::TExportFormular(QWidget* parent) : QDialog(parent) {
    setupUi(this);
    setFixedSize(344, 334);
    LL.ConvertCRLF = false;
    LL.VarsCaseSensitive = false;
    LL.SortVariables = true;
    LL.CompressStorage = true;
    LL.Buttons3D = false;
    LL.ButtonsWithBitmaps = false;
    // The handlers capture this. LL is a member of the form, so they do not outlive it.
    LL.OnSetPrintOptions = [this](Report::ListLabel& l, int user) { LLSetPrintOptions(l, user); };
    LL.OnDefineFields = [this](Report::ListLabel& l, int user, bool entwurf, int& prozent, bool& letzter, int& r) {
        LLDefineFields(l, user, entwurf, prozent, letzter, r);
    };
    ::ExportFormular = this;
    // Runs before the signals are connected, so the defaults set there trigger no handler. That is
    // why FormCreate calls CmbBoxFormatChange itself and why the query stays closed until
    // FormShow.
    FormCreate();
    connect(CmbBoxFormat, &QComboBox::currentIndexChanged, this, [this] { CmbBoxFormatChange(); });
    connect(RadioGrpDaten, &Widgets::TDBRadioGroup::changed, this, [this] { RadioGrpDatenClick(); });
    connect(RadioGrpArtikel, &Widgets::TDBRadioGroup::changed, this, [this] { RadioGrpArtikelClick(); });
    connect(SpeedBtnFileSelect, &QPushButton::clicked, this, [this] { SpeedBtnFileSelectClick(); });
    connect(SpeedBtnExportieren, &QPushButton::clicked, this, [this] { SpeedBtnExportierenClick(); });
    connect(SpeedBtnExportDesigner, &QPushButton::clicked, this, [this] { SpeedBtnExportDesignerClick(); });
    connect(BitBtnSchliessen, &QPushButton::clicked, this, &QDialog::reject);
}

TExportFormular::~TExportFormular() {
    // The test matters when a second form has been created meanwhile: its pointer must survive the
    // end of the first.
    if (::ExportFormular == this) ::ExportFormular = nullptr;
}

void TExportFormular::FormCreate() {
    const QString ordner = Programmverzeichnis.isEmpty() ? QDir::currentPath() : Programmverzeichnis;
    // Project and file names are simply appended to CurPath, so it must end in "/".
    CurPath = ordner.endsWith(QLatin1Char('/')) ? ordner : ordner + QLatin1Char('/');
    RadioGrpDaten->setItemIndex(2);
    RadioGrpArtikel->setItemIndex(0);
    CmbBoxFormat->setCurrentIndex(0);
    CmbBoxFormatChange();
}

void TExportFormular::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Spontaneous show events come from the window system, for instance when a minimised window is
    // restored; they must not run the query again.
    if (!e->spontaneous()) FormShow();
}

// QDialog brings accept, reject and the window's close button here, so this one place closes the
// query.
void TExportFormular::done(int ergebnis) {
    FormClose();
    QDialog::done(ergebnis);
}

void TExportFormular::FormShow() { ExportDatenVorbereiten(); }

void TExportFormular::FormClose() { ExportDatenSchliessen(); }

void TExportFormular::RadioGrpDatenClick() { ExportDatenVorbereiten(); }

void TExportFormular::CmbBoxFormatChange() {
    const QVector<TExportformat>& formate = UExportformate();
    const int i = CmbBoxFormat->currentIndex();
    // With no valid format the previous filter, exporter and file name stay in force.
    if (i < 0 || i >= formate.size()) return;
    FileFilter = formate[i].filter;
    ExporterName = formate[i].exporter;
    // Replaces a name picked earlier by the default name of the new format in the program folder.
    FileName = CurPath + formate[i].datei;
    EditExportdateiName->setText(FileName);
}

void TExportFormular::SpeedBtnFileSelectClick() {
    const QString gewaehlt = Dlg::saveFileName(QString(), QString(), FileFilter, FileName);
    // An empty name means the dialog was cancelled; the previous file name then stays.
    if (!gewaehlt.isEmpty()) {
        FileName = gewaehlt;
        EditExportdateiName->setText(FileName);
    }
    // A file dialog can change the working directory of the process, so it is put back to the
    // program folder even after a cancel.
    if (!Programmverzeichnis.isEmpty()) QDir::setCurrent(Programmverzeichnis);
}

bool TExportFormular::ExportDatenVorbereiten() {
    if (!DataModuleMain) return false;
    Db::ReadOnlyQuery* q = DataModuleMain->ZROQueryExport;
    // Closed before the checks below, so that no early return leaves the previous data set open
    // for an export.
    ExportDatenSchliessen();
    q->clearParams();
    const TExportdaten* daten = gewaehlt(RadioGrpDaten->itemIndex());
    if (!daten) return false;
    try {
        q->setConnection(DataModuleMain->ZConMain);
        if (daten->liste) {
            const auto* liste = dynamic_cast<const Db::Query*>(DataModuleMain->datenmenge(QLatin1String(daten->liste)));
            // Covers both a name the data module does not know and a data set that is not a
            // Db::Query, since the cast gives null for either.
            if (!liste) return false;
            // The list's statement and parameter values are carried over into the separate export
            // query, so the export does not move the list's own cursor.
            q->setSql(liste->sql());
            for (const auto& p : ParameterVon(*liste)) q->setParam(p.first, p.second);
        } else {
            q->setSql(QLatin1String(daten->sql));
        }
        q->open();
        return true;
    } catch (...) {
        // No message: an export then finds no data.
        q->close();
        return false;
    }
}

// Also called when nothing is open, as on the first show. Clearing the statement keeps the old
// data set from being reopened by accident.
void TExportFormular::ExportDatenSchliessen() {
    if (!DataModuleMain) return;
    DataModuleMain->ZROQueryExport->close();
    DataModuleMain->ZROQueryExport->clearSql();
}

QString TExportFormular::projekt() const {
    const TExportdaten* daten = gewaehlt(RadioGrpDaten->itemIndex());
    return daten ? UExportProjekt(QLatin1String(daten->basis), ExporterName) : QString();
}

void TExportFormular::SpeedBtnExportierenClick() { ExportStarten(0); }

void TExportFormular::SpeedBtnExportDesignerClick() { ExportStarten(1); }

void TExportFormular::ExportStarten(int designer) {
    if (!DataModuleMain || !gewaehlt(RadioGrpDaten->itemIndex())) return;
    TExportLauf lauf;
    lauf.daten = DataModuleMain->ZROQueryExport;
    lauf.projekt = projekt();
    lauf.projektordner = CurPath;
    lauf.tabellenblatt = RadioGrpDaten->items().value(RadioGrpDaten->itemIndex());
    lauf.fenster = this;
    lauf.datenSchliessen = [this] { ExportDatenSchliessen(); };
    TExportParameter parameter;
    parameter.boxTyp = 0;
    parameter.abbruchText = QStringLiteral("Datenexport abgebrochen..");
    parameter.schraegstrichAnhaengen = true;
    // LLDefineFields passes this same object in each call of a job, so it has to start empty;
    // otherwise fields noted for the previous data set would carry over.
    m_genutzteFelder.reset();
    UExportStarten(LL, lauf, designer == 1 ? TExportArt::Designer : TExportArt::Exportieren, parameter);
}

void TExportFormular::LLSetPrintOptions(Report::ListLabel& sender, int) {
    // The file name is read from the edit field, not from FileName, so a name typed by hand counts
    // too.
    UExportOptionenSetzen(sender, ExporterName, EditExportdateiName->text(), CheckShowFile->isChecked(), true);
}

void TExportFormular::LLDefineFields(Report::ListLabel& sender, int, bool isDesignMode, int& progressInPerc,
                                     bool& isLastRecord, int&) {
    if (!DataModuleMain) return;
    UExportFelderDefinieren(sender, *DataModuleMain->ZROQueryExport, isDesignMode, progressInPerc, isLastRecord,
                            &m_genutzteFelder);
}
