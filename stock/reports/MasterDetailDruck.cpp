/*
 * Prints a master-detail report in which List & Label names the next table and this code supplies
 * its dataset: ZROQueryDrucken for MasterTabelle, the detail query for other data tables.
 * ReportProjektDatei and MasterTabelle must be set beforehand, and MasterDetailDruckAktiv is true
 * while the tables are printed.
 */
#include "MasterDetailDruck.h"

#include "ReportSteuerungLiLab.h"

#include "datamodule/DataModuleMain.h"
#include "routines/Einstellungswerte.h"
#include "dialogs/Dialogs.h"
#include "report/ListLabel.h"

namespace {
const QString StatischeTabelle = QStringLiteral("LLStaticTable");
}

void UMasterDetailDrucken(int projekt, bool vorschau, QWidget* eltern)
{
    TReportSteuerungLiLab* r = ReportSteuerungLiLab;
    Report::ListLabel* job = r->L14_1;
    const int start = job->LlPrintWithBoxStart(
        projekt, ReportProjektDatei, vorschau ? Report::OptionPreview : Report::OptionPrinter, 7, eltern,
        vorschau ? QStringLiteral("Drucke Report in Vorschau...") : QStringLiteral("Drucke Report..."));
    if (start != Report::Ok) {
        Dlg::showInformation(QStringLiteral("Fehler während LlPrintWithBoxStart"));
        return;
    }
    if (DruckdialogZeigen &&
        job->LlPrintOptionsDialog(eltern, QStringLiteral("Wählen Sie die Druckoptionen..")) == Report::UserAbort) {
        job->LlPrintEnd(0);
        return;
    }
    const QString ausgabe = job->LlPrintGetOptionString(Report::kOptionStringExport);
    // Repeats until the objects ahead of the tables are out, each PageFull needing another page.
    while (job->LlPrint() == Report::PageFull) {
    }
    MasterDetailDruckAktiv = true;
    // Resets the flag on leaving the function, even through an exception.
    struct Aus {
        ~Aus() { MasterDetailDruckAktiv = false; }
    } aus;
    if (job->LlPrintDbGetRootTableCount() > 0) {
        int tabellenNummer = 0;
        int ergebnis = Report::Ok;
        do {
            const QString tabelle = job->LlPrintDbGetCurrentTable();
            // A static table has no dataset of its own, so DruckDataSet and the number stay
            // unchanged.
            if (tabelle != StatischeTabelle) {
                DruckDataSet = tabelle == MasterTabelle ? static_cast<Db::Dataset*>(DataModuleMain->ZROQueryDrucken)
                                                        : DataModuleMain->ZROQueryDruckenDetail;
                ++tabellenNummer;
            }
            ergebnis = r->PrintDataView(DruckDataSet, 0, tabellenNummer);
        } while (ergebnis == Report::TableChange);
    }
    job->LlPrintEnd(0);
    // The options dialog may have changed the output, so the job's choice counts, not vorschau.
    if (ausgabe == QLatin1String("PRV")) {
        job->LlPreviewDisplay(ReportProjektDatei, QString(), eltern);
        job->LlPreviewDeleteFiles(ReportProjektDatei, QString());
    }
}
