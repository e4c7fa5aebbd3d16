#include "Programm.h"
#include "DataModMain.h"
#include "Hilfe.h"
#include "Kalender.h"
#include "PasswordDlg.h"
#include "Replilab.h"
#include "Signalende.h"

#include <QApplication>
#include <QLocale>
#include <QPointer>
#include <QTimer>
#include <QWidget>

void UAnwendungVorbereiten(QApplication& app) {
    app.setApplicationName(QStringLiteral("MORVEL Lager 2"));
    app.setApplicationDisplayName(QStringLiteral("MORVEL Lager 2"));
    // Numbers and dates as text are German whatever the machine says.
    QLocale german(QLocale::German, QLocale::Germany);
    german.setNumberOptions(QLocale::OmitGroupSeparator);
    QLocale::setDefault(german);
}

namespace {

// The windows of the start, in their order. Each creation runs the window's
// create handler before the next one starts. Windows not listed yet are
// added here at their place when they are built.
void FensterErzeugen(QWidget* hauptfenster) {
    // WarenbewegungenEditFormular, EinstellungenFormular,
    // LagerFormular, the about box, LieferantenFormular,
    // WarenbewegungenFormular
    TReportSteuerungLiLab::Datenzugang daten;
    daten.ZROQueryDrucken = DataModuleMain->ZROQueryDrucken;
    daten.ZROQueryDruckenDetail = DataModuleMain->ZROQueryDruckenDetail;
    daten.DataSrcRODrucken = DataModuleMain->DataSrcRODrucken;
    daten.DataSrcRODruckenDetail = DataModuleMain->DataSrcRODruckenDetail;
    daten.ZConMain = DataModuleMain->ZConMain;
    daten.ZConPrv = DataModuleMain->ZConPrv;
    ReportSteuerungLiLab = new TReportSteuerungLiLab(daten, hauptfenster);
    // GrafikFormular, ExportFormular, InventurFormular
    PasswordDlg = new TPasswordDlg(hauptfenster);
    HilfeFormular = new THilfeFormular(hauptfenster);
    // ScannerImportFormular, QuickbuchFormular, RepLiLabKundenFormular,
    // LagerDefinitionsFormular
    KalenderFormular = new TKalenderFormular(hauptfenster);
    // TabSuchFormular, StuecklistenFormular, FilterFormular
}

void FensterFreigeben() {
    delete ReportSteuerungLiLab;
    ReportSteuerungLiLab = nullptr;
    delete KalenderFormular;
    KalenderFormular = nullptr;
    delete HilfeFormular;
    HilfeFormular = nullptr;
    delete PasswordDlg;
    PasswordDlg = nullptr;
}

} // namespace

int UProgrammAusfuehren(QApplication& app, const HauptfensterFabrik& hauptfensterErzeugen) {
    // SIGTERM and SIGINT close the program as "Ende" does, without its
    // question; a signal during the start is taken up once the loop runs.
    QPointer<QWidget> hauptfenster;
    bool endeVerlangt = false;
    TSignalende signalende([&hauptfenster, &endeVerlangt] {
        endeVerlangt = true;
        UModaleFensterSchliessen();
        if (hauptfenster) hauptfenster->close();
    });
    DataModuleMain = new TDataModuleMain(&app);
    if (!DataModuleMain->DataModuleCreate()) {
        // The start-up failure has been shown; no window is created.
        delete DataModuleMain;
        DataModuleMain = nullptr;
        return 1;
    }
    // The main window is the second creation; the other windows are its
    // children, so closing it (the only top-level window without a parent)
    // ends the message loop.
    hauptfenster = hauptfensterErzeugen ? hauptfensterErzeugen() : nullptr;
    FensterErzeugen(hauptfenster);
    int result = 0;
    if (hauptfenster) {
        app.setQuitOnLastWindowClosed(true);
        hauptfenster->showMaximized();
        // A signal that closed a box of the start before the window existed.
        if (endeVerlangt) QTimer::singleShot(0, hauptfenster, [&hauptfenster] { hauptfenster->close(); });
        result = app.exec();
    }
    FensterFreigeben();
    delete hauptfenster;
    delete DataModuleMain;
    DataModuleMain = nullptr;
    return result;
}
