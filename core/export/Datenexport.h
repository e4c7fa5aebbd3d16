#pragma once
// Export of a dataset into a file through the report kit. The program writes
// no file itself: it runs a list project over the dataset with the kit's
// export output, and the kit's exporter of the chosen format writes the file.
// The same project opens in the kit's designer, so the user decides which
// columns a file holds.
//
// The export forms (the stock side's and the customer module's) share this
// routine; each passes what differs between them (TExportParameter) and keeps
// its own handler names. A form binds its job's events to its handlers,
// which call UExportOptionenSetzen (OnSetPrintOptions) and
// UExportFelderDefinieren (OnDefineFields).

#include <QString>
#include <QVector>
#include <functional>
#include <optional>

class QWidget;

namespace Db {
class Dataset;
}
namespace Report {
class ListLabel;
}

// One format of the format drop-down: its entry, the save dialog's pattern,
// the default file name and the kit's exporter.
struct TExportformat {
    QString eintrag;
    QString filter;
    QString datei;
    QString exporter;
};

// The seven formats by item index of the drop-down: PDF, XLS, HTML, MHTML,
// RTF, TXT, XML.
const QVector<TExportformat>& UExportformate();

// The project of a data set: base + "Gr.lst" for the exporters "XLS" and
// "TXT", base + ".lst" for every other one.
QString UExportProjekt(const QString& basis, const QString& exporter);

// "Export.Path" and "Export.File" of a typed export file name.
struct TExportziel {
    QString pfad;
    QString datei;
};

// The folder part is the text up to and including its last "/", "\" or ":";
// the rest is the file. With `schraegstrichAnhaengen` the folder part ends
// in a "/" (one is added unless it ends in one already). A name without a
// folder gives an empty path: the kit writes into the working directory.
TExportziel UExportzielTeilen(const QString& dateiname, bool schraegstrichAnhaengen);

// What differs between the export forms.
struct TExportParameter {
    // The kind of the kit's progress box.
    int boxTyp = 0;
    // Shown as information when the user cancels the kit's job; empty: a
    // cancel is reported like any other failure of the kit.
    QString abbruchText;
    // "Export.Path" ends in a "/" of its own (see UExportzielTeilen).
    bool schraegstrichAnhaengen = true;
};

// The kit's event before the export is written: the output is the exporter,
// then "Export.Path", "Export.File", "Export.Quiet", for "TXT" the text
// options and the code page 1252, and "Export.ShowResult" (the kit opens
// the written file with the desktop's program).
void UExportOptionenSetzen(Report::ListLabel& ll, const QString& exporter, const QString& dateiname,
                           bool dateiZeigen, bool schraegstrichAnhaengen);

// The kit's event for each line: every field of the dataset is declared.
// While exporting the dataset then moves on, `prozent` follows the record
// number, and `letzterSatz` is set once it is past its last record.
// `genutzt`, kept by the caller for one job (reset before it starts), holds
// the fields the job's project prints, found at its first line; the other
// fields are then passed over while exporting, as they print nowhere.
using TGenutzteFelder = std::optional<QVector<int>>;
void UExportFelderDefinieren(Report::ListLabel& ll, Db::Dataset& daten, bool entwurf, int& prozent,
                             bool& letzterSatz, TGenutzteFelder* genutzt = nullptr);

// One run of the export or the designer.
struct TExportLauf {
    Db::Dataset* daten = nullptr; // the open export dataset (closed: no data)
    QString projekt;              // the project's plain file name
    QString projektordner;        // where the project is looked up, for export and designer alike
    QString tabellenblatt;        // "XLS.WorksheetName": the caption of the data set
    QWidget* fenster = nullptr;   // parent of the kit's windows
    // Closes the export dataset after a database error.
    std::function<void()> datenSchliessen;
};

enum class TExportArt { Exportieren,
                        Designer };

// The outcome of UExportStarten.
enum class TExportErgebnis { Nein,          // the user did not confirm
                             KeineDaten,    // nothing to export (information shown)
                             Ausgefuehrt,   // the kit's job or designer ran through
                             Abgebrochen,   // the user cancelled the kit's job
                             Fehler,        // the kit failed (error shown)
                             Datenfehler }; // a database error (dataset closed, error shown)

// Asks first, then opens the project in the designer or exports the dataset
// from its first record. Messages: "Mit diesen Einstellungen sind zur Zeit
// keine Daten zu exportieren.." (export of an empty or closed dataset; the
// designer still opens), the cancel text, "Datenexport nicht erfolgreich,
// Fehler im Report.." (the kit failed, nothing written) and, after a
// database error, "Datenexport nicht erfolgreich.." with the dataset
// closed. Other errors go on to the caller; the kit's job never stays open.
TExportErgebnis UExportStarten(Report::ListLabel& ll, const TExportLauf& lauf, TExportArt art,
                               const TExportParameter& parameter);
