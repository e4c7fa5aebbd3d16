// Benchmark of the movement journal window reading its three views against
// plain SQL reading the first 250 rows (one portion) of the same ordered
// statements, on generated stock databases with 1,000,000 rows in each of the
// receipt, issue and transfer journals:
//   journal_all engine_ms=<x> raw_ms=<y> ratio=<x/y>
//     ("Alle" articles, time filter "Aus", the first sort entry; 100,000 articles)
//   journal_article_<articles> engine_ms=<x> raw_ms=<y> ratio=<x/y>
//     (the current article, time filter "Aus", the first sort entry)
//   journal_article_growth=<engine 100,000 articles / engine 1,000 articles>
//
//   bench_journal [movements] [repeats]     (defaults 1000000 and 20)

#include "BenchDaten.h"
#include "datamodule/DataModuleMain.h"
#include "dbadmin/Installation.h"
#include "dialogs/Dialogs.h"
#include "movements/WarenbewegungenAbfragen.h"
#include "movements/WarenbewegungenFormular.h"
#include "reports/ReportSteuerungLiLab.h"
#include "reports/ReportsBereich.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>

namespace {

using BenchDaten::artikel;
using BenchDaten::fail;

double ms(const std::function<void()>& work) {
    QElapsedTimer t;
    t.start();
    work();
    return t.nsecsElapsed() / 1e6;
}

double median(QVector<double> werte) {
    std::sort(werte.begin(), werte.end());
    return werte.isEmpty() ? 0 : werte[werte.size() / 2];
}

struct Result {
    double engine = 0, raw = 0;
};

class Bench {
public:
    Bench(int articles, int movements) {
        if (!m_dir.isValid()) fail(QStringLiteral("no temporary folder"));
        DbAdmin::InstallationSources src{QStringLiteral(TERVANI_SOURCE_DIR "/schema"), QString()};
        QString error;
        if (!DbAdmin::createLocalInstallation(m_dir.path(), src, &error)) fail(error);
        BenchDaten::fill(m_dir.path() + QStringLiteral("/Datenbk/ZURAVUZA.GDB"), articles, movements, true);
        QDir::setCurrent(m_dir.path());
        DataModuleMain = new TDataModuleMain;
        if (!DataModuleMain->DataModuleCreate()) fail(QStringLiteral("start failed"));
        m_raw = DataModuleMain->ZConMain->database_();
        m_artikel = artikel(articles / 2);
        if (!DataModuleMain->ZQueryMain->locate(QStringLiteral("ARTIKELNUMMER"), m_artikel))
            fail(QStringLiteral("article not found"));
        ReportSteuerungLiLab = new TReportSteuerungLiLab(UReportDatenzugang());
        m_form = std::make_unique<TWarenbewegungenFormular>();
        m_form->FormActivate();
    }
    ~Bench() {
        m_form.reset();
        delete ReportSteuerungLiLab;
        ReportSteuerungLiLab = nullptr;
        m_raw = QSqlDatabase();
        delete DataModuleMain;
        DataModuleMain = nullptr;
    }

    // The median of `n` reads of the three views with the given article
    // choice (no time filter, first sort), each way.
    Result lesen(ArtikelWahl wahl, int n) {
        m_form->RadioGrpWarenbewSicht->setItemIndex(int(Zeitfilter::Aus));
        m_form->CmbBoxWarenbewSortierung->setCurrentIndex(0);
        m_form->RadioGrpWarenbewWelcheArtikel->setItemIndex(int(wahl));
        const WarbewStatements statements = WarbewStatementsBilden();
        QVector<double> engine, raw;
        for (int k = 0; k < n; ++k) {
            engine << ms([&] { m_form->RadioGrpWarenbewWelcheArtikelClick(); });
            raw << ms([&] {
                for (Journal j : AlleJournale) rawLesen(statements, j, wahl);
            });
        }
        return {median(engine), median(raw)};
    }

private:
    // The first portion of the journal's ordered statement, read whole.
    void rawLesen(const WarbewStatements& statements, Journal j, ArtikelWahl wahl) {
        const std::optional<TWarbewLesen> l = WarbewLesen(statements, j, wahl, Zeitfilter::Aus, {}, 0);
        if (!l) fail(QStringLiteral("no statement"));
        QSqlQuery q(m_raw);
        q.setForwardOnly(true);
        QString sql = l->sql;
        if (l->artikelAusListe) sql.replace(QStringLiteral(":Artikelnummer"), QStringLiteral("?"));
        if (!q.prepare(sql)) fail(q.lastError().text());
        if (l->artikelAusListe) q.addBindValue(m_artikel);
        if (!q.exec()) fail(q.lastError().text());
        const int spalten = q.record().count();
        for (int zeile = 0; zeile < 250 && q.next(); ++zeile)
            for (int s = 0; s < spalten; ++s) q.value(s);
    }

    QTemporaryDir m_dir;
    QSqlDatabase m_raw;
    QString m_artikel;
    std::unique_ptr<TWarenbewegungenFormular> m_form;
};

void print(const QString& name, const Result& r) {
    std::printf("%s engine_ms=%.4f raw_ms=%.4f ratio=%.2f\n", qPrintable(name), r.engine, r.raw,
                r.raw > 0 ? r.engine / r.raw : 0.0);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("TZ")) qputenv("TZ", ":/etc/localtime"); // as the program does
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    Dlg::ScriptedDialogs dialogs; // no box may wait for a person
    const int movements = argc > 1 ? std::atoi(argv[1]) : 1000000;
    const int repeats = argc > 2 ? std::atoi(argv[2]) : 20;

    Result klein, gross;
    {
        Bench small(1000, movements);
        klein = small.lesen(ArtikelWahl::Aktueller, repeats);
    }
    print(QStringLiteral("journal_article_1000"), klein);
    {
        Bench large(100000, movements);
        gross = large.lesen(ArtikelWahl::Aktueller, repeats);
        print(QStringLiteral("journal_article_100000"), gross);
        print(QStringLiteral("journal_all"), large.lesen(ArtikelWahl::Alle, repeats));
    }
    std::printf("journal_article_growth=%.2f\n", klein.engine > 0 ? gross.engine / klein.engine : 0.0);
    return 0;
}
