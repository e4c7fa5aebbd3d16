// A second workstation for the numbering tests: started in an installation
// folder, it saves the given number of new articles without a number through
// the article rules, as a clerk would, and prints each number it got.
//   test_nummern_arbeitsplatz COUNT DESCRIPTION
#include "TestMain.h"
#include "articles/ArtikelRegeln.h"
#include "datamodule/DataModuleMain.h"
#include "db/Query.h"
#include "dialogs/Dialogs.h"

#include <QApplication>
#include <cstdio>

int main(int argc, char* argv[]) {
    TervaniTest::setGermanLocale();
    QApplication app(argc, argv);
    if (argc < 3) return 2;
    const int anzahl = QByteArray(argv[1]).toInt();
    const QString bezeichnung = QString::fromUtf8(argv[2]);
    Dlg::ScriptedDialogs dialoge;
    ArtikelRegelnAnmelden();
    DataModuleMain = new TDataModuleMain;
    if (!DataModuleMain->DataModuleCreate()) {
        std::fprintf(stderr, "start failed: %s\n", qPrintable(dialoge.texts().join(QStringLiteral(" | "))));
        return 3;
    }
    // The wait window of the server start is no refusal.
    const auto boxen = [&dialoge] {
        QStringList texte;
        for (const Dlg::Shown& box : dialoge.shown())
            if (box.kind != Dlg::Kind::Wait) texte << box.text;
        return texte;
    };
    Db::Query* artikel = DataModuleMain->ZQueryMain;
    for (int i = 0; i < anzahl; ++i) {
        artikel->insert();
        artikel->fieldByName(QStringLiteral("ARTIKELBEZEICHNUNG1")).setValue(bezeichnung);
        if (!artikel->post() || !boxen().isEmpty()) {
            std::fprintf(stderr, "save %d failed: %s\n", i + 1, qPrintable(boxen().join(QStringLiteral(" | "))));
            return 1;
        }
        std::printf("%s\n", qPrintable(artikel->fieldByName(QStringLiteral("ARTIKELNUMMER")).asString()));
    }
    delete DataModuleMain;
    return 0;
}
