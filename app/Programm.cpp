#include "Programm.h"
#include "datamodule/DataModuleMain.h"
#include "HilfeFormular.h"
#include "KalenderFormular.h"
#include "PasswordDlg.h"
#include "articles/ArtikelBereich.h"
#include "bookings/BuchungsSeitenSteuerung.h"
#include "bookings/chart/GrafikFormular.h"
#include "bookings/editor/WarenbewegungenEditFormular.h"
#include "bookings/transfer/WarenumbuchungZeile.h"
#include "events/Registrierung.h"
#include "reports/ReportsBereich.h"
#include "settings/EinstellungenBereich.h"
#include "dialogs/Dialogs.h"
#include "lists/ListenRegeln.h"
#include "lists/ScannerImportFormular.h"
#include "movements/WarenbewegungenBereich.h"
#include "locations/LagerBereich.h"
#include "purchasing/BestellwesenBereich.h"
#include "stocktaking/InventurBereich.h"
#include "bom/StuecklistenBereich.h"
#include "serials/SerienChargenBereich.h"
#include "suppliers/LieferantenBereich.h"
#include "dialogs/ErrorDisplay.h"
#include "text/GermanFormat.h"
#include "widgets/Programmstil.h"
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
    QLocale::setDefault(German::locale());
    Widgets::programmstilSetzen(app);
}

namespace {

// A window of app/ in the start order: created as a child of the main
// window, deleted after the message loop.
template <class Fenster>
void appFensterAnmelden(const QString& name, int platz, Fenster*& global) {
    TStartfenster fenster;
    fenster.name = name;
    fenster.platz = platz;
    fenster.erzeugen = [&global](QWidget* hauptfenster) { global = new Fenster(hauptfenster); };
    fenster.freigeben = [&global] {
        delete global;
        global = nullptr;
    };
    UStartfensterAnmelden(fenster);
}

// The password dialog of the start asks; std::nullopt when it was not
// confirmed or is not there.
std::optional<QString> passwortAbfragen() {
    if (!PasswordDlg || Dlg::execModal(*PasswordDlg) != QDialog::Accepted) return std::nullopt;
    return PasswordDlg->Password->text();
}

void appAnmelden() {
    appFensterAnmelden(QStringLiteral("PasswordDlg"), Startplatz::PasswordDlg, PasswordDlg);
    appFensterAnmelden(QStringLiteral("HilfeFormular"), Startplatz::HilfeFormular, HilfeFormular);
    appFensterAnmelden(QStringLiteral("KalenderFormular"), Startplatz::KalenderFormular, KalenderFormular);
    UPasswortAbfrageAnmelden(passwortAbfragen);
}

// The grid layout keys of windows that are not built yet. They are known
// from the start, so a save under one of them leaves its stored rows alone;
// each moves to its area's registration when its window is built.
void geplanteTabellenansichtenAnmelden() {
    static const TTabellenansicht geplant[] = {
        {"Kunden", "DataModuleKunden", "ZQueryKunden", "KundenFormular.DBGridStammdaten", 1001},
        {"KundenWA", "DataModuleKunden", "ZQueryLagerWarenausgaenge", "KundenFormular.DBGridWarenausgaenge", 1002},
        {"Auftrag", "DataModuleKunden", "ZQueryLagerAuftraege", "KundenFormular.DBGridAuftraege", 1114},
        {"OPosten", "DataModuleKunden", "ZQueryOPosten", "OffenePostenFormular.DBGridOffenePosten", 1203},
        {"APos", "DataModuleKunden", "ZQueryAuftragsbearbeitung", "AuftragsFormular.DBGridAuftragAuftragspositionen", 1117},
    };
    for (const TTabellenansicht& a : geplant) UTabellenansichtAnmelden(a);
}

// Creates the registered windows of the start in their order. Each creation
// runs the window's create handler before the next one starts; an error
// while creating one window is shown and the start goes on with the next.
// The windows of optional modules are created by the settings start.
void FensterErzeugen(QWidget* hauptfenster) {
    for (const TStartfenster& fenster : UStartfenster())
        if (!fenster.optional) Dlg::guarded([&] { fenster.erzeugen(hauptfenster); });
}

// The windows of the start, the last created first.
void FensterFreigeben() {
    const QVector<TStartfenster> fenster = UStartfenster();
    for (auto f = fenster.rbegin(); f != fenster.rend(); ++f)
        if (f->freigeben) f->freigeben();
}

} // namespace

// One line per area.
void UBereicheAnmelden() {
    ArtikelBereichAnmelden();
    BuchungsSeitenAnmelden();
    WarenumbuchungAutobuchungAnmelden();
    GrafikFormularAnmelden();
    LagerBereichAnmelden();
    LieferantenBereichAnmelden();
    BestellwesenBereichAnmelden();
    ListenRegelnAnmelden();
    InventurBereichAnmelden();
    WarenbewegungenEditAnmelden();
    ScannerImportBereichAnmelden();
    ReportsBereichAnmelden();
    EinstellungenBereichAnmelden();
    WarenbewegungenBereichAnmelden();
    StuecklistenBereichAnmelden();
    SerienChargenBereichAnmelden();
    appAnmelden();
    geplanteTabellenansichtenAnmelden();
}

int UProgrammAusfuehren(QApplication& app, const HauptfensterFabrik& hauptfensterErzeugen) {
    // SIGTERM and SIGINT close the program as "Ende" does, without its
    // question; a signal during the start is taken up once the loop runs.
    UBereicheAnmelden();
    QPointer<QWidget> hauptfenster;
    bool endeVerlangt = false;
    TSignalende signalende([&hauptfenster, &endeVerlangt] {
        endeVerlangt = true;
        UModaleFensterSchliessen();
        if (hauptfenster) hauptfenster->close();
    });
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
