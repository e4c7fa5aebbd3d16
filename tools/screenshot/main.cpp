// tervani-screenshot: starts the program offscreen on a fresh local
// installation and saves a picture of the main window.
//
//   tervani-screenshot <file.png> [--size 1920x1080 | --size min] [--seite TabSheetName]
//                      [--fenster FormularName]
//
// --fenster saves a window of the start (or an optional module's window) in
// place of the main window, by its object name (e.g. LagerFormular), sized to
// the size asked within the main window; --seite then names a page of it.
//
// --seite shows a page first (any page of the window by its object name,
// e.g. TabSheetWareneingang or TabSheetArtikelliste). Messages the start
// would show are answered automatically and printed to stderr. --fenster
// saves a window of the start instead (by its object name, e.g.
// InventurFormular), shown over the main window at the size the main window
// has; an optional module's window is created for it.

#include "db/FirebirdEngine.h"
#include "dbadmin/Installation.h"
#include "HauptFormular.h"
#include "Programm.h"
#include "dialogs/Dialogs.h"
#include "events/Registrierung.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDialog>
#include <QDir>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

namespace {

QSize gewuenschteGroesse(const QString& text) {
    if (text.compare(QStringLiteral("min"), Qt::CaseInsensitive) == 0) return QSize(1010, 757);
    const QStringList teile = text.split(QLatin1Char('x'));
    if (teile.size() == 2 && teile[0].toInt() > 0 && teile[1].toInt() > 0) return QSize(teile[0].toInt(), teile[1].toInt());
    return QSize(1920, 1080);
}

// Brings the page with that object name to the front, with every page
// control above it.
void seiteZeigen(QWidget* fenster, const QString& name) {
    QWidget* seite = fenster->findChild<QWidget*>(name);
    for (QWidget* w = seite; w && w != fenster; w = w->parentWidget())
        if (auto* tabs = qobject_cast<QTabWidget*>(w->parentWidget() ? w->parentWidget()->parentWidget() : nullptr))
            if (tabs->indexOf(w) >= 0) tabs->setCurrentWidget(w);
}

} // namespace

int main(int argc, char* argv[]) {
    if (const QString engineError = Db::setUpFirebirdEngine(); !engineError.isEmpty())
        QTextStream(stderr) << "tervani-screenshot: Firebird: " << engineError << Qt::endl;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir ordner;
    // A private common documents folder: no start-up file of the user's own.
    qputenv("TERVANI_COMMON_DOCUMENTS", ordner.filePath(QStringLiteral("dokumente")).toLocal8Bit());
    QDir().mkpath(ordner.filePath(QStringLiteral("dokumente")));

    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("datei"), QStringLiteral("PNG-Datei"));
    const QCommandLineOption groesse(QStringLiteral("size"), QStringLiteral("BREITExHOEHE oder min"), QStringLiteral("size"),
                                     QStringLiteral("1920x1080"));
    const QCommandLineOption seite(QStringLiteral("seite"), QStringLiteral("Seite nach vorn"), QStringLiteral("name"));
    const QCommandLineOption formular(QStringLiteral("fenster"), QStringLiteral("Fenster statt Hauptfenster"),
                                      QStringLiteral("name"));
    parser.addOptions({groesse, seite, formular});
    parser.process(app);
    if (parser.positionalArguments().size() != 1) parser.showHelp(1);
    const QString ziel = QFileInfo(parser.positionalArguments().first()).absoluteFilePath();

    const QString installation = ordner.filePath(QStringLiteral("installation"));
    QString fehler;
    if (!DbAdmin::createLocalInstallation(installation,
                                          {QStringLiteral(TERVANI_DEFAULT_SCHEMA_DIR), QStringLiteral(TERVANI_DEFAULT_REPORTS_DIR)},
                                          &fehler)) {
        QTextStream(stderr) << "tervani-screenshot: " << fehler << Qt::endl;
        return 1;
    }
    QDir::setCurrent(installation);
    UAnwendungVorbereiten(app);
    Dlg::ScriptedDialogs dialoge;
    dialoge.onUnexpected = [](const Dlg::Shown& box) {
        QTextStream(stderr) << "Meldung: " << box.caption << " " << box.text << Qt::endl;
        return int(box.buttons & Dlg::No ? Dlg::No : box.buttons & Dlg::Cancel ? Dlg::Cancel
                                                                               : Dlg::Ok);
    };

    const QSize format = gewuenschteGroesse(parser.value(groesse));
    const QString seitenname = parser.value(seite);
    const QString fenstername = parser.value(formular);
    bool gespeichert = false;
    const int rc = UProgrammAusfuehren(app, [&]() -> QWidget* {
        QWidget* fenster = THauptFormularErzeugen();
        QTimer::singleShot(0, fenster, [&, fenster] {
            fenster->showNormal();
            fenster->resize(format);
            QWidget* bild = fenster;
            if (!fenstername.isEmpty()) {
                auto* dialog = fenster->findChild<QWidget*>(fenstername);
                if (!dialog && UOptionalesFensterErzeugen(fenstername, fenster))
                    dialog = fenster->findChild<QWidget*>(fenstername);
                if (!dialog) {
                    QTextStream(stderr) << "tervani-screenshot: kein Fenster " << fenstername << Qt::endl;
                    fenster->close();
                    return;
                }
                bild = dialog;
                dialog->show();
                dialog->resize(format.boundedTo(fenster->size()).expandedTo(dialog->minimumSize()));
            }
            if (!seitenname.isEmpty()) seiteZeigen(bild, seitenname);
            QTimer::singleShot(300, fenster, [&, fenster, bild] {
                gespeichert = bild->grab().save(ziel);
                if (bild != fenster) bild->hide();
                fenster->close();
            });
        });
        return fenster;
    });
    if (!gespeichert) {
        QTextStream(stderr) << "tervani-screenshot: kein Bild gespeichert" << Qt::endl;
        return rc ? rc : 1;
    }
    QTextStream(stdout) << ziel << Qt::endl;
    return 0;
}
