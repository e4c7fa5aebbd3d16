#include "ReportsBereich.h"

#include "ReportSteuerungLiLab.h"
#include "datamodule/DataModuleMain.h"
#include "events/Registrierung.h"

void ReportsBereichAnmelden()
{
    TStartfenster fenster;
    fenster.name = QStringLiteral("ReportSteuerungLiLab");
    fenster.platz = Startplatz::ReportSteuerungLiLab;
    fenster.erzeugen = [](QWidget* hauptfenster) {
        TReportSteuerungLiLab::Datenzugang daten;
        daten.ZROQueryDrucken = DataModuleMain->ZROQueryDrucken;
        daten.ZROQueryDruckenDetail = DataModuleMain->ZROQueryDruckenDetail;
        daten.DataSrcRODrucken = DataModuleMain->DataSrcRODrucken;
        daten.DataSrcRODruckenDetail = DataModuleMain->DataSrcRODruckenDetail;
        daten.ZConMain = DataModuleMain->ZConMain;
        daten.ZConPrv = DataModuleMain->ZConPrv;
        ReportSteuerungLiLab = new TReportSteuerungLiLab(daten, hauptfenster);
    };
    fenster.freigeben = [] {
        delete ReportSteuerungLiLab;
        ReportSteuerungLiLab = nullptr;
    };
    UStartfensterAnmelden(fenster);
}
