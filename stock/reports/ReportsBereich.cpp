/*
 * Makes the report control form available to the program start. ReportsBereichAnmelden hands over
 * callbacks that create, release and open the form, all working on the global pointer
 * ReportSteuerungLiLab. UReportDatenzugang runs inside the creating callback, not at registration,
 * so DataModuleMain has to be set up by the time the start creates its windows.
 */
#include "ReportsBereich.h"

#include "ReportSteuerungLiLab.h"
#include "datamodule/DataModuleMain.h"
#include "events/Registrierung.h"
#include "dialogs/Dialogs.h"

TReportSteuerungLiLab::Datenzugang UReportDatenzugang()
{
    TReportSteuerungLiLab::Datenzugang daten;
    daten.ZROQueryDrucken = DataModuleMain->ZROQueryDrucken;
    daten.ZROQueryDruckenDetail = DataModuleMain->ZROQueryDruckenDetail;
    daten.DataSrcRODrucken = DataModuleMain->DataSrcRODrucken;
    daten.DataSrcRODruckenDetail = DataModuleMain->DataSrcRODruckenDetail;
    daten.ZConMain = DataModuleMain->ZConMain;
    daten.ZConPrv = DataModuleMain->ZConPrv;
    daten.ZQueryMain = DataModuleMain->ZQueryMain;
    daten.ZQueryLager = DataModuleMain->ZQueryLager;
    daten.ZQueryLieferanten = DataModuleMain->ZQueryLieferanten;
    daten.ZQueryZugLieferanten = DataModuleMain->ZQueryZugLieferanten;
    daten.ZROQueryLagerortZugArtikel = DataModuleMain->ZROQueryLagerortZugArtikel;
    daten.ZROQueryWarbewWareneingaenge = DataModuleMain->ZROQueryWarbewWareneingaenge;
    daten.ZROQueryWarbewWarenausgaenge = DataModuleMain->ZROQueryWarbewWarenausgaenge;
    daten.ZROQueryWarbewWarenumbuchungen = DataModuleMain->ZROQueryWarbewWarenumbuchungen;
    daten.ZQueryVar2 = DataModuleMain->ZQueryVar2;
    // No customer module is built into the program: "WarenagKd.lst" gets no customer fields.
    return daten;
}

void ReportsBereichAnmelden()
{
    TStartfenster fenster;
    fenster.name = QStringLiteral("ReportSteuerungLiLab");
    fenster.platz = Startplatz::ReportSteuerungLiLab;
    // The access bundle is filled here, at the moment of creation, from what the data module holds
    // then.
    fenster.erzeugen = [](QWidget* hauptfenster) {
        ReportSteuerungLiLab = new TReportSteuerungLiLab(UReportDatenzugang(), hauptfenster);
    };
    fenster.freigeben = [] {
        delete ReportSteuerungLiLab;
        // The menu opener below tests this pointer, so it has to become null with the delete;
        // otherwise a later menu click would run a destroyed form.
        ReportSteuerungLiLab = nullptr;
    };
    UStartfensterAnmelden(fenster);
    UMenueOeffnerAnmelden(QStringLiteral("Report1"), [] {
        if (ReportSteuerungLiLab) Dlg::execModal(*ReportSteuerungLiLab);
    });
}
