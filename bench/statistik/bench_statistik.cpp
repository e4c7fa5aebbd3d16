// Benchmark of the issue statistics and the label report of the current
// article on generated stock databases. One line per case:
//   <case> ms=<x> base_ms=<y> ratio=<x/y>
//
//   statistik_120k  the statistics of one article with 120,000 issues,
//                   against plain Qt SQL reading the same rows
//   statistik_flat  the statistics of an article with 60 issues among
//                   1,000,000 journal rows, against the same among 1,000
//   etikett_aktuell report 10 (labels of the current article) on 100,000
//                   articles, against the same on 1,000
//
// Each time is the best of several runs.

#include "Programm.h"
#include "articles/Statistik.h"
#include "datamodule/DataModuleMain.h"
#include "dbadmin/FirebirdAdmin.h"
#include "dbadmin/Installation.h"
#include "dialogs/Dialogs.h"
#include "reports/ReportSteuerungLiLab.h"
#include "reports/ReportsBereich.h"
#include "report/OutputService.h"
#include "widgets/DBControls.h"

#include <QLineEdit>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>

namespace {

void fail(const QString& what) {
    std::fprintf(stderr, "bench_statistik: %s\n", qPrintable(what));
    std::exit(1);
}

// Returns the shortest run in milliseconds with fractions, as disturbances from outside can only
// lengthen a run. `runs` must be at least 1, otherwise the huge starting value comes back.
double best(int runs, const std::function<void()>& work) {
    double b = 1e300;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        work();
        b = std::min(b, t.nsecsElapsed() / 1e6);
    }
    return b;
}

void zeile(const char* name, double ms, double base) {
    std::printf("%s ms=%.3f base_ms=%.3f ratio=%.3f\n", name, ms, base, ms / base);
    // Flushed at once, so a finished case is visible while the next database is still being
    // filled.
    std::fflush(stdout);
}

// A fresh installation filled by `fuellen` over a plain connection, then the
// data module started on it.
class Datenbank {
public:
    // The order matters: install, fill, close, change the directory, then start the data module.
    // The global DataModuleMain and the current directory belong to the object that lives at the
    // time, so two of these must not exist side by side.
    explicit Datenbank(const std::function<void(QSqlDatabase&)>& fuellen) {
        if (!m_dir.isValid()) fail(QStringLiteral("no temporary folder"));
        DbAdmin::InstallationSources src{QStringLiteral(TERVANI_SOURCE_DIR "/schema"), QString()};
        QString error;
        if (!DbAdmin::createLocalInstallation(m_dir.path(), src, &error)) fail(error);
        {
            // The block ends the life of the handle before removeDatabase is called, as Qt
            // requires.
            QSqlDatabase db = DbAdmin::addFirebirdConnection(QStringLiteral("fill"), m_dir.path() + "/Datenbk/ZURAVUZA.GDB",
                                                             DbAdmin::firebirdUser(), DbAdmin::firebirdPassword());
            if (!db.open()) fail(db.lastError().text());
            db.transaction();
            fuellen(db);
            db.commit();
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("fill"));
        QDir::setCurrent(m_dir.path());
        DataModuleMain = new TDataModuleMain;
        if (!DataModuleMain->DataModuleCreate()) fail(QStringLiteral("start failed"));
    }
    ~Datenbank() {
        // The body of the destructor runs before the members are destroyed, so the data module is
        // gone before m_dir removes the folder with the database.
        delete DataModuleMain;
        DataModuleMain = nullptr;
    }
    QString path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
};

void exec(QSqlQuery& q) {
    if (!q.exec()) fail(q.lastError().text());
}

// `gesamt` issues, `eigene` of them of article "X" spread over five years.
void ausgaengeFuellen(QSqlDatabase& db, int gesamt, int eigene) {
    QSqlQuery a(db);
    a.prepare(QStringLiteral("INSERT INTO Ausgang (ARTIKELNUMMER, LIEFERDATUM, UHRZEIT, LIEFERMENGE, "
                             "AKTGESAMTLAGERBESTAND) VALUES (?,?,?,?,?)"));
    // The step spreads the own issues evenly among the others: 1,000,000 rows with 60 own ones
    // give 16666. Both max calls keep the divisor and the step at 1 or more. With 120,000 of
    // 120,000 the step is 1 and every row belongs to X.
    const int schritt = std::max(1, gesamt / std::max(1, eigene));
    for (int i = 0; i < gesamt; ++i) {
        // The second test is needed because the division drops its remainder. With 1,000 rows and
        // 60 own ones the step is 16, and rows 960, 976 and 992 would otherwise be a 61st to 63rd
        // issue.
        const bool x = i % schritt == 0 && i / schritt < eigene;
        a.addBindValue(x ? QStringLiteral("X") : QStringLiteral("A%1").arg(i % 5000, 6, 10, QLatin1Char('0')));
        // The dates begin again after 1,800 days, so row 1800 is dated like row 0. The rows of the
        // 120,000 case are therefore not stored in date order, and sorting is real work for both
        // sides.
        a.addBindValue(QDateTime(QDate(2019, 1, 1).addDays(i % 1800), QTime(0, 0)));
        a.addBindValue(QStringLiteral("%1:%2").arg(i / 60 % 24, 2, 10, QLatin1Char('0')).arg(i % 60, 2, 10, QLatin1Char('0')));
        a.addBindValue(1.0 + i % 7);
        a.addBindValue(double(1000 - i % 900));
        exec(a);
    }
}

// Measures article X on whichever database is open. The four figures are discarded, and the point
// list is created anew in each run, so building it counts every time.
double statistikZeit(int runs) {
    return best(runs, [] {
        double m, d, u, t;
        QVector<TStatistikPunkt> punkte;
        Statistik_Berechnen(QStringLiteral("X"), m, d, u, t, true, &punkte);
    });
}

void statistik120k() {
    Datenbank db([](QSqlDatabase& c) { ausgaengeFuellen(c, 120000, 120000); });
    const double layer = statistikZeit(5);
    // A handle to the program's own connection, so both sides use the same driver and database. It
    // is declared after `db` and so released before the data module is deleted.
    QSqlDatabase roh = DataModuleMain->ZConMain->database_();
    const double base = best(5, [&] {
        QSqlQuery s(roh);
        s.setForwardOnly(true);
        s.prepare(QStringLiteral("SELECT LIEFERDATUM, LIEFERMENGE, AKTGESAMTLAGERBESTAND FROM Ausgang "
                                 "WHERE ARTIKELNUMMER = ? ORDER BY LIEFERDATUM asc, UHRZEIT asc"));
        s.addBindValue(QStringLiteral("X"));
        exec(s);
        while (s.next()) {
            // The values are fetched though nobody uses them, so that the baseline reads the same
            // columns instead of only stepping through the rows.
            s.value(0);
            s.value(1);
            s.value(2);
        }
    });
    zeile("statistik_120k", layer, base);
}

void statistikFlach(int gross) {
    double klein = 0;
    {
        // The small database lives in a block of its own, so it is shut down before the large one
        // starts; only its time is carried out.
        Datenbank db([](QSqlDatabase& c) { ausgaengeFuellen(c, 1000, 60); });
        klein = statistikZeit(30);
    }
    Datenbank db([gross](QSqlDatabase& c) { ausgaengeFuellen(c, gross, 60); });
    zeile("statistik_flat", statistikZeit(30), klein);
}

void artikelFuellen(QSqlDatabase& db, int anzahl) {
    QSqlQuery a(db);
    a.prepare(QStringLiteral("INSERT INTO Stammdaten (ARTIKELNUMMER, ARTIKELBEZEICHNUNG1, LAGERBESTAND) VALUES (?,?,?)"));
    for (int i = 0; i < anzahl; ++i) {
        a.addBindValue(QStringLiteral("A%1").arg(i, 7, 10, QLatin1Char('0')));
        a.addBindValue(QStringLiteral("Artikel Nummer %1 mit einer längeren Bezeichnung").arg(i));
        a.addBindValue(double(i % 1000));
        exec(a);
    }
}

double etikettZeit(int anzahl) {
    Datenbank db([anzahl](QSqlDatabase& c) { artikelFuellen(c, anzahl); });
    QString fehler;
    // The installation above was created without a reports folder, so the label layout is written
    // into it here, before the form prints.
    if (!Report::Project::plain(Report::ProjectKind::Label, QStringLiteral("{Title}"), {QStringLiteral("ARTIKELNUMMER")})
             .save(QDir(db.path()).filePath(QStringLiteral("Etikett1.lbl")), &fehler))
        fail(fehler);
    Report::FileOutput ausgabe(QDir(db.path()).filePath(QStringLiteral("out")));
    TReportSteuerungLiLab form(UReportDatenzugang());
    // Stands on a record in the middle, number 50,000 of 100,000, so the report has to deal with a
    // current article that is not at the start of the table.
    DataModuleMain->ZQueryMain->setRecNo(anzahl / 2);
    form.RadioGrpReportWahl->setItemIndex(10);
    form.MEditAnzahlEtiketten->setText(QStringLiteral("1"));
    const double zeit = best(10, [&] { form.ReportAusfuehren(TReportSteuerungLiLab::Knopf::Vorschau); });
    // Ten runs must leave ten previews. Otherwise a report that stopped early would pass for a
    // fast one.
    if (ausgabe.previews.size() != 10) fail(QStringLiteral("labels not printed"));
    return zeit;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("MORVEL Lager 2"));
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // Stays in place for the whole run, so a message from the program is taken up here and does
    // not wait for a user.
    Dlg::ScriptedDialogs dialoge;
    UBereicheAnmelden();
    const int gross = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 1000000;
    statistik120k();
    statistikFlach(gross);
    // The small case is measured and shut down before the large one is built, and serves as its
    // base: a ratio near 1 means that the time does not grow with the number of articles.
    const double klein = etikettZeit(1000);
    zeile("etikett_aktuell", etikettZeit(100000), klein);
    return 0;
}
