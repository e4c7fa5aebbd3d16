// The master/detail report of 10,000 articles with their 30,000 location
// rows ("Art_Lag.lst", printed to PDF) against the same 40,000 lines as one
// flat list through the automatic print of the report runner, same run, on a
// generated local installation. One line:
//   md_artikel_lagerorte ms=<x> flat_ms=<y> ratio=<x/y>
#include "datamodule/DataModuleMain.h"
#include "dbadmin/FirebirdAdmin.h"
#include "dbadmin/Installation.h"
#include "report/OutputService.h"
#include "report/Project.h"
#include "reports/ReportSteuerungLiLab.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>

namespace {

constexpr int kArtikel = 10000;
constexpr int kOrteJeArtikel = 3;

void fail(const QString& what)
{
    // Messages go to stderr, so stdout holds nothing but the result line. std::exit runs no
    // destructors of local objects, so main's cleanup does not happen after a failure.
    std::fprintf(stderr, "bench_masterdetail: %s\n", qPrintable(what));
    std::exit(1);
}

void fill(const QString& dbPath)
{
    QSqlDatabase db = DbAdmin::addFirebirdConnection(QStringLiteral("fill"), dbPath, DbAdmin::firebirdUser(),
                                                     DbAdmin::firebirdPassword());
    if (!db.open()) fail(db.lastError().text());
    // All 40,000 inserts share one transaction, which spares a commit per row.
    db.transaction();
    QSqlQuery a(db);
    a.prepare(QStringLiteral("INSERT INTO Stammdaten (ARTIKELNUMMER, ARTIKELBEZEICHNUNG1, LAGERBESTAND) VALUES (?,?,?)"));
    QSqlQuery o(db);
    o.prepare(QStringLiteral("INSERT INTO Lagerorte (ARTIKELNUMMER, LAGER, LAGERORT, LAGERORTBESCHREIBUNG, LAGERORTBESTAND) "
                             "VALUES (?,?,?,?,?)"));
    for (int i = 0; i < kArtikel; ++i) {
        // Six padded digits, 42 becoming A000042, make the text order equal to the numeric order,
        // so the sorted report follows the order of insertion.
        const QString nummer = QStringLiteral("A%1").arg(i, 6, 10, QLatin1Char('0'));
        // addBindValue fills the placeholders in order and starts again at the first one after
        // each exec. The calls must therefore match the column list of the prepared statement.
        a.addBindValue(nummer);
        a.addBindValue(QStringLiteral("Artikel Nummer %1").arg(i));
        a.addBindValue(double(i % 500));
        if (!a.exec()) fail(a.lastError().text());
        for (int k = 0; k < kOrteJeArtikel; ++k) {
            o.addBindValue(nummer);
            o.addBindValue(1 + k);
            o.addBindValue(QStringLiteral("R%1-%2").arg(i).arg(k));
            o.addBindValue(QStringLiteral("Regal %1").arg(k));
            // The stocks are only values to print and do not add up: article 1234 has a total of
            // 234 but 34 at each of its three locations.
            o.addBindValue(double(i % 50));
            if (!o.exec()) fail(o.lastError().text());
        }
    }
    db.commit();
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("fill"));
}

// The same columns as "Art_Lag.lst", one table.
void flachesProjekt()
{
    // These names must match the column names of the flat query in main, which supplies ART on top
    // of them for sorting only.
    Report::Project p = Report::Project::plain(
        Report::ProjectKind::List, QStringLiteral("{Title}"),
        {QStringLiteral("ARTIKELNUMMER"), QStringLiteral("ARTIKELBEZEICHNUNG1"), QStringLiteral("LAGERBESTAND"),
         QStringLiteral("LAGER"), QStringLiteral("LAGERORT"), QStringLiteral("LAGERORTBESCHREIBUNG"),
         QStringLiteral("LAGERORTBESTAND")});
    QString error;
    // The name is relative, so main has to change into the installation folder before it calls
    // this.
    if (!p.save(QStringLiteral("Flach.lst"), &error)) fail(error);
}

qint64 ms(const std::function<void()>& arbeit)
{
    QElapsedTimer t;
    t.start();
    arbeit();
    return t.elapsed();
}

} // namespace

int main(int argc, char* argv[])
{
    // Qt picks its platform plugin while QApplication is constructed, so the variable has to be
    // set before that. A value given from outside is kept; without one the run needs no display.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    QTemporaryDir dir;
    DbAdmin::InstallationSources src{QStringLiteral(TERVANI_SOURCE_DIR "/schema"), QStringLiteral(TERVANI_SOURCE_DIR "/reports")};
    QString error;
    if (!DbAdmin::createLocalInstallation(dir.path(), src, &error)) fail(error);
    // The filling uses its own connection and closes it before the data module opens the same
    // database.
    fill(dir.path() + QStringLiteral("/Datenbk/ZURAVUZA.GDB"));
    QDir::setCurrent(dir.path());
    flachesProjekt();
    DataModuleMain = new TDataModuleMain;
    if (!DataModuleMain->DataModuleCreate()) fail(QStringLiteral("start failed"));

    // The form works on the data module's own queries and connections. That is why it lives in the
    // block below and is gone before the data module is deleted.
    TReportSteuerungLiLab::Datenzugang daten;
    daten.ZROQueryDrucken = DataModuleMain->ZROQueryDrucken;
    daten.ZROQueryDruckenDetail = DataModuleMain->ZROQueryDruckenDetail;
    daten.DataSrcRODrucken = DataModuleMain->DataSrcRODrucken;
    daten.DataSrcRODruckenDetail = DataModuleMain->DataSrcRODruckenDetail;
    daten.ZConMain = DataModuleMain->ZConMain;
    daten.ZConPrv = DataModuleMain->ZConPrv;
    daten.ZQueryMain = DataModuleMain->ZQueryMain;
    daten.ZQueryZugLieferanten = DataModuleMain->ZQueryZugLieferanten;
    daten.ZQueryVar2 = DataModuleMain->ZQueryVar2;
    {
        TReportSteuerungLiLab form(daten);
        Report::FileOutput out(dir.filePath(QStringLiteral("out")));

        // Each article gives one line with ART 0 and each location one with ART 1. Sorting by
        // columns 1 and 8 puts A000000 first, followed by its three locations. The casts give the
        // empty columns of the first half the types of the second, as a union needs matching
        // columns.
        const QStringList sql{QStringLiteral(
            "SELECT S.ARTIKELNUMMER, S.ARTIKELBEZEICHNUNG1, S.LAGERBESTAND, CAST(NULL AS INTEGER) AS LAGER, "
            "CAST(NULL AS VARCHAR(50)) AS LAGERORT, CAST(NULL AS VARCHAR(50)) AS LAGERORTBESCHREIBUNG, "
            "CAST(NULL AS DOUBLE PRECISION) AS LAGERORTBESTAND, 0 AS ART FROM Stammdaten S UNION ALL "
            "SELECT L.ARTIKELNUMMER, NULL, NULL, L.LAGER, L.LAGERORT, L.LAGERORTBESCHREIBUNG, L.LAGERORTBESTAND, 1 "
            "FROM Lagerorte L ORDER BY 1, 8")};
        const auto flachDrucken = [&] {
            form.DruckenEinfach(QStringLiteral("Flach"), QStringLiteral("Flach.lst"), 0, 1, sql, {}, QString(), false,
                                false, QString(), 0);
        };
        // One untimed print first, so that both timed prints read the tables
        // from a warm page cache.
        flachDrucken();
        // Drops the untimed print from the record, so that prints[0] is the master/detail report
        // and prints[1] the flat one further down.
        out.prints.clear();
        // The time covers the whole way of the report: setting up the linked queries, printing,
        // and putting both back to their basic state. The flat print that follows uses the same
        // form, so the reset has to come first.
        const qint64 md = ms([&] {
            if (!form.ArtikelLagerorte_Vorbereiten()) fail(QStringLiteral("preparation failed"));
            form.DruckenMasterDetailReport(false);
            form.ZROQueryDruckenGrundstellung();
            form.ZROQueryDruckenDetailGrundstellung();
        });
        const qint64 flach = ms(flachDrucken);
        // Also protects the two index accesses below, which need exactly this many entries.
        if (out.prints.size() != 2) fail(QStringLiteral("expected two printed documents, got %1").arg(out.prints.size()));
        // The times are whole milliseconds, so a flat time of 0 is possible; the ratio is then
        // given as 0.00 instead of dividing by zero.
        std::printf("md_artikel_lagerorte ms=%lld flat_ms=%lld ratio=%.2f\n", static_cast<long long>(md),
                    static_cast<long long>(flach), flach > 0 ? double(md) / double(flach) : 0.0);
        // The page counts show whether the two documents are of comparable size. They go to stderr
        // to keep stdout at one line.
        std::fprintf(stderr, "pages: master/detail %d, flat %d\n", out.prints[0].pageCount, out.prints[1].pageCount);
    }
    delete DataModuleMain;
    DataModuleMain = nullptr;
    return 0;
}
