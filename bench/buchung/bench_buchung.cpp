// Benchmark of one goods receipt, goods issue and stock transfer through
// their flows (Wareneingang_Durchfuehren, Warenausgang_Durchfuehren,
// Warenumbuchung_Durchfuehren: locked reads, relative writes, the number, the
// journal row, commit and the views re-read) against the minimal plain SQL of
// the same booking (the updates, the journal insert, commit, re-read of the
// changed rows), on a generated stock database with 1,000 and with 100,000
// articles. One line per case and size and the growth from the small to the
// large database:
//   receipt_<articles> engine_ms=<x> raw_ms=<y> ratio=<x/y>
//   receipt_growth=<engine large / engine small>
//   issue_<articles> ...      issue_growth=...
//   transfer_<articles> ...   transfer_growth=...
// and, on the large database, the receipt of a finished part with 50
// components (the questions' unlocked check, the locked check again, the
// component issues) against the plain SQL of the same writes:
//   receipt_bom50 engine_ms=<x> raw_ms=<y> ratio=<x/y>
// and the preparation of the receipt page (PageCtrlMainChange: clearing,
// proposals, preset, the page's journal opened) on the same databases:
//   page_receipt_enter_<articles> ms=<x>
//   page_receipt_enter_growth=<large / small>
//
//   bench_buchung [movements] [bookings]     (defaults 1000000 and 200)

#include "BenchDaten.h"
#include "bookings/BuchungsSeitenSteuerung.h"
#include "bookings/issue/WarenausgangBuchung.h"
#include "bookings/receipt/WareneingangBuchung.h"
#include "bookings/transfer/WarenumbuchungBuchung.h"
#include "datamodule/DataModuleMain.h"
#include "dbadmin/Installation.h"
#include "dialogs/Dialogs.h"
#include "routines/Einstellungswerte.h"
#include "widgets/DBControls.h"
#include "widgets/DBGrid.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableWidget>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

using BenchDaten::artikel;
using BenchDaten::fail;

// Times a single run of the callback by wall clock and converts nanoseconds to milliseconds, so
// 1,500,000 ns becomes 1.5. The callback hands nothing back, so the callers check the booking's
// result inside it.
double ms(const std::function<void()>& work) {
    QElapsedTimer t;
    t.start();
    work();
    return t.nsecsElapsed() / 1e6;
}

// Sorts its own copy, so the caller's list keeps its order. With an even count the upper of the
// two middle values is taken: of 200 times it is index 100, the 101st smallest. An empty list
// gives 0, which the later divisions check for.
double median(QVector<double> werte) {
    std::sort(werte.begin(), werte.end());
    return werte.isEmpty() ? 0 : werte[werte.size() / 2];
}

// Median milliseconds of the same booking through the flow (engine) and through plain SQL (raw).
struct Result {
    double engine = 0, raw = 0;
};

// One generated database with the program's data module running on it. The module sits in the
// global DataModuleMain, so two of these must not exist at the same time. The booking cases use
// the same article and locations, so every booking changes the stock and journals that the next
// case meets.
class Bench {
public:
    // The order matters: the installation is created and filled before the data module opens a
    // connection, and the working directory is already the installation folder when
    // DataModuleCreate runs, which is given no path. The raw handle can be taken only after that
    // start.
    Bench(int articles, int movements) {
        if (!m_dir.isValid()) fail(QStringLiteral("no temporary folder"));
        DbAdmin::InstallationSources src{QStringLiteral(TERVANI_SOURCE_DIR "/schema"), QString()};
        QString error;
        if (!DbAdmin::createLocalInstallation(m_dir.path(), src, &error)) fail(error);
        BenchDaten::fill(m_dir.path() + QStringLiteral("/Datenbk/ZURAVUZA.GDB"), articles, movements);
        QDir::setCurrent(m_dir.path());
        DataModuleMain = new TDataModuleMain;
        if (!DataModuleMain->DataModuleCreate()) fail(QStringLiteral("start failed"));
        // The raw SQL runs on the data module's own connection, so both ways are measured under
        // the same connection settings.
        m_raw = DataModuleMain->ZConMain->database_();
        // Picks an index from 0 to articles - 1, a different one from run to run.
        m_artikel = artikel(QRandomGenerator::global()->bounded(articles));
        Db::Query* liste = DataModuleMain->ZQueryMain;
        if (!liste->locate(QStringLiteral("ARTIKELNUMMER"), m_artikel)) fail(QStringLiteral("article not found"));
        // Derives the location names from the number behind the first character of the article
        // number: 12345 gives R345-0 and R345-1. They have to match the generated location rows,
        // because an UPDATE that hits no row is not an error and exec would not report it.
        const int i = m_artikel.mid(1).toInt();
        m_lagerort = QStringLiteral("R%1-0").arg(i % 1000);
        m_lagerort2 = QStringLiteral("R%1-1").arg(i % 1000);
        // The pages' views of the article are open, as on the booking pages.
        for (Db::Query* q : {DataModuleMain->ZQueryWareneingaenge, DataModuleMain->ZQueryWarenausgaenge,
                             DataModuleMain->ZQueryWarenumbuchungen})
            if (!q->active()) q->open();
    }
    // Drops the raw handle before the data module goes. Members are destroyed only after this
    // body, so without the assignment the copy would still refer to the connection while its owner
    // is being deleted.
    ~Bench() {
        m_raw = QSqlDatabase();
        delete DataModuleMain;
        DataModuleMain = nullptr;
    }

    // A bill of `komponenten` components (the articles after the received
    // one), each taken from its first location, which holds plenty.
    void stuecklisteAnlegen(int articles, int komponenten) {
        const int i = m_artikel.mid(1).toInt();
        QSqlQuery q(m_raw);
        for (int k = 1; k <= komponenten; ++k) {
            // Wraps around at the end of the articles: with 100,000 articles and i = 99,990, k =
            // 10 gives article 0. There must be more articles than components, otherwise the
            // finished part would become its own component.
            const int j = (i + k) % articles;
            const QString kompOrt = QStringLiteral("R%1-0").arg(j % 1000);
            // Remembered for rawKomponenten, which issues from this list.
            m_komponenten.append({artikel(j), kompOrt});
            exec(q, QStringLiteral("INSERT INTO Stckliste (FERTIGTEIL_ARTNUMMER, KOMP_ARTNUMMER, KOMP_LAGER, "
                                   "KOMP_LAGERORT, KOMP_MENGE) VALUES (?, ?, 1, ?, 1)"),
                 {m_artikel, artikel(j), kompOrt});
            // Each pass of receiptBom takes 1 twice, once by the flow and once by the raw SQL. The
            // 50 passes of a default run therefore use 100 of the 1,000,000.
            exec(q, QStringLiteral("UPDATE Lagerorte SET LAGERORTBESTAND = 1000000 WHERE ARTIKELNUMMER = ? AND LAGER = 1 "
                                   "AND LAGERORT = ?"),
                 {artikel(j), kompOrt});
            // The location is inserted only if the count is 0, so an existing row is not doubled.
            // The result must be stepped to its row with next() before the value can be read.
            exec(q, QStringLiteral("SELECT COUNT(*) FROM Lager WHERE LAGER = 1 AND LAGERORT = ?"), {kompOrt});
            if (q.next() && q.value(0).toInt() == 0)
                exec(q, QStringLiteral("INSERT INTO Lager (LAGER, LAGERORT) VALUES (1, ?)"), {kompOrt});
        }
    }

    // The median of `n` receipts of 1 of the finished part each way; the
    // booking question 1351 answered Yes.
    Result receiptBom(int n, Dlg::ScriptedDialogs& dialogs) {
        // Needs stuecklisteAnlegen to have run, otherwise there is no bill to issue from. Flow and
        // raw SQL take turns within a pass, so both meet journals of nearly the same size.
        QVector<double> engine, raw;
        for (int k = 0; k < n; ++k) {
            TWareneingangDaten d = eingang();
            // One answer is queued for each receipt, before the timed part starts.
            dialogs.answer(Dlg::Yes);
            engine << ms([&] {
                if (!Wareneingang_Durchfuehren(d)) fail(QStringLiteral("receipt with components failed"));
            });
            raw << ms([&] { rawReceipt(true); });
        }
        return {median(engine), median(raw)};
    }

    // The median of `n` receipts of 1 each way.
    Result receipt(int n) {
        // Every pass books twice, once each way, so 200 passes add 400 to the stock. The input is
        // built outside the timed part, which keeps the cost of the proposals out of the engine
        // time.
        QVector<double> engine, raw;
        for (int k = 0; k < n; ++k) {
            TWareneingangDaten d = eingang();
            engine << ms([&] {
                if (!Wareneingang_Durchfuehren(d)) fail(QStringLiteral("receipt failed"));
            });
            raw << ms([&] { rawReceipt(); });
        }
        return {median(engine), median(raw)};
    }

    // Issues of 1 from the location; the stock may go below 0 (agreed).
    Result issue(int n) {
        QVector<double> engine, raw;
        for (int k = 0; k < n; ++k) {
            // The proposals are fetched anew for each issue and outside the timing; the proposed
            // number is then used as the booking's number.
            TWarenausgangDaten d = Warenausgang_Vorgaben();
            d.artikelnummer = m_artikel;
            d.menge = QStringLiteral("1");
            d.datum = QDate::currentDate();
            d.lager = QStringLiteral("1");
            d.lagerort = m_lagerort;
            d.sachbearbeiter = QStringLiteral("Bench");
            d.nummer = d.vorgeschlageneNummer;
            d.gesamtUnterNull = d.lagerortUnterNull = true;
            // Filled by the flow through a reference. Only the return value decides here whether
            // the issue succeeded.
            bool zuKlein = false;
            engine << ms([&] {
                if (!Warenausgang_Durchfuehren(d, zuKlein)) fail(QStringLiteral("issue failed"));
            });
            raw << ms([&] { rawIssue(); });
        }
        return {median(engine), median(raw)};
    }

    // Transfers of 1 between the article's two locations, back and forth.
    Result transfer(int n) {
        QVector<double> engine, raw;
        for (int k = 0; k < n; ++k) {
            // Even passes go from store 1 to store 2, odd ones back. The raw transfer of a pass
            // takes the same direction, so pass 0 moves 2 pieces over and pass 1 brings 2 back;
            // after an even number of passes both locations stand where they began.
            const bool hin = k % 2 == 0;
            TWarenumbuchungDaten d = Warenumbuchung_Vorgaben();
            d.artikelnummer = m_artikel;
            d.menge = QStringLiteral("1");
            d.datum = QDate::currentDate();
            d.ausgangslager = hin ? QStringLiteral("1") : QStringLiteral("2");
            d.ausgangslagerort = hin ? m_lagerort : m_lagerort2;
            d.eingangslager = hin ? QStringLiteral("2") : QStringLiteral("1");
            d.eingangslagerort = hin ? m_lagerort2 : m_lagerort;
            d.sachbearbeiter = QStringLiteral("Bench");
            d.nummer = d.vorgeschlageneNummer;
            engine << ms([&] {
                if (!Warenumbuchung_Durchfuehren(d)) fail(QStringLiteral("transfer failed"));
            });
            raw << ms([&] { rawTransfer(hin); });
        }
        return {median(engine), median(raw)};
    }

    // The median of `n` entries into the receipt page from the master-data
    // page, on a page built with the controls the preparation drives.
    double seiteBetreten(int n) {
        // The window lives on the stack and owns the tab widget, which takes over the pages when
        // they are added. The controller is declared later and so is destroyed first, while its
        // controls still exist.
        QWidget fenster;
        TBuchungsSeiten s;
        s.fenster = &fenster;
        s.PageCtrlMain = new QTabWidget(&fenster);
        s.TabSheetStammdaten = new QWidget;
        s.TabSheetWareneingang = new QWidget;
        s.TabSheetWarenausgang = new QWidget;
        s.TabSheetWarenumbuchung = new QWidget;
        // Adding the first tab already makes it current and signals a change. The controller is
        // created only afterwards, so it does not react to the building of the page.
        for (QWidget* seite : {s.TabSheetStammdaten, s.TabSheetWareneingang, s.TabSheetWarenausgang,
                               s.TabSheetWarenumbuchung})
            s.PageCtrlMain->addTab(seite, QString());
        s.EditWareneingangMenge = new QLineEdit(s.TabSheetWareneingang);
        s.CmbBoxWareneingangLagerort = new QComboBox(s.TabSheetWareneingang);
        s.DBGridWareneingaenge = new Widgets::TDBGrid(s.TabSheetWareneingang);
        s.DBGridWarenausgaenge = new Widgets::TDBGrid(s.TabSheetWarenausgang);
        s.DBGridWarenumbuchungen = new Widgets::TDBGrid(s.TabSheetWarenumbuchung);
        s.DBGridWareneingaenge->setDataSource(DataModuleMain->DataSrcWareneingaenge);
        TBuchungsSeitenSteuerung steuerung(s);
        QVector<double> zeiten;
        for (int k = 0; k < n; ++k) {
            // The way back is not timed. It is needed because the tab widget signals only a real
            // change: without it, every entry after the first would do nothing and pull the median
            // towards zero.
            s.PageCtrlMain->setCurrentWidget(s.TabSheetStammdaten);
            zeiten << ms([&] { s.PageCtrlMain->setCurrentWidget(s.TabSheetWareneingang); });
            if (!DataModuleMain->ZQueryWareneingaenge->active()) fail(QStringLiteral("journal not open"));
        }
        return median(zeiten);
    }

private:
    // Builds the input of one receipt of 1 into the article's location in store 1, the same
    // booking that rawReceipt writes. It is called for each receipt, so each one works with a
    // freshly proposed number.
    TWareneingangDaten eingang() const {
        TWareneingangDaten d = Wareneingang_Vorgaben();
        d.artikelnummer = m_artikel;
        d.menge = QStringLiteral("1");
        d.datum = QDate::currentDate();
        d.lager = QStringLiteral("1");
        d.lagerort = m_lagerort;
        d.sachbearbeiter = QStringLiteral("Bench");
        d.nummer = d.vorgeschlageneNummer;
        return d;
    }

    // Binds the values by position, so their order and count must follow the question marks in the
    // statement. A failing statement ends in fail with the driver's message; a statement that
    // changes no row passes.
    void exec(QSqlQuery& q, const QString& sql, const QVariantList& werte) {
        q.prepare(sql);
        for (const QVariant& w : werte) q.addBindValue(w);
        if (!q.exec()) fail(q.lastError().text());
    }
    // Fetches every field of every remaining row, so the raw time includes the transfer of the
    // data and not just the execution. It expects an executed SELECT and leaves the query behind
    // its last row.
    void readAll(QSqlQuery& q) {
        const int n = q.record().count();
        while (q.next())
            for (int i = 0; i < n; ++i) (void)q.value(i);
    }

    // Date and time are taken once and used both for the journal row and for finding it again
    // after the commit. The time has whole seconds, so raw receipts booked within the same second
    // are read back together.
    void rawReceipt(bool mitKomponenten = false) {
        const QDate heute = QDate::currentDate();
        const QString uhrzeit = QTime::currentTime().toString(QStringLiteral("HH:mm:ss"));
        // Holds the updates and the journal row together in one commit, as one booking.
        m_raw.transaction();
        {
            // The block ends the writing query before the commit, so no statement is still open on
            // the transaction.
            QSqlQuery q(m_raw);
            // The component issues share the receipt's transaction, date and time.
            if (mitKomponenten) rawKomponenten(q, heute, uhrzeit);
            exec(q, QStringLiteral("UPDATE Stammdaten SET LAGERBESTAND = LAGERBESTAND + ? WHERE ARTIKELNUMMER = ?"),
                 {1.0, m_artikel});
            exec(q, QStringLiteral("UPDATE Lagerorte SET LAGERORTBESTAND = LAGERORTBESTAND + ? WHERE ARTIKELNUMMER = ? "
                                   "AND LAGER = ? AND LAGERORT = ?"),
                 {1.0, m_artikel, 1, m_lagerort});
            exec(q, QStringLiteral("INSERT INTO Eingang (ARTIKELNUMMER, LIEFERDATUM, UHRZEIT, LIEFERMENGE, LAGER, "
                                   "LAGERORT) VALUES (?, ?, ?, ?, ?, ?)"),
                 {m_artikel, heute.startOfDay(), uhrzeit, 1.0, 1, m_lagerort});
        }
        m_raw.commit();
        QSqlQuery r(m_raw);
        // Rows are read once from front to back, so the driver need not keep them for going back.
        r.setForwardOnly(true);
        exec(r, QStringLiteral("SELECT * FROM Stammdaten WHERE ARTIKELNUMMER = ?"), {m_artikel});
        readAll(r);
        exec(r, QStringLiteral("SELECT * FROM Lagerorte WHERE ARTIKELNUMMER = ? AND LAGER = ? AND LAGERORT = ?"),
             {m_artikel, 1, m_lagerort});
        readAll(r);
        exec(r, QStringLiteral("SELECT * FROM Eingang WHERE ARTIKELNUMMER = ? AND LIEFERDATUM = ? AND UHRZEIT = ?"),
             {m_artikel, heute.startOfDay(), uhrzeit});
        readAll(r);
    }

    // The components of the bill read, and each issued with the two relative
    // updates and its journal row.
    void rawKomponenten(QSqlQuery& q, const QDate& heute, const QString& uhrzeit) {
        // Has to be set before the statement is executed to take effect.
        q.setForwardOnly(true);
        exec(q, QStringLiteral("SELECT KOMP_ARTNUMMER, KOMP_LAGER, KOMP_LAGERORT, KOMP_MENGE FROM Stckliste WHERE "
                               "FERTIGTEIL_ARTNUMMER = ? ORDER BY KOMP_ARTNUMMER"),
             {m_artikel});
        // The bill is read to its end before the same query object is reused for the updates,
        // which discards its result.
        readAll(q);
        // The amounts are fixed at 1.0: one finished part times the bill's quantity of 1. as_const
        // keeps the loop from detaching the shared Qt list.
        for (const auto& [komp, ort] : std::as_const(m_komponenten)) {
            exec(q, QStringLiteral("UPDATE Stammdaten SET LAGERBESTAND = LAGERBESTAND - ? WHERE ARTIKELNUMMER = ?"),
                 {1.0, komp});
            exec(q, QStringLiteral("UPDATE Lagerorte SET LAGERORTBESTAND = LAGERORTBESTAND - ? WHERE ARTIKELNUMMER = ? "
                                   "AND LAGER = ? AND LAGERORT = ?"),
                 {1.0, komp, 1, ort});
            exec(q, QStringLiteral("INSERT INTO Ausgang (ARTIKELNUMMER, LIEFERDATUM, UHRZEIT, LIEFERMENGE, LAGER, "
                                   "LAGERORT) VALUES (?, ?, ?, ?, ?, ?)"),
                 {komp, heute.startOfDay(), uhrzeit, 1.0, 1, ort});
        }
    }

    // Article number and location of each component, all in store 1; empty until
    // stuecklisteAnlegen has run.
    QList<std::pair<QString, QString>> m_komponenten;

    // Raw counterpart of one issue. It subtracts without looking at the stock first, so the
    // quantity may fall below 0 here too.
    void rawIssue() {
        const QDate heute = QDate::currentDate();
        const QString uhrzeit = QTime::currentTime().toString(QStringLiteral("HH:mm:ss"));
        m_raw.transaction();
        {
            QSqlQuery q(m_raw);
            exec(q, QStringLiteral("UPDATE Stammdaten SET LAGERBESTAND = LAGERBESTAND - ? WHERE ARTIKELNUMMER = ?"),
                 {1.0, m_artikel});
            exec(q, QStringLiteral("UPDATE Lagerorte SET LAGERORTBESTAND = LAGERORTBESTAND - ? WHERE ARTIKELNUMMER = ? "
                                   "AND LAGER = ? AND LAGERORT = ?"),
                 {1.0, m_artikel, 1, m_lagerort});
            exec(q, QStringLiteral("INSERT INTO Ausgang (ARTIKELNUMMER, LIEFERDATUM, UHRZEIT, LIEFERMENGE, LAGER, "
                                   "LAGERORT) VALUES (?, ?, ?, ?, ?, ?)"),
                 {m_artikel, heute.startOfDay(), uhrzeit, 1.0, 1, m_lagerort});
        }
        m_raw.commit();
        QSqlQuery r(m_raw);
        r.setForwardOnly(true);
        exec(r, QStringLiteral("SELECT * FROM Stammdaten WHERE ARTIKELNUMMER = ?"), {m_artikel});
        readAll(r);
        exec(r, QStringLiteral("SELECT * FROM Lagerorte WHERE ARTIKELNUMMER = ? AND LAGER = ? AND LAGERORT = ?"),
             {m_artikel, 1, m_lagerort});
        readAll(r);
        exec(r, QStringLiteral("SELECT * FROM Ausgang WHERE ARTIKELNUMMER = ? AND LIEFERDATUM = ? AND UHRZEIT = ?"),
             {m_artikel, heute.startOfDay(), uhrzeit});
        readAll(r);
    }

    // The article's total in Stammdaten is not updated, since a transfer only moves stock between
    // locations; the row is still re-read after the commit.
    void rawTransfer(bool hin) {
        const QDate heute = QDate::currentDate();
        const QString uhrzeit = QTime::currentTime().toString(QStringLiteral("HH:mm:ss"));
        const int vonLager = hin ? 1 : 2, nachLager = hin ? 2 : 1;
        const QString von = hin ? m_lagerort : m_lagerort2, nach = hin ? m_lagerort2 : m_lagerort;
        m_raw.transaction();
        {
            QSqlQuery q(m_raw);
            // One text serves both sides: +1.0 goes to the target and -1.0 to the source, so the
            // sum over the locations stays the same.
            const QString ort = QStringLiteral("UPDATE Lagerorte SET LAGERORTBESTAND = LAGERORTBESTAND + ? WHERE "
                                               "ARTIKELNUMMER = ? AND LAGER = ? AND LAGERORT = ?");
            exec(q, ort, {1.0, m_artikel, nachLager, nach});
            exec(q, ort, {-1.0, m_artikel, vonLager, von});
            exec(q, QStringLiteral("INSERT INTO Umbuch (ARTIKELNUMMER, UMBUCHDATUM, UHRZEIT, MENGE, AUSGANGSLAGER, "
                                   "AUSGANGSLAGERORT, EINGANGSLAGER, EINGANGSLAGERORT) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                 {m_artikel, heute.startOfDay(), uhrzeit, 1.0, vonLager, von, nachLager, nach});
        }
        m_raw.commit();
        QSqlQuery r(m_raw);
        r.setForwardOnly(true);
        exec(r, QStringLiteral("SELECT * FROM Stammdaten WHERE ARTIKELNUMMER = ?"), {m_artikel});
        readAll(r);
        // Without a filter on the location, a single statement brings back both changed rows along
        // with any other location of the article.
        exec(r, QStringLiteral("SELECT * FROM Lagerorte WHERE ARTIKELNUMMER = ?"), {m_artikel});
        readAll(r);
        exec(r, QStringLiteral("SELECT * FROM Umbuch WHERE ARTIKELNUMMER = ? AND UMBUCHDATUM = ? AND UHRZEIT = ?"),
             {m_artikel, heute.startOfDay(), uhrzeit});
        readAll(r);
    }

    // Declared first and therefore destroyed last: the folder is removed only after the destructor
    // body has deleted the data module.
    QTemporaryDir m_dir;
    QSqlDatabase m_raw;
    // m_lagerort belongs to store 1 and m_lagerort2 to store 2; bookings must keep these pairs
    // together.
    QString m_artikel, m_lagerort, m_lagerort2;
};

void print(const QString& name, const Result& r) {
    std::printf("%s engine_ms=%.4f raw_ms=%.4f ratio=%.2f\n", qPrintable(name), r.engine, r.raw,
                r.raw > 0 ? r.engine / r.raw : 0.0);
    std::fflush(stdout);
}

// What main needs for the growth lines. The receipt with components is missing because it runs on
// one size only and has no growth.
struct Results {
    Result receipt, issue, transfer;
    double seite = 0;
};

QString fallName(const char* fall, int articles) { return QStringLiteral("%1_%2").arg(QLatin1String(fall)).arg(articles); }

// All cases on one generated database; the bill of materials only on the large one.
Results alle(int articles, int movements, int n, Dlg::ScriptedDialogs& dialogs, bool mitStueckliste) {
    // Local on purpose: it is torn down on return, before the next call builds its own database
    // and sets DataModuleMain again.
    Bench b(articles, movements);
    Results r;
    r.receipt = b.receipt(n);
    print(fallName("receipt", articles), r.receipt);
    r.issue = b.issue(n);
    print(fallName("issue", articles), r.issue);
    r.transfer = b.transfer(n);
    print(fallName("transfer", articles), r.transfer);
    // Must come after the plain cases, because from here on the article has a bill and its
    // receipts also issue components. A quarter of the passes is run, but at least one: 200 gives
    // 50, and 3 gives 1 instead of 0.
    if (mitStueckliste) {
        b.stuecklisteAnlegen(articles, 50);
        print(QStringLiteral("receipt_bom50"), b.receiptBom(std::max(n / 4, 1), dialogs));
    }
    // Always 50 entries, independent of the number of bookings.
    r.seite = b.seiteBetreten(50);
    return r;
}

// Compares the engine times only: 2 ms small and 3 ms large print 1.50, and a value near 1 means
// the number of articles hardly matters. A small time of 0 prints 0.00.
void wachstum(const char* fall, const Result& klein, const Result& gross) {
    std::printf("%s_growth=%.2f\n", fall, klein.engine > 0 ? gross.engine / klein.engine : 0.0);
}

} // namespace

int main(int argc, char* argv[]) {
    // Must be set before QApplication is created, which picks the platform then; the offscreen one
    // needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("TZ")) qputenv("TZ", ":/etc/localtime"); // as the program does
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    Dlg::ScriptedDialogs dialogs; // no box may wait for a person (1350 needs no answer)
    // atoi turns text that is not a number into 0. With 0 bookings the plain cases print zeros,
    // while the receipt with components still runs once.
    const int movements = argc > 1 ? std::atoi(argv[1]) : 1000000;
    const int receipts = argc > 2 ? std::atoi(argv[2]) : 200;
    LagerortFreigeben = QStringLiteral("N"); // the locations stay for the issues and transfers
    WeWaBuchenErlaubt = true;
    // Both sizes get the same number of movements, so the growth reflects the number of articles
    // and not longer journals.
    const Results klein = alle(1000, movements, receipts, dialogs, false);
    const Results gross = alle(100000, movements, receipts, dialogs, true);
    wachstum("receipt", klein.receipt, gross.receipt);
    wachstum("issue", klein.issue, gross.issue);
    wachstum("transfer", klein.transfer, gross.transfer);
    std::printf("page_receipt_enter_1000 ms=%.4f\npage_receipt_enter_100000 ms=%.4f\n", klein.seite, gross.seite);
    std::printf("page_receipt_enter_growth=%.2f\n", klein.seite > 0 ? gross.seite / klein.seite : 0.0);
    return 0;
}
