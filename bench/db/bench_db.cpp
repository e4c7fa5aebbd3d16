// Benchmark of the dataset layer against plain Qt SQL doing the same work,
// on a generated stock database. One line per case:
//   <case> layer_ms=<x> raw_ms=<y> ratio=<x/y>
// and, for the cases that must not grow with the database, the same case on
// a small database: <case>_small ... and <case>_growth=<large/small>.
//
//   bench_db [articles] [movements]     (defaults 100000 and 1000000)

#include "BenchDaten.h"
#include "datamodule/DataModuleMain.h"
#include "dbadmin/FirebirdAdmin.h"
#include "dialogs/Dialogs.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>

namespace {

using BenchDaten::artikel;
using BenchDaten::fail;
using BenchDaten::fill;

// Wall time, so waiting for the database counts as well; 1,250,000 ns gives 1.25.
double ms(const std::function<void()>& work) {
    QElapsedTimer t;
    t.start();
    work();
    return t.nsecsElapsed() / 1e6;
}

// Both times are in milliseconds: for the whole read in openToLast(), per single operation in the
// other cases.
struct Result {
    double layer = 0, raw = 0;
};

// Sets the global DataModuleMain and the working directory of the process, so two objects must not
// live at the same time. The cases share one data module and one sample of articles.
class Bench {
public:
    // The database is filled and closed before the data module starts on it. The sample holds 1000
    // numbers drawn with repetition from a randomly seeded generator, so an article may occur
    // twice and the choice differs between runs.
    Bench(int articles, int movements) : m_articles(articles) {
        fill(BenchDaten::installieren(m_dir), articles, movements);
        QDir::setCurrent(m_dir.path());
        DataModuleMain = new TDataModuleMain;
        if (!DataModuleMain->DataModuleCreate()) fail(QStringLiteral("start failed"));
        m_raw = DataModuleMain->ZConMain->database_();
        for (int i = 0; i < 1000; ++i) m_sample << artikel(QRandomGenerator::global()->bounded(articles));
    }
    // The raw handle is released before the module that owns the connection. The members go after
    // this body, so the temporary folder is removed only once the module is gone.
    ~Bench() {
        m_raw = QSqlDatabase();
        delete DataModuleMain;
        DataModuleMain = nullptr;
    }

    Result openToLast() {
        Result r;
        Db::Query* q = DataModuleMain->ZQueryMain;
        // Closing first forces a fresh query, and last() makes the layer read to the end, which
        // the raw loop below matches by copying every cell.
        r.layer = ms([&] {
            q->close();
            q->open();
            q->last();
        });
        r.raw = ms([&] {
            QSqlQuery s(m_raw);
            s.setForwardOnly(true);
            s.exec(q->sql());
            const int n = s.record().count();
            QVector<QVector<QVariant>> rows;
            while (s.next()) {
                QVector<QVariant> v(n);
                for (int i = 0; i < n; ++i) v[i] = s.value(i);
                rows.push_back(std::move(v));
            }
        });
        return r;
    }

    // Per locate, after every row has been read once.
    Result locate() {
        Result r;
        Db::Query* q = DataModuleMain->ZQueryMain;
        q->last();
        // One untimed call first, so whatever the first search has to set up stays out of the
        // average.
        q->locate(QStringLiteral("ARTIKELNUMMER"), m_sample[0]);
        const int col = q->fieldByName(QStringLiteral("ARTIKELNUMMER")).column();
        // The detail lists would follow every move: that is the detail case.
        q->disableControls();
        // The total is divided by the sample size: 50 ms for 1000 calls gives 0.05 per call.
        r.layer = ms([&] {
                      for (const QString& a : m_sample)
                          if (!q->locate(QStringLiteral("ARTIKELNUMMER"), a)) fail(QStringLiteral("locate missed ") + a);
                  }) /
                  m_sample.size();
        q->enableControls();
        // Plain Qt: the rows read into memory and a hash from number to row.
        QVector<QString> numbers;
        for (int p = 0; p < q->bufferedCount(); ++p) numbers << q->valueAt(p, col).toString();
        QHash<QString, int> index;
        // Inserting replaces an existing key, so going backwards leaves the lowest row for a
        // repeated number: with rows 3 and 8, 8 goes in first and 3 overwrites it.
        for (int p = numbers.size() - 1; p >= 0; --p) index.insert(numbers[p], p);
        // The volatile sum keeps the compiler from dropping lookups whose result nobody uses.
        volatile int found = 0;
        r.raw = ms([&] {
                    for (const QString& a : m_sample) found = found + index.value(a, -1);
                }) /
                m_sample.size();
        return r;
    }

    // Per post of one changed price: the layer's own work on a plain query
    // over the article list, or with the article rules of the data module.
    Result post(bool withRules) {
        Result r;
        Db::Query plain;
        Db::Query* q = DataModuleMain->ZQueryMain;
        // Without rules a separate query with the same SQL takes the place of the module's list,
        // so handlers attached to that list do not run. It is read to the end before timing
        // starts.
        if (!withRules) {
            plain.setConnection(DataModuleMain->ZConMain);
            plain.setSql(q->sql());
            plain.open();
            plain.last();
            q = &plain;
        }
        const int n = 200;
        // Both sides update the same articles: read their pages once first,
        // so neither side pays for the other's cold cache.
        for (int i = 0; i < n; ++i) {
            QSqlQuery u(m_raw);
            u.prepare(QStringLiteral("UPDATE Stammdaten SET VK_EURO = VK_EURO WHERE ARTIKELNUMMER = ?"));
            u.addBindValue(m_sample[i]);
            u.exec();
        }
        // As in locate(), the detail lists must not follow the moves, or their queries would be
        // counted as part of the post.
        q->disableControls();
        r.layer = ms([&] {
                      for (int i = 0; i < n; ++i) {
                          q->locate(QStringLiteral("ARTIKELNUMMER"), m_sample[i]);
                          q->edit();
                          // The first run on a database leaves prices of at most 203.5. The extra
                          // 1000 puts the run with rules at 1003.5 to 1202.5, so each of its posts
                          // really changes the price, even for an article drawn twice.
                          q->fieldByName(QStringLiteral("VK_EURO")).setValue(3.5 + i + (withRules ? 1000 : 0));
                          q->post();
                      }
                  }) /
                  n;
        q->enableControls();
        r.raw = ms([&] {
                    for (int i = 0; i < n; ++i) {
                        // The statement is prepared anew for each row, so the raw time per post
                        // includes the preparation.
                        QSqlQuery u(m_raw);
                        u.prepare(QStringLiteral("UPDATE Stammdaten SET VK_EURO = ? WHERE ARTIKELNUMMER = ?"));
                        u.addBindValue(4.5 + i);
                        u.addBindValue(m_sample[i]);
                        if (!u.exec()) fail(u.lastError().text());
                    }
                }) /
                n;
        return r;
    }

    // Per scroll of the article list with its detail lists following.
    Result details() {
        Result r;
        // The receipts list has to be open to follow the article; its counterpart is the last of
        // the raw statements below.
        DataModuleMain->ZQueryWareneingaenge->open();
        Db::Query* q = DataModuleMain->ZQueryMain;
        const int n = 1000;
        r.layer = ms([&] {
                      // The controls stay enabled here, unlike in locate() and post(), since the
                      // following of the detail lists is what gets timed.
                      for (int i = 0; i < n; ++i) q->locate(QStringLiteral("ARTIKELNUMMER"), m_sample[i]);
                  }) /
                  n;
        const QStringList sqls = {
            QStringLiteral("SELECT * FROM LAGERORTE WHERE ARTIKELNUMMER = ? ORDER BY LAGER DESC, LAGERORT DESC"),
            QStringLiteral("SELECT * FROM Lieferanten JOIN ZugLiefer ON ZugLiefer.Lieferantennummer = "
                           "Lieferanten.Lieferantennummer and ZugLiefer.Name1 = Lieferanten.Name1 WHERE "
                           "ZugLiefer.ARTIKELNUMMER = ? ORDER BY Preis"),
            QStringLiteral("SELECT * FROM Quikbuch WHERE ARTIKELNUMMER = ? ORDER BY Artikelnummer"),
            QStringLiteral("SELECT * FROM Bilder WHERE ARTIKELNUMMER = ? ORDER BY Sortierung"),
            QStringLiteral("SELECT * FROM Dokumente WHERE ARTIKELNUMMER = ? ORDER BY Sortierung"),
            QStringLiteral("SELECT * FROM Eingang WHERE Artikelnummer = ? ORDER BY Lieferdatum Descending, Uhrzeit Descending"),
        };
        // One scroll costs the raw side six prepared queries, so 1000 scrolls run 6000 of them.
        r.raw = ms([&] {
                    for (int i = 0; i < n; ++i) {
                        for (const QString& sql : sqls) {
                            QSqlQuery s(m_raw);
                            s.setForwardOnly(true);
                            s.prepare(sql);
                            s.addBindValue(m_sample[i]);
                            s.exec();
                            const int cols = s.record().count();
                            int rows = 0;
                            // Stops after 50 rows per list. With the default sizes an article has
                            // 10 receipts, and 10 in the small database too, so the limit is not
                            // reached there.
                            while (s.next() && rows < 50) {
                                for (int c = 0; c < cols; ++c) (void)s.value(c);
                                ++rows;
                            }
                        }
                    }
                }) /
                n;
        return r;
    }

private:
    int m_articles;
    QTemporaryDir m_dir;
    QSqlDatabase m_raw;
    // The article numbers used by both sides of a case, so layer and raw time refer to the same
    // rows.
    QStringList m_sample;
};

// A raw time of zero prints a ratio of 0.00 instead of dividing by it.
void print(const char* name, const Result& r) {
    std::printf("%s layer_ms=%.4f raw_ms=%.4f ratio=%.2f\n", name, r.layer, r.raw, r.raw > 0 ? r.layer / r.raw : 0.0);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char* argv[]) {
    // The platform plugin is chosen while QApplication is constructed, so the variable must be set
    // before that.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("TZ")) qputenv("TZ", ":/etc/localtime"); // as the program does
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    Dlg::ScriptedDialogs dialogs; // no box may wait for a person
    const int articles = argc > 1 ? std::atoi(argv[1]) : 100000;
    const int movements = argc > 2 ? std::atoi(argv[2]) : 1000000;

    // Declared outside the block so that the results outlive the small database.
    Result smallLocate, smallPost, smallDetails;
    {
        // The block destroys this object before the large one is built, because both set the same
        // global data module.
        Bench small(1000, 10000);
        smallLocate = small.locate();
        smallPost = small.post(false);
        smallDetails = small.details();
    }
    Bench large(articles, movements);
    // The open comes first; the later cases work on the list it has read.
    print("open_main_to_last", large.openToLast());
    const Result loc = large.locate();
    const Result pst = large.post(false);
    const Result pstRules = large.post(true);
    const Result det = large.details();
    print("locate", loc);
    print("post", pst);
    print("post_with_article_rules", pstRules);
    print("detail_follow", det);
    print("locate_small", smallLocate);
    print("post_small", smallPost);
    print("detail_follow_small", smallDetails);
    // Compares the layer times alone: 0.02 ms against 0.01 ms gives 2.00. A value near 1 means the
    // cost does not depend on the size, though the large default holds 100 times as many articles.
    std::printf("growth locate=%.2f post=%.2f detail_follow=%.2f\n", loc.layer / smallLocate.layer,
                pst.layer / smallPost.layer, det.layer / smallDetails.layer);
    return 0;
}
