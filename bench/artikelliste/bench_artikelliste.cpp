// Benchmark of the article list's statements through the main window's
// controller against plain Qt SQL running the same statement and reading the
// same rows, on a generated stock database. One line per case:
//   <case> layer_ms=<x> raw_ms=<y> ratio=<x/y>
//
//   sort_lagerbestand  the list sorted by stock with the article at row
//                      50,000 current, found again in the new order
//   filter_substring   a substring filter on the description, every hit read
//   shelf_life         the shelf-life check opened, its first 50 rows read as
//                      the grid reads them
//   view_due           the order view "Fällige Bestellungen" (5,000 ordered
//                      articles, about half of them due), every row read
//   view_all           the order view "Alle Bestellungen", every row read
//
//   bench_artikelliste [articles]     (default 100000)

#include "HauptFormular.h"
#include "Programm.h"
#include "articles/ArtikelBestellansichten.h"
#include "articles/ArtikellisteAbfragen.h"
#include "articles/filter/FilterFormular.h"
#include "datamodule/DataModuleMain.h"
#include "dbadmin/FirebirdAdmin.h"
#include "dbadmin/Installation.h"
#include "dialogs/Dialogs.h"
#include "routines/Einstellungswerte.h"
#include "routines/HauptfensterWerte.h"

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

QString artikel(int i) { return QStringLiteral("A%1").arg(i, 7, 10, QLatin1Char('0')); }

double ms(const std::function<void()>& work) {
    QElapsedTimer t;
    t.start();
    work();
    return t.nsecsElapsed() / 1e6;
}

void fail(const QString& what) {
    std::fprintf(stderr, "bench_artikelliste: %s\n", qPrintable(what));
    std::exit(1);
}

// Every tenth stock and every third shelf-life date NULL; the dates spread
// over 400 days, so about a third of the dated articles fall due. Every
// twentieth article is ordered, its delivery date spread over 60 days
// around today.
void fill(const QString& dbPath, int articles) {
    QSqlDatabase db = DbAdmin::addFirebirdConnection(QStringLiteral("fill"), dbPath, DbAdmin::firebirdUser(),
                                                     DbAdmin::firebirdPassword());
    if (!db.open()) fail(db.lastError().text());
    db.transaction();
    QSqlQuery a(db);
    a.prepare(QStringLiteral("INSERT INTO Stammdaten (ARTIKELNUMMER, ARTIKELBEZEICHNUNG1, GRUPPE, EK_EURO, "
                             "LAGERBESTAND, VORLAGE_TERMIN, LIEFERANT_NAME1, BESTELLDATUM, LIEFERTERMIN) "
                             "VALUES (?,?,?,?,?,?,?,?,?)"));
    const QDateTime heute = QDate::currentDate().startOfDay();
    for (int i = 0; i < articles; ++i) {
        a.addBindValue(artikel(i));
        a.addBindValue(QStringLiteral("Artikel Nummer %1 mit einer längeren Bezeichnung").arg(i));
        a.addBindValue(QStringLiteral("Gruppe %1").arg(i % 50));
        a.addBindValue(1.25 + i % 100);
        a.addBindValue(i % 10 == 0 ? QVariant() : QVariant(double((i * 7919) % 1000)));
        a.addBindValue(i % 3 == 0 ? QVariant() : QVariant(QDateTime(QDate(2024, 1, 1).addDays(i % 400), QTime(0, 0))));
        a.addBindValue(QStringLiteral("Lieferant %1").arg(i % 30));
        const bool bestellt = i % 20 == 0;
        a.addBindValue(bestellt ? QVariant(heute.addDays(-40)) : QVariant());
        a.addBindValue(bestellt ? QVariant(heute.addDays(i / 20 % 60 - 30)) : QVariant());
        if (!a.exec()) fail(a.lastError().text());
    }
    db.commit();
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("fill"));
}

struct Result {
    double layer = 0, raw = 0;
};

// Plain Qt SQL: the statement with its parameters, rows read as values until
// `weiter` says stop. The callers close the list first, so that both sides
// run their statement with no other cursor of it open: an open sorting cursor
// holds the engine's sort memory, and the statement after it sorts on disk,
// which measured about twice as fast here.
int rohLesen(QSqlDatabase& db, const Db::Query& q, const std::function<bool(const QSqlQuery&, int)>& weiter) {
    QSqlQuery s(db);
    s.setForwardOnly(true);
    QString sql = q.sql();
    QVariantList werte;
    for (const QString& name : q.paramNames()) {
        sql.replace(u':' + name, QStringLiteral("?"));
        werte << q.param(name);
    }
    if (!s.prepare(sql)) fail(s.lastError().text());
    for (const QVariant& w : werte) s.addBindValue(w);
    if (!s.exec()) fail(s.lastError().text());
    const int n = s.record().count();
    int zeilen = 0;
    while (s.next()) {
        QVector<QVariant> v(n);
        for (int i = 0; i < n; ++i) v[i] = s.value(i);
        ++zeilen;
        if (!weiter(s, zeilen)) break;
    }
    return zeilen;
}

class Bench {
public:
    explicit Bench(int articles) {
        if (!m_dir.isValid()) fail(QStringLiteral("no temporary folder"));
        DbAdmin::InstallationSources src{QStringLiteral(TERVANI_SOURCE_DIR "/schema"), QString()};
        QString error;
        if (!DbAdmin::createLocalInstallation(m_dir.path(), src, &error)) fail(error);
        fill(m_dir.path() + QStringLiteral("/Datenbk/ZURAVUZA.GDB"), articles);
        QDir::setCurrent(m_dir.path());
        UBereicheAnmelden();
        DataModuleMain = new TDataModuleMain;
        if (!DataModuleMain->DataModuleCreate()) fail(QStringLiteral("start failed"));
        m_raw = DataModuleMain->ZConMain->database_();
        m_w = std::make_unique<THauptFormular>();
        FilterFormular = new TFilterFormular(m_w.get());
    }
    ~Bench() {
        delete FilterFormular;
        FilterFormular = nullptr;
        m_w.reset();
        m_raw = QSqlDatabase();
        delete DataModuleMain;
        DataModuleMain = nullptr;
    }

    Result sortLagerbestand() {
        Db::Query* q = DataModuleMain->ZQueryMain;
        q->setRecNo(50000);
        const QString nummer = q->value(QStringLiteral("ARTIKELNUMMER")).toString();
        Result r;
        vorwaermen(UStammdatenSortierSql(StammdatenGrundSelect, QStringLiteral("LAGERBESTAND"), false), {});
        r.layer = ms([&] { m_w->StammdatenSortieren(QStringLiteral("LAGERBESTAND")); });
        if (q->value(QStringLiteral("ARTIKELNUMMER")).toString() != nummer) fail(QStringLiteral("article lost"));
        q->close();
        r.raw = ms([&] { rohLesen(m_raw, *q, [&](const QSqlQuery& s, int) { return s.value(0).toString() != nummer; }); });
        return r;
    }

    Result filterSubstring() {
        Db::Query* q = DataModuleMain->ZQueryMain;
        m_w->RadioGrpStammdatenSuchmodus->setItemIndex(1);
        m_dialoge.answerWindow([](QDialog& fenster) {
            auto& f = static_cast<TFilterFormular&>(fenster);
            f.CheckBoxFilterTeilstring->setChecked(true);
            f.CmbBoxFilterfeld1->setCurrentIndex(f.CmbBoxFilterfeld1->findData(QStringLiteral("ARTIKELBEZEICHNUNG1")));
            f.CmbBoxFilterbegriff1->setEditText(QStringLiteral("nummer 4711"));
            f.BitBtnOk->click();
            return f.result();
        });
        Result r;
        vorwaermen(QStringLiteral("SELECT * from Stammdaten WHERE  (UPPER (ARTIKELBEZEICHNUNG1) LIKE UPPER(?)) "
                                  "ORDER BY UPPER (ARTIKELNUMMER)"),
                   {QStringLiteral("%nummer 4711%")});
        int treffer = 0;
        r.layer = ms([&] {
            m_w->SpeedBtnStammdatenSuchen->click();
            treffer = q->recordCount();
        });
        if (treffer == 0 || !m_w->Suchfilteraus1->isEnabled()) fail(QStringLiteral("filter found nothing"));
        q->close();
        r.raw = ms([&] { rohLesen(m_raw, *q, [](const QSqlQuery&, int) { return true; }); });
        return r;
    }

    Result shelfLife() {
        Db::Query* q = DataModuleMain->ZQueryMain;
        m_w->DateTimePckVorlagedatum->setDate(QDate(2024, 6, 1));
        Result r;
        vorwaermen(HaltbarkeitSql, {QDateTime(QDate(2024, 6, 1), QTime(0, 0))});
        // The first 50 rows as the grid reads them, without moving the cursor.
        int gelesen = 0;
        r.layer = ms([&] {
            m_w->SpeedBtnStammdatenWiedervorlageClick();
            while (q->bufferedCount() < 50 && q->canFetchMore()) q->fetchMore();
            for (; gelesen < 50 && gelesen < q->bufferedCount(); ++gelesen)
                for (int c = 0; c < q->fieldCount(); ++c) q->valueAt(gelesen, c);
        });
        if (gelesen != 50) fail(QStringLiteral("shelf-life list too short"));
        q->close();
        r.raw = ms([&] { rohLesen(m_raw, *q, [](const QSqlQuery&, int n) { return n < 50; }); });
        return r;
    }

    // A view opened through its menu handler and every row read, against the
    // same statement read in full.
    Result ansicht(TBestellansicht art, void (THauptFormular::*handler)(), int mindestens) {
        Db::Query* q = DataModuleMain->ZQueryMain;
        Result r;
        vorwaermen(UBestellansichtSql(art, SortierFeld), UBestellansichtMitDatum(art) ? QVariantList{QDate::currentDate()}
                                                                                      : QVariantList{});
        int zeilen = 0;
        r.layer = ms([&] {
            (m_w.get()->*handler)();
            zeilen = q->recordCount();
        });
        if (zeilen < mindestens || !m_w->Suchfilteraus1->isEnabled()) fail(QStringLiteral("order view too short"));
        int roh = 0;
        q->close();
        r.raw = ms([&] { roh = rohLesen(m_raw, *q, [](const QSqlQuery&, int) { return true; }); });
        if (roh != zeilen) fail(QStringLiteral("order view read differently"));
        return r;
    }

private:
    // Runs a statement once and reads its rows, so neither side meets the
    // database's caches cold.
    void vorwaermen(QString sql, const QVariantList& werte) {
        sql.replace(QStringLiteral(":P1"), QStringLiteral("?"));
        QSqlQuery s(m_raw);
        s.setForwardOnly(true);
        s.prepare(sql);
        for (const QVariant& w : werte) s.addBindValue(w);
        if (!s.exec()) fail(s.lastError().text());
        while (s.next()) {
        }
    }

    QTemporaryDir m_dir;
    QSqlDatabase m_raw;
    Dlg::ScriptedDialogs m_dialoge; // no box may wait for a person
    std::unique_ptr<THauptFormular> m_w;
};

void print(const char* name, const Result& r) {
    std::printf("%s layer_ms=%.4f raw_ms=%.4f ratio=%.2f\n", name, r.layer, r.raw, r.raw > 0 ? r.layer / r.raw : 0.0);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("TZ")) qputenv("TZ", ":/etc/localtime"); // as the program does
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const int articles = argc > 1 ? std::atoi(argv[1]) : 100000;
    if (articles < 50000) fail(QStringLiteral("at least 50000 articles"));
    Bench bench(articles);
    print("sort_lagerbestand", bench.sortLagerbestand());
    print("filter_substring", bench.filterSubstring());
    print("shelf_life", bench.shelfLife());
    print("view_due", bench.ansicht(TBestellansicht::Faellig, &THauptFormular::FlligeBestellungen1Click, 1000));
    print("view_all", bench.ansicht(TBestellansicht::Alle, &THauptFormular::AlleBestellungen1Click, 5000));
    return 0;
}
