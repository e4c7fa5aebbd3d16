// Benchmark of one goods receipt through Wareneingang_Durchfuehren (locked
// reads, relative writes, the receipt number, the journal row, commit and the
// views re-read) against the minimal plain SQL of the same booking (two
// updates, the journal insert, commit, re-read of the changed rows), on a
// generated stock database with 1,000 and with 100,000 articles. One line per
// size and the growth from the small to the large database:
//   receipt_<articles> engine_ms=<x> raw_ms=<y> ratio=<x/y>
//   receipt_growth=<engine large / engine small>
// and, on the large database, the receipt of a finished part with 50
// components (the questions' unlocked check, the locked check again, the
// component issues) against the plain SQL of the same writes:
//   receipt_bom50 engine_ms=<x> raw_ms=<y> ratio=<x/y>
// and the preparation of the receipt page (PageCtrlMainChange: clearing,
// proposals, preset, the page's journal opened) on the same databases:
//   page_receipt_enter_<articles> ms=<x>
//   page_receipt_enter_growth=<large / small>
//
//   bench_buchung [movements] [receipts]     (defaults 1000000 and 200)

#include "BenchDaten.h"
#include "bookings/BuchungsSeitenSteuerung.h"
#include "bookings/receipt/WareneingangBuchung.h"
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
        BenchDaten::fill(m_dir.path() + QStringLiteral("/Datenbk/ZURAVUZA.GDB"), articles, movements);
        QDir::setCurrent(m_dir.path());
        DataModuleMain = new TDataModuleMain;
        if (!DataModuleMain->DataModuleCreate()) fail(QStringLiteral("start failed"));
        m_raw = DataModuleMain->ZConMain->database_();
        m_artikel = artikel(QRandomGenerator::global()->bounded(articles));
        Db::Query* liste = DataModuleMain->ZQueryMain;
        if (!liste->locate(QStringLiteral("ARTIKELNUMMER"), m_artikel)) fail(QStringLiteral("article not found"));
        const int i = m_artikel.mid(1).toInt();
        m_lagerort = QStringLiteral("R%1-0").arg(i % 1000);
        // The page's views of the article are open, as on the receipt page.
        if (!DataModuleMain->ZQueryWareneingaenge->active()) DataModuleMain->ZQueryWareneingaenge->open();
    }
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
            const int j = (i + k) % articles;
            const QString kompOrt = QStringLiteral("R%1-0").arg(j % 1000);
            m_komponenten.append({artikel(j), kompOrt});
            exec(q, QStringLiteral("INSERT INTO Stckliste (FERTIGTEIL_ARTNUMMER, KOMP_ARTNUMMER, KOMP_LAGER, "
                                   "KOMP_LAGERORT, KOMP_MENGE) VALUES (?, ?, 1, ?, 1)"),
                 {m_artikel, artikel(j), kompOrt});
            exec(q, QStringLiteral("UPDATE Lagerorte SET LAGERORTBESTAND = 1000000 WHERE ARTIKELNUMMER = ? AND LAGER = 1 "
                                   "AND LAGERORT = ?"),
                 {artikel(j), kompOrt});
            exec(q, QStringLiteral("SELECT COUNT(*) FROM Lager WHERE LAGER = 1 AND LAGERORT = ?"), {kompOrt});
            if (q.next() && q.value(0).toInt() == 0)
                exec(q, QStringLiteral("INSERT INTO Lager (LAGER, LAGERORT) VALUES (1, ?)"), {kompOrt});
        }
    }

    // The median of `n` receipts of 1 of the finished part each way; the
    // booking question 1351 answered Yes.
    Result receiptBom(int n, Dlg::ScriptedDialogs& dialogs) {
        QVector<double> engine, raw;
        for (int k = 0; k < n; ++k) {
            TWareneingangDaten d = eingang();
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

    // The median of `n` entries into the receipt page from the master-data
    // page, on a page built with the controls the preparation drives.
    double seiteBetreten(int n) {
        QWidget fenster;
        TBuchungsSeiten s;
        s.fenster = &fenster;
        s.PageCtrlMain = new QTabWidget(&fenster);
        s.TabSheetStammdaten = new QWidget;
        s.TabSheetWareneingang = new QWidget;
        s.TabSheetWarenausgang = new QWidget;
        s.TabSheetWarenumbuchung = new QWidget;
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
            s.PageCtrlMain->setCurrentWidget(s.TabSheetStammdaten);
            zeiten << ms([&] { s.PageCtrlMain->setCurrentWidget(s.TabSheetWareneingang); });
            if (!DataModuleMain->ZQueryWareneingaenge->active()) fail(QStringLiteral("journal not open"));
        }
        return median(zeiten);
    }

private:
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

    void exec(QSqlQuery& q, const QString& sql, const QVariantList& werte) {
        q.prepare(sql);
        for (const QVariant& w : werte) q.addBindValue(w);
        if (!q.exec()) fail(q.lastError().text());
    }
    void readAll(QSqlQuery& q) {
        const int n = q.record().count();
        while (q.next())
            for (int i = 0; i < n; ++i) (void)q.value(i);
    }

    void rawReceipt(bool mitKomponenten = false) {
        const QDate heute = QDate::currentDate();
        const QString uhrzeit = QTime::currentTime().toString(QStringLiteral("HH:mm:ss"));
        m_raw.transaction();
        {
            QSqlQuery q(m_raw);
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
        q.setForwardOnly(true);
        exec(q, QStringLiteral("SELECT KOMP_ARTNUMMER, KOMP_LAGER, KOMP_LAGERORT, KOMP_MENGE FROM Stckliste WHERE "
                               "FERTIGTEIL_ARTNUMMER = ? ORDER BY KOMP_ARTNUMMER"),
             {m_artikel});
        readAll(q);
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

    QList<std::pair<QString, QString>> m_komponenten;
    QTemporaryDir m_dir;
    QSqlDatabase m_raw;
    QString m_artikel, m_lagerort;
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
    Dlg::ScriptedDialogs dialogs; // no box may wait for a person (1350 needs no answer)
    const int movements = argc > 1 ? std::atoi(argv[1]) : 1000000;
    const int receipts = argc > 2 ? std::atoi(argv[2]) : 200;
    LagerortFreigeben = QStringLiteral("J");

    WeWaBuchenErlaubt = true;

    Result klein, gross, stueckliste;
    double seiteKlein = 0, seiteGross = 0;
    {
        Bench small(1000, movements);
        klein = small.receipt(receipts);
        seiteKlein = small.seiteBetreten(50);
    }
    print(QStringLiteral("receipt_1000"), klein);
    {
        Bench large(100000, movements);
        gross = large.receipt(receipts);
        large.stuecklisteAnlegen(100000, 50);
        stueckliste = large.receiptBom(std::max(receipts / 4, 1), dialogs);
        seiteGross = large.seiteBetreten(50);
    }
    print(QStringLiteral("receipt_100000"), gross);
    print(QStringLiteral("receipt_bom50"), stueckliste);
    std::printf("receipt_growth=%.2f\n", klein.engine > 0 ? gross.engine / klein.engine : 0.0);
    std::printf("page_receipt_enter_1000 ms=%.4f\npage_receipt_enter_100000 ms=%.4f\n", seiteKlein, seiteGross);
    std::printf("page_receipt_enter_growth=%.2f\n", seiteKlein > 0 ? seiteGross / seiteKlein : 0.0);
    return 0;
}
