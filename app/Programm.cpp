#include "Programm.h"
#include "datamodule/DataModuleMain.h"
#include "HilfeFormular.h"
#include "KalenderFormular.h"
#include "PasswordDlg.h"
#include "reports/ReportSteuerungLiLab.h"
#include "articles/ArtikelRegeln.h"
#include "lists/ListenRegeln.h"
#include "locations/LagerRegeln.h"
#include "purchasing/BestellRegeln.h"
#include "stocktaking/InventurRegeln.h"
#include "suppliers/LieferantenRegeln.h"
#include "dialogs/ErrorDisplay.h"
#include "Signalende.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QTimer>
#include <QTranslator>
#include <QWidget>

namespace {

// Qt's own texts (standard buttons, the dialogs' captions) in German.
void qtTexteDeutsch(QApplication& app) {
    auto* uebersetzung = new QTranslator(&app);
    if (uebersetzung->load(QLocale(QLocale::German, QLocale::Germany), QStringLiteral("qtbase"), QStringLiteral("_"),
                           QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(uebersetzung);
    else
        delete uebersetzung;
}

} // namespace

void UAnwendungVorbereiten(QApplication& app) {
    // The title only: a display name would be appended to every window's
    // caption by the platform.
    app.setApplicationName(QStringLiteral("MORVEL Lager 2"));
    qtTexteDeutsch(app);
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
    // An error while creating one window is shown and the start goes on
    // with the next.
    Dlg::guarded([&] { ReportSteuerungLiLab = new TReportSteuerungLiLab(daten, hauptfenster); });
    // GrafikFormular, ExportFormular, InventurFormular
    Dlg::guarded([&] { PasswordDlg = new TPasswordDlg(hauptfenster); });
    Dlg::guarded([&] { HilfeFormular = new THilfeFormular(hauptfenster); });
    // ScannerImportFormular, QuickbuchFormular, RepLiLabKundenFormular,
    // LagerDefinitionsFormular
    Dlg::guarded([&] { KalenderFormular = new TKalenderFormular(hauptfenster); });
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
    ArtikelRegelnAnmelden();
    LagerRegelnAnmelden();
    LieferantenRegelnAnmelden();
    BestellRegelnAnmelden();
    ListenRegelnAnmelden();
    InventurRegelnAnmelden();
    DataModuleMain = new TDataModuleMain(&app);
    bool verbunden = false;
    // An error the data module's start lets escape is shown; the start ends
    // as after a failed connection.
    Dlg::guarded([&] { verbunden = DataModuleMain->DataModuleCreate(); });
    if (!verbunden) {
        // The start-up failure has been shown; no window is created.
        delete DataModuleMain;
        DataModuleMain = nullptr;
        return 1;
    }
    // The main window is the second creation; the other windows are its
    // children, so closing it (the only top-level window without a parent)
    // ends the message loop. Without it the program cannot go on.
    bool ohneHauptfenster = false;
    if (hauptfensterErzeugen) {
        Dlg::guarded([&] { hauptfenster = hauptfensterErzeugen(); });
        ohneHauptfenster = !hauptfenster;
    }
    if (!ohneHauptfenster) FensterErzeugen(hauptfenster);
    int result = ohneHauptfenster ? 1 : 0;
    if (hauptfenster) {
        app.setQuitOnLastWindowClosed(true);
        // Events are guarded by the application object; this catches what
        // runs outside them (the end of the loop).
        Dlg::guarded([&] {
            hauptfenster->showMaximized();
            // A signal that closed a box of the start before the window existed.
            if (endeVerlangt) QTimer::singleShot(0, hauptfenster, [&hauptfenster] { hauptfenster->close(); });
            result = app.exec();
        });
    }
    FensterFreigeben();
    delete hauptfenster;
    delete DataModuleMain;
    DataModuleMain = nullptr;
    return result;
}
