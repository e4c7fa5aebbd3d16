#pragma once
// The generated stock database of the benchmarks: articles with two
// locations each and a receipt journal spread over them, on request also an
// issue and a transfer journal of the same size. Header-only.

#include "dbadmin/FirebirdAdmin.h"
#include "dbadmin/Installation.h"

#include <QDate>
#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QElapsedTimer>
#include <cstdio>
#include <cstdlib>
#include <functional>

namespace BenchDaten {

inline QString artikel(int i) { return QStringLiteral("A%1").arg(i, 7, 10, QLatin1Char('0')); }

[[noreturn]] inline void fail(const QString& what) {
    std::fprintf(stderr, "bench: %s\n", qPrintable(what));
    std::exit(1);
}

// The wall time of a piece of work in milliseconds.
inline double ms(const std::function<void()>& work) {
    QElapsedTimer t;
    t.start();
    work();
    return t.nsecsElapsed() / 1e6;
}

// Prepares and runs a statement with its values bound in order; a failure ends the benchmark.
inline void exec(QSqlQuery& q, const QString& sql, const QVariantList& werte = {}) {
    if (!q.prepare(sql)) fail(q.lastError().text());
    for (const QVariant& w : werte) q.addBindValue(w);
    if (!q.exec()) fail(q.lastError().text());
}

// One result line: "<name> ms=<x> raw_ms=<y> ratio=<x/y>".
inline void zeile(double ms, double raw, const char* name) {
    std::printf("%s ms=%.1f raw_ms=%.1f ratio=%.2f\n", name, ms, raw, raw > 0 ? ms / raw : 0.0);
}

// `movements` rows of one journal spread over the articles: the date cycles
// over 300 days, the time over the working hours.
inline void fillJournal(QSqlDatabase& db, const QString& insert, int articles, int movements, bool umbuchung) {
    QSqlQuery e(db);
    if (!e.prepare(insert)) fail(e.lastError().text());
    for (int m = 0; m < movements; ++m) {
        const int i = m % articles;
        e.addBindValue(artikel(i));
        e.addBindValue(QDate(2026, 1, 1).addDays(m % 300));
        e.addBindValue(QStringLiteral("%1:%2:00").arg(8 + m % 10, 2, 10, QLatin1Char('0')).arg(m % 60, 2, 10, QLatin1Char('0')));
        e.addBindValue(1.0 + m % 7);
        e.addBindValue(1);
        e.addBindValue(QStringLiteral("R%1-0").arg(i % 1000));
        if (umbuchung) {
            e.addBindValue(2);
            e.addBindValue(QStringLiteral("R%1-1").arg(i % 1000));
        }
        if (!e.exec()) fail(e.lastError().text());
    }
}

// Fills the stock database file: `articles` articles ("A0000000" …), two
// location rows each, and `movements` receipts spread over the articles;
// with `alleJournale` as many issues and transfers as well.
inline void fill(const QString& dbPath, int articles, int movements, bool alleJournale = false) {
    QSqlDatabase db = DbAdmin::addFirebirdConnection(QStringLiteral("fill"), dbPath, DbAdmin::firebirdUser(),
                                                     DbAdmin::firebirdPassword());
    if (!db.open()) fail(db.lastError().text());
    db.transaction();
    QSqlQuery a(db);
    a.prepare(QStringLiteral("INSERT INTO Stammdaten (ARTIKELNUMMER, ARTIKELBEZEICHNUNG1, ARTIKELBEZEICHNUNG2, GRUPPE, "
                             "MENGENEINHEIT, EK_EURO, VK_EURO, LAGERBESTAND, MINDESTBESTAND, LIEFERANT_NAME1, "
                             "ARTIKEL_ANGELEGT) VALUES (?,?,?,?,?,?,?,?,?,?,?)"));
    QSqlQuery o(db);
    o.prepare(QStringLiteral("INSERT INTO Lagerorte (ARTIKELNUMMER, LAGER, LAGERORT, LAGERORTBESTAND) VALUES (?,?,?,?)"));
    const QDateTime now = QDateTime::currentDateTime();
    for (int i = 0; i < articles; ++i) {
        a.addBindValue(artikel(i));
        a.addBindValue(QStringLiteral("Artikel Nummer %1 mit einer längeren Bezeichnung").arg(i));
        a.addBindValue(QStringLiteral("Zusatz %1").arg(i % 97));
        a.addBindValue(QStringLiteral("Gruppe %1").arg(i % 50));
        a.addBindValue(QStringLiteral("Stück"));
        a.addBindValue(1.25 + i % 100);
        a.addBindValue(2.5 + i % 100);
        a.addBindValue(double(i % 500));
        a.addBindValue(10.0);
        a.addBindValue(QStringLiteral("Lieferant %1").arg(i % 30));
        a.addBindValue(now);
        if (!a.exec()) fail(a.lastError().text());
        for (int k = 0; k < 2; ++k) {
            o.addBindValue(artikel(i));
            o.addBindValue(1 + k);
            o.addBindValue(QStringLiteral("R%1-%2").arg(i % 1000).arg(k));
            o.addBindValue(double(i % 500) / 2);
            if (!o.exec()) fail(o.lastError().text());
        }
    }
    fillJournal(db,
                QStringLiteral("INSERT INTO Eingang (ARTIKELNUMMER, LIEFERDATUM, UHRZEIT, LIEFERMENGE, LAGER, LAGERORT) "
                               "VALUES (?,?,?,?,?,?)"),
                articles, movements, false);
    if (alleJournale) {
        fillJournal(db,
                    QStringLiteral("INSERT INTO Ausgang (ARTIKELNUMMER, LIEFERDATUM, UHRZEIT, LIEFERMENGE, LAGER, "
                                   "LAGERORT) VALUES (?,?,?,?,?,?)"),
                    articles, movements, false);
        fillJournal(db,
                    QStringLiteral("INSERT INTO Umbuch (ARTIKELNUMMER, UMBUCHDATUM, UHRZEIT, MENGE, AUSGANGSLAGER, "
                                   "AUSGANGSLAGERORT, EINGANGSLAGER, EINGANGSLAGERORT) VALUES (?,?,?,?,?,?,?,?)"),
                    articles, movements, true);
    }
    db.commit();
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("fill"));
}

// A local installation in `dir` (the schema, no report layouts); returns the
// path of its stock database for fill(). Needs TERVANI_SOURCE_DIR.
inline QString installieren(const QTemporaryDir& dir) {
    if (!dir.isValid()) fail(QStringLiteral("no temporary folder"));
    DbAdmin::InstallationSources src{QStringLiteral(TERVANI_SOURCE_DIR "/schema"), QString()};
    QString error;
    if (!DbAdmin::createLocalInstallation(dir.path(), src, &error)) fail(error);
    return dir.path() + QStringLiteral("/Datenbk/ZURAVUZA.GDB");
}

} // namespace BenchDaten
