// Benchmark of the location form and the bulk definition of locations on a
// generated stock database (100,000 articles, 20,000 locations, 200,000
// location rows, 1,000,000 movements), against plain Qt SQL running the same
// statements and reading the same rows. One line per case:
//   <case> ms=<x> raw_ms=<y> ratio=<x/y>
//
//   lagerort_wechsel          1,000 moves through the location list with the
//                             movement page showing: the location's article
//                             list, its movements and both sums follow
//   lagerorte_anlegen_20000   the check and the insert of 20,000 new names
//   lagerorte_anlegen_200000  the same for 200,000 names
//
//   bench_lagerorte

#include "Programm.h"
#include "datamodule/DataModuleMain.h"
#include "dbadmin/FirebirdAdmin.h"
#include "dbadmin/Installation.h"
#include "dialogs/Dialogs.h"
#include "locations/LagerDefinition.h"
#include "locations/LagerFormular.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>
#include <memory>

namespace {

// The sizes depend on each other: 20,000 locations with 10 articles each make 200,000 rows, so
// each of the 100,000 articles lies at exactly two locations. The row check in lagerortWechsel()
// is calculated from these constants and follows a change to them.
constexpr int Artikel = 100000;
constexpr int Orte = 20000;
constexpr int ArtikelJeOrt = 10;    // 200,000 location rows
constexpr int BewegungenJeOrt = 50; // 1,000,000 movements
constexpr int Wechsel = 1000;

QString artikel(int i) { return QStringLiteral("A%1").arg(i, 7, 10, QLatin1Char('0')); }
// Splits the number into a three-digit and a two-digit part: 1234 becomes R012-B34. With 20,000
// locations the names end at R199-B99, and each is unique.
QString ort(int i) { return QStringLiteral("R%1-B%2").arg(i / 100, 3, 10, QLatin1Char('0')).arg(i % 100, 2, 10, QLatin1Char('0')); }
// Spreads the locations over warehouses 1, 2 and 3 in turn; warehouse 9 stays free for anlegen().
int lagerVon(int i) { return 1 + i % 3; }

// Runs the work once only, since the inserts timed with it could not be repeated with the same
// names.
double ms(const std::function<void()>& work) {
    QElapsedTimer t;
    t.start();
    work();
    return t.nsecsElapsed() / 1e6;
}

// Ends the process with code 1 and does not return, so callers carry on without an error path.
void fail(const QString& what) {
    std::fprintf(stderr, "bench_lagerorte: %s\n", qPrintable(what));
    std::exit(1);
}

// Runs a statement that is already prepared and bound; a database error ends the benchmark with
// its text.
void exec(QSqlQuery& q) {
    if (!q.exec()) fail(q.lastError().text());
}

// Fills the fresh database over a connection of its own, which is closed and removed again before
// the program's data module opens the file. All rows go into one transaction, as a commit for each
// of the more than a million inserts would take far longer.
void fill(const QString& dbPath) {
    QSqlDatabase db = DbAdmin::addFirebirdConnection(QStringLiteral("fill"), dbPath, DbAdmin::firebirdUser(),
                                                     DbAdmin::firebirdPassword());
    if (!db.open()) fail(db.lastError().text());
    db.transaction();
    QSqlQuery a(db), l(db), lo(db), e(db);
    a.prepare(QStringLiteral("INSERT INTO Stammdaten (ARTIKELNUMMER, ARTIKELBEZEICHNUNG1, EK_EURO, VK_EURO, "
                             "VERPACKUNGSEINHEIT) VALUES (?,?,?,?,?)"));
    for (int i = 0; i < Artikel; ++i) {
        // Values are bound by position in the order of the column list. After each execution,
        // binding starts again at the first placeholder.
        a.addBindValue(artikel(i));
        a.addBindValue(QStringLiteral("Artikel %1").arg(i));
        a.addBindValue(1.5 + i % 50);
        a.addBindValue(2.5 + i % 70);
        a.addBindValue(double(1 + i % 3));
        exec(a);
    }
    l.prepare(QStringLiteral("INSERT INTO Lager (LAGER, LAGERORT, GESPERRT) VALUES (?,?,'N')"));
    lo.prepare(QStringLiteral("INSERT INTO Lagerorte (ARTIKELNUMMER, LAGER, LAGERORT, LAGERORTBESTAND) VALUES (?,?,?,?)"));
    e.prepare(QStringLiteral("INSERT INTO Eingang (ARTIKELNUMMER, LIEFERDATUM, UHRZEIT, LIEFERMENGE, LAGER, LAGERORT, "
                             "PREIS) VALUES (?,?,?,?,?,?,?)"));
    const QDateTime tag(QDate(2023, 1, 1), QTime(0, 0));
    for (int o = 0; o < Orte; ++o) {
        l.addBindValue(lagerVon(o));
        l.addBindValue(ort(o));
        exec(l);
        for (int k = 0; k < ArtikelJeOrt; ++k) {
            // Gives each location ten consecutive articles and wraps around at the end: location
            // 10000 with k = 3 gives 100003, which becomes article 3, the same as at location 0.
            lo.addBindValue(artikel((o * ArtikelJeOrt + k) % Artikel));
            lo.addBindValue(lagerVon(o));
            lo.addBindValue(ort(o));
            lo.addBindValue(double(1 + k));
            exec(lo);
        }
        for (int k = 0; k < BewegungenJeOrt; ++k) {
            // The inner remainder keeps the movements on the ten articles stored at this location,
            // five movements for each.
            e.addBindValue(artikel((o * ArtikelJeOrt + k % ArtikelJeOrt) % Artikel));
            // Spreads the dates over 700 days from 1 January 2023; the movements of one location
            // lie seven days apart.
            e.addBindValue(tag.addDays((o + k * 7) % 700));
            e.addBindValue(QStringLiteral("%1:00:00").arg(k % 24, 2, 10, QLatin1Char('0')));
            e.addBindValue(double(1 + k % 9));
            e.addBindValue(lagerVon(o));
            e.addBindValue(ort(o));
            e.addBindValue(2.0);
            exec(e);
        }
    }
    db.commit();
    db.close();
    // The handle is emptied first because Qt complains about a connection still in use if a copy
    // exists when its name is removed.
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("fill"));
}

// Times of one case in milliseconds, the program's side and plain SQL; print() forms the ratio
// from them.
struct Result {
    double layer = 0, raw = 0;
};

// Plain Qt SQL: the statement with positional values, every row read as values.
int rohLesen(QSqlDatabase& db, const QString& sql, const QVariantList& werte) {
    QSqlQuery s(db);
    s.setForwardOnly(true);
    if (!s.prepare(sql)) fail(s.lastError().text());
    for (const QVariant& w : werte) s.addBindValue(w);
    exec(s);
    const int n = s.record().count();
    int zeilen = 0;
    while (s.next()) {
        // Fetching each value into a variant makes the plain side pay for reading the data, not
        // just for stepping over the rows.
        QVector<QVariant> v(n);
        for (int i = 0; i < n; ++i) v[i] = s.value(i);
        ++zeilen;
    }
    return zeilen;
}

// Holds the generated installation, the running data module and the form for all cases. The cases
// share one database, so what one inserts is there for the next.
class Bench {
public:
    // The order matters: the installation has to exist before it is filled, and the filling ends
    // before the data module opens the database. The form is built last, once DataModuleMain is
    // ready. Failure at any step ends the process.
    Bench() {
        if (!m_dir.isValid()) fail(QStringLiteral("no temporary folder"));
        DbAdmin::InstallationSources src{QStringLiteral(TERVANI_SOURCE_DIR "/schema"), QString()};
        QString error;
        if (!DbAdmin::createLocalInstallation(m_dir.path(), src, &error)) fail(error);
        fill(m_dir.path() + QStringLiteral("/Datenbk/ZURAVUZA.GDB"));
        QDir::setCurrent(m_dir.path());
        UBereicheAnmelden();
        DataModuleMain = new TDataModuleMain;
        if (!DataModuleMain->DataModuleCreate()) fail(QStringLiteral("start failed"));
        // A copy of the program's own connection, so plain SQL runs with the same settings and the
        // same cache.
        m_raw = DataModuleMain->ZConMain->database_();
        m_f = std::make_unique<TLagerFormular>();
    }
    // Takes things down in reverse: the form goes while the data module still exists, then the
    // extra connection handle, then the data module that owns the connection.
    ~Bench() {
        m_f.reset();
        m_raw = QSqlDatabase();
        delete DataModuleMain;
        DataModuleMain = nullptr;
    }

    // Location by location through the list: the article list, the movements
    // and their sums follow each move, as the data module drives the form.
    Result lagerortWechsel() {
        m_f->FormShow();
        // The movement page has to be the current one, as the case measures the movements
        // following each step.
        m_f->PageCtrlLagerorteVar->setCurrentWidget(m_f->TabSheetLagerorteWarenbewegungen);
        Db::Query* l = DataModuleMain->ZQueryLager;
        Db::ReadOnlyQuery* artikelListe = DataModuleMain->ZROQueryLagerortZugArtikel;
        Db::ReadOnlyQuery* bewegungen = DataModuleMain->ZROQueryLagerorteVar;
        // One untimed pass first, so that both timed runs read the same rows
        // from a warm page cache.
        l->first();
        for (int i = 0; i < Wechsel; ++i) l->next();
        l->first();
        Result r;
        int zeilenLayer = 0;
        // Remembers the keys of the visited locations so that plain SQL reads exactly the same
        // ones. The space is reserved beforehand to keep regrowth out of the timed run.
        QVector<QVariantList> besucht;
        besucht.reserve(Wechsel);
        r.layer = ms([&] {
            for (int i = 0; i < Wechsel; ++i) {
                // Steps before reading, so the run covers the second to the 1,001st location, the
                // same stretch the warm-up passed over.
                l->next();
                zeilenLayer += artikelListe->recordCount() + bewegungen->recordCount();
                besucht << QVariantList{l->value(QStringLiteral("LAGER")), l->value(QStringLiteral("LAGERORT"))};
            }
        });
        // Each location must deliver 10 articles and 50 movements, 60,000 rows over 1,000 steps.
        // Any other figure means that a list did not follow the move, and the time would be
        // worthless.
        if (zeilenLayer != Wechsel * (ArtikelJeOrt + BewegungenJeOrt)) fail(QStringLiteral("lists read differently"));
        const QString artikelSql = QStringLiteral(
            "SELECT Lagerorte.ARTIKELNUMMER, Lagerorte.LAGERORTBESTAND, Stammdaten.ARTIKELBEZEICHNUNG1, "
            "Stammdaten.ARTIKELBEZEICHNUNG2, Stammdaten.ARTIKELBEZEICHNUNG3, Stammdaten.GRUPPE, Stammdaten.EK_EURO, "
            "Stammdaten.VK_EURO, Stammdaten.VERPACKUNGSEINHEIT,  Lagerorte.LAGER, Lagerorte.LAGERORT, "
            "Lagerorte.LAGERORTBESCHREIBUNG, Lagerorte.GESPERRT FROM Lagerorte JOIN Stammdaten ON "
            "Stammdaten.ARTIKELNUMMER = Lagerorte.ARTIKELNUMMER WHERE Lagerorte.LAGER = ? AND Lagerorte.LAGERORT = ? "
            "ORDER BY Lagerorte.LAGER,Lagerorte.LAGERORT,Lagerorte.ARTIKELNUMMER");
        // Takes the movement statement from the program's query, so a change there is measured on
        // both sides. The named parameters become positional, and the values are bound as LAGER,
        // then LAGERORT; :P1 therefore has to stand before :P2 in the text.
        QString bewegungSql = bewegungen->sql();
        bewegungSql.replace(QStringLiteral(":P1"), QStringLiteral("?")).replace(QStringLiteral(":P2"), QStringLiteral("?"));
        int zeilenRoh = 0;
        r.raw = ms([&] {
            for (const QVariantList& ortWerte : besucht) {
                zeilenRoh += rohLesen(m_raw, artikelSql, ortWerte) + rohLesen(m_raw, bewegungSql, ortWerte);
            }
        });
        // Equal row counts show that both sides did comparable work.
        if (zeilenRoh != zeilenLayer) fail(QStringLiteral("plain SQL read differently"));
        return r;
    }

    // Check and insert of n new names (one warehouse), against the same
    // statements in plain SQL on names of their own.
    Result anlegen(int n) {
        // Numbers the names behind a prefix, for instance S20000-0 to S20000-19999. The letter
        // separates the two sides and the n in the prefix separates the runs, so no name collides
        // with one inserted earlier.
        const auto namen = [n](const QString& vorsilbe) {
            QStringList liste;
            liste.reserve(n);
            for (int i = 0; i < n; ++i) liste << vorsilbe + QString::number(i);
            return liste;
        };
        const QStringList schicht = namen(QStringLiteral("S%1-").arg(n)), roh = namen(QStringLiteral("P%1-").arg(n));
        Db::Connection& con = *DataModuleMain->ZConMain;
        Result r;
        r.layer = ms([&] {
            // The names are new, so a hit here means the benchmark's own data is wrong, not that
            // the program refused something.
            if (ULagerortnamenVorhanden(con, schicht)) fail(QStringLiteral("names exist"));
            if (ULagerorteAnlegen(con, 9, schicht, QDate::currentDate()) != TLagerAnlage::Angelegt)
                fail(QStringLiteral("insert failed"));
        });
        r.raw = ms([&] {
            // The check runs twice, once before the transaction and once inside it. The second
            // makes sure of the names in the same transaction that inserts them.
            rohPruefen(roh);
            m_raw.transaction();
            rohPruefen(roh);
            QSqlQuery ins(m_raw);
            ins.prepare(QStringLiteral("INSERT INTO Lager (LAGER, LAGERORT, DATUM, GESPERRT) VALUES (?, ?, ?, ?)"));
            const QDateTime tag(QDate::currentDate(), QTime(0, 0));
            for (const QString& name : roh) {
                ins.addBindValue(9);
                ins.addBindValue(name);
                ins.addBindValue(tag);
                ins.addBindValue(QStringLiteral("N"));
                exec(ins);
            }
            m_raw.commit();
        });
        return r;
    }

private:
    // Looks for existing names 500 at a time, so one prepared statement serves the whole list:
    // 20,000 names take 40 queries, 200,000 take 400.
    void rohPruefen(const QStringList& namen) {
        constexpr int block = 500;
        QString marken;
        for (int i = 0; i < block; ++i) marken += i ? QStringLiteral(", ?") : QStringLiteral("?");
        QSqlQuery q(m_raw);
        q.setForwardOnly(true);
        q.prepare(QStringLiteral("SELECT Count(LAGERORT) FROM Lager WHERE LAGERORT IN (%1)").arg(marken));
        for (qsizetype von = 0; von < namen.size(); von += block) {
            const qsizetype bis = std::min<qsizetype>(von + block, namen.size());
            // A last block that is not full is padded by repeating its final name, because each
            // placeholder needs a value. With 501 names the second query binds the last one 500
            // times; duplicates inside IN do not change the count.
            for (qsizetype i = von; i < von + block; ++i) q.addBindValue(namen[std::min(i, bis - 1)]);
            exec(q);
            if (q.next() && q.value(0).toLongLong() > 0) fail(QStringLiteral("names exist"));
            // Releases the result so that the prepared statement can be run again for the next
            // block.
            q.finish();
        }
    }

    // Declared first and thus destroyed last, so the folder is removed only after form and
    // database have let go of their files.
    QTemporaryDir m_dir;
    QSqlDatabase m_raw;
    Dlg::ScriptedDialogs m_dialoge; // no box may wait for a person
    std::unique_ptr<TLagerFormular> m_f;
};

void print(const char* name, const Result& r) {
    // A raw time of 0 prints the ratio 0.00 instead of dividing by zero.
    std::printf("%s ms=%.4f raw_ms=%.4f ratio=%.2f\n", name, r.layer, r.raw, r.raw > 0 ? r.layer / r.raw : 0.0);
    // Shows each line as soon as its case is done, even when the output goes to a file or pipe.
    std::fflush(stdout);
}

} // namespace

int main(int argc, char* argv[]) {
    // Has to be set before QApplication is constructed, which picks the platform plugin.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("TZ")) qputenv("TZ", ":/etc/localtime"); // as the program does
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // Declared after app, so the form inside it is destroyed while the application object still
    // exists.
    Bench bench;
    // Runs before the inserts, while the location list holds only the generated locations with
    // their fixed numbers of articles and movements.
    print("lagerort_wechsel", bench.lagerortWechsel());
    print("lagerorte_anlegen_20000", bench.anlegen(20000));
    print("lagerorte_anlegen_200000", bench.anlegen(200000));
    return 0;
}
