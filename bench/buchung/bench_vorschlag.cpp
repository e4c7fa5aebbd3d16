// The receipt's location proposal against the same statement read to its end
// in plain Qt SQL, with the chart, on a generated stock database. One line
// per mode:
//   proposal_<mode> ms=<x> raw_ms=<y> ratio=<x/y>
//
//   bench_buchung_vorschlag [locations] [location rows]   (defaults 10000 and 100000)

#include "bookings/receipt/WareneingangVorschlag.h"
#include "datamodule/DataModuleMain.h"
#include "dbadmin/FirebirdAdmin.h"
#include "dbadmin/Installation.h"
#include "routines/Einstellungswerte.h"
#include "routines/LagerortChart.h"
#include "routines/UtilityGrafik.h"
#include "dialogs/Dialogs.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

// Integer nanoseconds are divided by a floating-point 1e6, so fractions of a millisecond survive:
// 2,500,000 ns gives 2.5.
double ms(const std::function<void()>& work) {
    QElapsedTimer t;
    t.start();
    work();
    return t.nsecsElapsed() / 1e6;
}

// Runs the work four times and returns the fastest of the last three. 1e300 is above any real
// time, so the first timed run replaces it.
double bestVon3(const std::function<void()>& work) {
    work(); // warm
    double best = 1e300;
    for (int i = 0; i < 3; ++i) best = std::min(best, ms(work));
    return best;
}

// Ends the process with status 1 through std::exit, which does not unwind the stack: locals of
// main are not destroyed.
void fail(const QString& what) {
    std::fprintf(stderr, "bench_buchung_vorschlag: %s\n", qPrintable(what));
    std::exit(1);
}

// Pads to five digits, so 42 gives R00042 and text order equals numeric order up to R99999.
QString ort(int i) { return QStringLiteral("R%1").arg(i, 5, 10, QLatin1Char('0')); }

// Locations in 10 warehouses, every tenth locked, some typed; the rows spread
// over the locations, 40 of them the proposed article's.
void fill(const QString& dbPath, int orte, int zeilen) {
    QSqlDatabase db = DbAdmin::addFirebirdConnection(QStringLiteral("fill"), dbPath, DbAdmin::firebirdUser(),
                                                     DbAdmin::firebirdPassword());
    if (!db.open()) fail(db.lastError().text());
    // One transaction spans all inserts; without it each row would be committed on its own.
    db.transaction();
    QSqlQuery l(db);
    l.prepare(QStringLiteral("INSERT INTO Lager (LAGER, LAGERORT, LAGERORTTYP, GESPERRT, BESTAND_MAX) VALUES (?,?,?,?,?)"));
    for (int i = 0; i < orte; ++i) {
        l.addBindValue(i % 10);
        l.addBindValue(ort(i));
        l.addBindValue(i % 3 == 0 ? QVariant(QStringLiteral("K")) : QVariant());
        // The lock and the warehouse both come from i % 10, so warehouse 0 consists of locked
        // locations and the other nine have none.
        l.addBindValue(i % 10 == 0 ? QStringLiteral("J") : QStringLiteral("N"));
        // An empty QVariant binds NULL: three of four locations carry no maximum.
        l.addBindValue(i % 4 == 0 ? QVariant(100.0) : QVariant());
        if (!l.exec()) fail(l.lastError().text());
    }
    QSqlQuery a(db);
    a.prepare(QStringLiteral("INSERT INTO Stammdaten (ARTIKELNUMMER, ARTIKELBEZEICHNUNG1) VALUES (?, ?)"));
    QSqlQuery o(db);
    o.prepare(QStringLiteral("INSERT INTO Lagerorte (ARTIKELNUMMER, LAGER, LAGERORT, LAGERORTBESTAND) VALUES (?,?,?,?)"));
    const int proArtikel = 10;
    for (int n = 0; n < zeilen; ++n) {
        const int artikel = n / proArtikel;
        // Inserts the article once, ahead of its first location row. Row 57 belongs to article 5,
        // whose master row was written at n = 50.
        if (n % proArtikel == 0) {
            a.addBindValue(QStringLiteral("A%1").arg(artikel, 6, 10, QLatin1Char('0')));
            a.addBindValue(QStringLiteral("Artikel"));
            if (!a.exec()) fail(a.lastError().text());
        }
        // Every article lies at 10 locations; article 0 gets about 30 more below.
        const int i = (artikel * 7919 + n % proArtikel * 997) % orte;
        o.addBindValue(QStringLiteral("A%1").arg(artikel, 6, 10, QLatin1Char('0')));
        // The warehouse must follow from the location as in the first loop, or the pair would not
        // exist in Lager. For n = 12 the article is 1 and i = 7919 + 2 * 997 = 9913, hence
        // warehouse 3 and R09913.
        o.addBindValue(i % 10);
        o.addBindValue(ort(i));
        o.addBindValue(double(n % 50));
        if (!o.exec()) fail(o.lastError().text());
    }
    // With 10000 locations these are 5, 36, 67 up to 904, while article 0 already lies at
    // multiples of 997, so none coincide and it ends up with 40.
    for (int k = 0; k < 30; ++k) {
        o.addBindValue(QStringLiteral("A000000"));
        o.addBindValue((k * 31 + 5) % orte % 10);
        o.addBindValue(ort((k * 31 + 5) % orte));
        o.addBindValue(1.0);
        o.exec(); // a location the article already has is skipped
    }
    db.commit();
    db.close();
    // The handle has to let go of the connection first, because removeDatabase warns about a
    // connection still in use.
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("fill"));
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const int orte = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 10000;
    const int zeilen = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 100000;
    Dlg::ScriptedDialogs dialoge;
    QTemporaryDir dir;
    if (!dir.isValid()) fail(QStringLiteral("no temporary folder"));
    DbAdmin::InstallationSources src{QStringLiteral(TERVANI_SOURCE_DIR "/schema"), QString()};
    QString error;
    if (!DbAdmin::createLocalInstallation(dir.path(), src, &error)) fail(error);
    fill(dir.path() + QStringLiteral("/Datenbk/ZURAVUZA.GDB"), orte, zeilen);
    QDir::setCurrent(dir.path());
    DataModuleMain = new TDataModuleMain;
    if (!DataModuleMain->DataModuleCreate()) fail(QStringLiteral("start failed"));
    // The proposal call below takes no article number, so the list is put on the article with the
    // extra locations beforehand.
    if (!DataModuleMain->ZQueryMain->locate(QStringLiteral("ARTIKELNUMMER"), QStringLiteral("A000000")))
        fail(QStringLiteral("no article"));
    TLagerortChartModell modell;
    UGrafikModellAnmelden(&modell);
    WarenbewegungenGrafisch = true;
    // The raw side reads through the data module's own connection, so both sides meet the same
    // session.
    QSqlDatabase raw = DataModuleMain->ZConMain->database_();
    QComboBox auswahl;
    for (const char* modus : {"A", "AFZ"}) {
        LagerortvorschlagModus = QString::fromLatin1(modus);
        const double x = bestVon3([&] { Wareneingang_LagerortVorschlag(&auswahl); });
        // The statement is built once, outside the timed work, from the same mode as the proposal.
        const QString sql = UVorschlagSql(UVorschlagModus(LagerortvorschlagModus), true);
        const double y = bestVon3([&] {
            QSqlQuery s(raw);
            s.setForwardOnly(true);
            if (!s.exec(sql)) fail(s.lastError().text());
            const int n = s.record().count();
            QVector<QVector<QVariant>> rows;
            while (s.next()) {
                QVector<QVariant> v(n);
                // Each cell is fetched and kept, so the raw time covers the reading of values and
                // not just the stepping over rows.
                for (int i = 0; i < n; ++i) v[i] = s.value(i);
                rows.push_back(std::move(v));
            }
        });
        std::printf("proposal_%s ms=%.2f raw_ms=%.2f ratio=%.2f entries=%d\n", modus, x, y, x / y,
                    int(auswahl.count()));
        std::fflush(stdout);
    }
    // The chart model is a local of main, so it is unregistered before it goes out of scope.
    UGrafikModellAnmelden(nullptr);
    // This copy of the connection handle is dropped before the data module that owns the
    // connection is deleted.
    raw = QSqlDatabase();
    delete DataModuleMain;
    DataModuleMain = nullptr;
    return 0;
}
