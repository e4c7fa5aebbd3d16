// Benchmark of the movement line editor's article list and of the fill of
// the goods-issue list from a location, on a generated stock database. One
// line per case:
//   artikelliste_100000 ms=<x> raw_ms=<y> ratio=<x/y>
//       ArtikellisteFuellen (sort 0, the main list's statement) and the
//       drop-down's model set in one step, against plain Qt SQL reading the
//       same rows into a string list set as the model in one step
//   artikelwahl_popup_100000 ms=<x> raw_ms=<y> ratio=<x/y>
//       opening and closing the editor's article drop-down holding the
//       whole list, against the same drop-down holding 30 entries
//   lagerort_fill_5000  ms=<x> raw_ms=<y> ratio=<x/y>
//       UArtikelAlsWAEinlesen for 5,000 location rows, against plain-SQL
//       look-ups of each article and inserts into the list in one transaction
//
//   bench_artikelwahl [articles]     (default 100000)

#include "Programm.h"
#include "bookings/editor/WarenbewegungenEditFormular.h"
#include "bookings/editor/WarenbewegungenEditRegeln.h"
#include "bookings/editor/WarenbewegungenEditWerte.h"
#include "datamodule/DataModuleMain.h"
#include "dbadmin/FirebirdAdmin.h"
#include "dbadmin/Installation.h"
#include "dialogs/Dialogs.h"
#include "lists/ScannerImportListe.h"
#include "routines/UtilityZahlen.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringListModel>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>

namespace {

// Pads the number to seven digits, so 42 becomes A0000042 and text order equals number order. The
// fill and the location rows both build their numbers here, which is why the look-ups find their
// articles.
QString artikel(int i) { return QStringLiteral("A%1").arg(i, 7, 10, QLatin1Char('0')); }

// Wall-clock time of one run, in milliseconds with fractions: 2,500,000 ns give 2.5. Results leave
// the work through captured references.
double ms(const std::function<void()>& work) {
    QElapsedTimer t;
    t.start();
    work();
    return t.nsecsElapsed() / 1e6;
}

// Does not return, so code after a failed check can rely on the condition. std::exit does not
// unwind, so the local objects in main are not destroyed.
[[noreturn]] void fail(const QString& what) {
    std::fprintf(stderr, "bench_artikelwahl: %s\n", qPrintable(what));
    std::exit(1);
}

// Writes all articles in one transaction with one prepared statement. The values follow from the
// index, so each run gets the same data: article 123 gets "Ausführung 4", "Gruppe 23" and the
// price 24.25.
void fill(const QString& dbPath, int articles) {
    QSqlDatabase db = DbAdmin::addFirebirdConnection(QStringLiteral("fill"), dbPath, DbAdmin::firebirdUser(),
                                                     DbAdmin::firebirdPassword());
    if (!db.open()) fail(db.lastError().text());
    db.transaction();
    QSqlQuery a(db);
    a.prepare(QStringLiteral("INSERT INTO Stammdaten (ARTIKELNUMMER, ARTIKELBEZEICHNUNG1, ARTIKELBEZEICHNUNG2, GRUPPE, "
                             "VK_EURO) VALUES (?,?,?,?,?)"));
    for (int i = 0; i < articles; ++i) {
        // Values are bound by position, so the five calls have to keep the order of the column
        // list; after exec() the binding starts again at the first placeholder.
        a.addBindValue(artikel(i));
        a.addBindValue(QStringLiteral("Artikel Nummer %1 mit einer längeren Bezeichnung").arg(i));
        a.addBindValue(QStringLiteral("Ausführung %1").arg(i % 7));
        a.addBindValue(QStringLiteral("Gruppe %1").arg(i % 50));
        a.addBindValue(1.25 + i % 100);
        if (!a.exec()) fail(a.lastError().text());
    }
    db.commit();
    db.close();
    // Qt warns when a connection is removed while a QSqlDatabase handle still refers to it, so the
    // handle is emptied first.
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("fill"));
}

// x is the program's time and y the plain one, so 30 against 20 prints a ratio of 1.50; a plain
// time of zero prints 0.00 instead of dividing. The flush shows each line as soon as its case
// ends.
void zeile(double x, double y, const char* name) {
    std::printf("%s ms=%.1f raw_ms=%.1f ratio=%.2f\n", name, x, y, y > 0 ? x / y : 0.0);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char* argv[]) {
    // Has to be set before QApplication is constructed, which picks the platform plugin; the run
    // then needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    UAnwendungVorbereiten(app); // the program's locale and style
    const int articles = argc > 1 ? QString::fromLatin1(argv[1]).toInt() : 100000;
    Dlg::ScriptedDialogs dialoge;
    QTemporaryDir dir;
    if (!dir.isValid()) fail(QStringLiteral("no temporary folder"));
    DbAdmin::InstallationSources src{QStringLiteral(TERVANI_SOURCE_DIR "/schema"), QString()};
    QString error;
    if (!DbAdmin::createLocalInstallation(dir.path(), src, &error)) fail(error);
    fill(dir.path() + QStringLiteral("/Datenbk/ZURAVUZA.GDB"), articles);
    QDir::setCurrent(dir.path());
    UBereicheAnmelden();
    DataModuleMain = new TDataModuleMain;
    if (!DataModuleMain->DataModuleCreate()) fail(QStringLiteral("start failed"));
    // Both sides work through the program's own connections, so connection settings do not differ
    // between them. These handles have to be released before the data module is deleted.
    QSqlDatabase roh = DataModuleMain->ZConMain->database_();
    QSqlDatabase prvRoh = DataModuleMain->ZConPrv->database_();

    {
        QComboBox box;
        auto* modell = new QStringListModel(&box);
        box.setModel(modell);
        ArtikellisteFuellen(0, QString()); // warm the cache
        double x = ms([&] { modell->setStringList(ArtikellisteFuellen(0, QString())); });
        // Checked outside the measured part. Any other count would mean that the time belongs to a
        // different list.
        if (box.count() != articles) fail(QStringLiteral("list too short"));
        QString sql;
        // The main list's current statement goes into sql without its sort order, so that the
        // order added below is the only one.
        UOrderByEntfernen(DataModuleMain->ZQueryMain->sql(), sql);
        sql += QStringLiteral(" ORDER BY ARTIKELNUMMER,ARTIKELBEZEICHNUNG1,ARTIKELBEZEICHNUNG2,ARTIKELBEZEICHNUNG3");
        QComboBox rohBox;
        auto* rohModell = new QStringListModel(&rohBox);
        rohBox.setModel(rohModell);
        const double y = ms([&] {
            QSqlQuery q(roh);
            // Rows are read once from front to back, so Qt need not keep the earlier ones.
            q.setForwardOnly(true);
            if (!q.exec(sql)) fail(q.lastError().text());
            QStringList liste;
            // The column positions are looked up once; asking by name inside the loop would repeat
            // the search for each of the rows.
            const int nr = q.record().indexOf(QStringLiteral("ARTIKELNUMMER")),
                      b1 = q.record().indexOf(QStringLiteral("ARTIKELBEZEICHNUNG1")),
                      b2 = q.record().indexOf(QStringLiteral("ARTIKELBEZEICHNUNG2")),
                      b3 = q.record().indexOf(QStringLiteral("ARTIKELBEZEICHNUNG3")),
                      gr = q.record().indexOf(QStringLiteral("GRUPPE"));
            while (q.next())
                liste << q.value(nr).toString() + QStringLiteral(" / ") + q.value(b1).toString() + QStringLiteral(" / ") +
                             q.value(b2).toString() + QStringLiteral(" / ") + q.value(b3).toString() +
                             QStringLiteral(" / ") + q.value(gr).toString() + QStringLiteral(" [") +
                             q.value(nr).toString() + u']';
            rohModell->setStringList(liste);
        });
        zeile(x, y, qPrintable(QStringLiteral("artikelliste_%1").arg(articles)));
    }

    {
        // The editor's own drop-down as a new issue line fills it.
        TWarenbewegungenEditFormular editor;
        // Both globals have to be set before FormActivate, so that the form starts up in this
        // mode.
        ScannerImportModus = 1;
        ZwNeuerEintrag = true;
        editor.FormActivate();
        editor.show();
        QComboBox* box = editor.CmbBoxScannerDatenimportEditArtikelnummer;
        if (box->count() != articles) fail(QStringLiteral("editor list too short"));
        // Handling the events after each step puts the work of showing and hiding into the
        // measured time instead of leaving it queued.
        const auto oeffnen = [&] {
            box->showPopup();
            QApplication::processEvents();
            box->hidePopup();
            QApplication::processEvents();
        };
        oeffnen(); // the first popup builds the view
        const double x = ms([&] {
            // The printed time is the sum of ten openings, not of one; the short list is measured
            // the same way, so the ratio still holds.
            for (int i = 0; i < 10; ++i) oeffnen();
        });
        // The texts are copied before box->clear() empties the list. Using the editor's own first
        // 30 entries keeps the row texts alike, so the length of the list is what differs. If the
        // model is not a string list, 30 short entries stand in.
        const QStringList alle = qobject_cast<QStringListModel*>(box->model())
                                     ? qobject_cast<QStringListModel*>(box->model())->stringList().mid(0, 30)
                                     : QStringList();
        box->clear();
        box->addItems(alle.isEmpty() ? QStringList(30, QStringLiteral("A")) : alle);
        // Opened once unmeasured after the change of contents, as the long list was.
        oeffnen();
        const double y = ms([&] {
            for (int i = 0; i < 10; ++i) oeffnen();
        });
        editor.hide();
        editor.FormClose();
        zeile(x, y, qPrintable(QStringLiteral("artikelwahl_popup_%1").arg(articles)));
    }

    {
        // Capped at the number of articles, since each location row has to name an existing one:
        // 2,000 articles give 2,000 rows and the label lagerort_fill_2000.
        const int n = std::min(5000, articles);
        QVector<TLagerortArtikel> orte;
        // The quantities run from 1 to 9 and start over, so row 8 gets 9 and row 9 gets 1.
        for (int i = 0; i < n; ++i) orte.append({artikel(i), 1, QStringLiteral("R1"), double(i % 9 + 1), QString()});
        DataModuleMain->ZConMain->execute(QStringLiteral("UPDATE ALSYSTEM SET WANUMMER = 0"));
        const double x = ms([&] {
            if (!UArtikelAlsWAEinlesen(orte)) fail(QStringLiteral("fill failed"));
        });
        const double y = ms([&] {
            // Covers the emptying and all the inserts, so the plain side commits once and not per
            // row. The delete clears the rows already in the list, and its time counts too.
            prvRoh.transaction();
            QSqlQuery leeren(prvRoh);
            leeren.exec(QStringLiteral("DELETE FROM WB_WARENAUSGANGPRV"));
            QSqlQuery lesen(roh), schreiben(prvRoh);
            lesen.prepare(QStringLiteral("SELECT ARTIKELBEZEICHNUNG1, ARTIKELBEZEICHNUNG2, ARTIKELBEZEICHNUNG3, VK_EURO FROM "
                                         "Stammdaten WHERE ARTIKELNUMMER = ?"));
            schreiben.prepare(QStringLiteral("INSERT INTO WB_WARENAUSGANGPRV (ARTIKELNUMMER, LAGER, LAGERORT, MENGE, "
                                             "ARTIKELBEZEICHNUNG1, ARTIKELBEZEICHNUNG2, ARTIKELBEZEICHNUNG3, "
                                             "EINGANG_AUSGANG_UMBUCH, DATUM, ZAEHLER, PREIS, EAU_NUMMER) VALUES (?, ?, "
                                             "?, ?, ?, ?, ?, 'A', ?, ?, ?, ?)"));
            const QDateTime heute = QDate::currentDate().startOfDay();
            for (int i = 0; i < n; ++i) {
                lesen.addBindValue(orte[i].artikelnummer);
                // next() has to succeed before the values are read below; an article that is not
                // found ends the run.
                if (!lesen.exec() || !lesen.next()) fail(QStringLiteral("raw look-up failed"));
                // Eleven values for eleven placeholders, in the order of the column list; the 'A'
                // is written in the statement and gets no value. The price is the fourth column
                // read but the tenth value bound. The counter starts at 1 for the first row.
                for (const QVariant& v : QVariantList{orte[i].artikelnummer, 1, orte[i].lagerort, orte[i].bestand,
                                                      lesen.value(0), lesen.value(1), lesen.value(2), heute, i + 1,
                                                      lesen.value(3), QString::number(i + 1)})
                    schreiben.addBindValue(v);
                if (!schreiben.exec()) fail(schreiben.lastError().text());
            }
            prvRoh.commit();
        });
        zeile(x, y, qPrintable(QStringLiteral("lagerort_fill_%1").arg(n)));
    }
    // The blocks above have already destroyed their widgets and queries; now the copied handles
    // go, before the data module that owns the connections.
    roh = QSqlDatabase();
    prvRoh = QSqlDatabase();
    delete DataModuleMain;
    DataModuleMain = nullptr;
    return 0;
}
