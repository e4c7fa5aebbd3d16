// tervani_signal_probe: the program's start in the current folder (an
// installation), with an edit in progress, for the signal tests. Once the main
// window is up, the first article's name is changed without saving and the
// probe says "bereit"; a box the program would show is answered with its
// "no" button and printed as "DIALOG: text". At the end it prints "ende N"
// with the program's exit code N and returns it. When the main window is gone
// (the data module still lives) it says whether the database still answers.

#include "HauptFormular.h"
#include "datamodule/DataModuleMain.h"
#include "Programm.h"
#include "db/DbError.h"
#include "db/FirebirdEngine.h"
#include "db/Query.h"
#include "dialogs/Dialogs.h"

#include <QApplication>
#include <QTextStream>
#include <QTimer>

int main(int argc, char* argv[]) {
    Db::setUpFirebirdEngine();
    QApplication app(argc, argv);
    UAnwendungVorbereiten(app);
    QTextStream out(stdout);
    Dlg::ScriptedDialogs dialoge;
    dialoge.onUnexpected = [&out](const Dlg::Shown& box) {
        out << "DIALOG: " << box.text << Qt::endl;
        return int(box.buttons & Dlg::No ? Dlg::No : box.buttons & Dlg::Cancel ? Dlg::Cancel
                                                                               : Dlg::Ok);
    };
    const int rc = UProgrammAusfuehren(app, [&out]() -> QWidget* {
        QWidget* fenster = THauptFormularErzeugen();
        // The window goes before the data module: the engine must still serve
        // the connections then.
        QObject::connect(fenster, &QObject::destroyed, [&out] {
            try {
                Db::ReadOnlyQuery anzahl;
                anzahl.setConnection(DataModuleMain->ZConMain);
                anzahl.setSql(QStringLiteral("SELECT COUNT(*) FROM Stammdaten"));
                anzahl.open();
                out << "datenbank erreichbar" << Qt::endl;
            } catch (const Db::DatabaseError& e) {
                out << "datenbank FEHLER: " << e.message() << Qt::endl;
            }
        });
        QTimer::singleShot(0, fenster, [&out] {
            Db::Query* artikel = DataModuleMain->ZQueryMain;
            artikel->first();
            artikel->edit();
            artikel->fieldByName(QStringLiteral("ARTIKELBEZEICHNUNG1")).setValue(QStringLiteral("halb geschrieben"));
            out << "bereit" << Qt::endl;
        });
        return fenster;
    });
    out << "ende " << rc << Qt::endl;
    return rc;
}
