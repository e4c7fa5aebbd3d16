// Transactions between two workstations: isolation, bounded lock waits,
// conflicts and the commit unit, on embedded Firebird, the Firebird server
// and MariaDB; the data types through the layer's Firebird driver; the
// connect timeout.
#include "TestMain.h"
#include "ZweiArbeitsplaetzeTest.h"
#include "TestServers.h"

#include "db/Connection.h"
#include "db/Query.h"
#include "db/Transaktion.h"
#include "dbadmin/FirebirdAdmin.h"

#include <QElapsedTimer>
#include <QSemaphore>
#include <QSqlError>
#include <QSqlField>
#include <QSqlIndex>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QThread>
#include <functional>
#include <memory>
#include <optional>

using namespace Db;

namespace {

// A lock wait must end well within this (the servers wait a few seconds).
constexpr qint64 kBoundMs = 20000;

// Both database systems get the same table. MariaDB is told to use InnoDB because the tests need
// transactions and row locks, which not every engine of that server has.
QString schema(bool mysql) {
    const QString engine = mysql ? QStringLiteral(" ENGINE=InnoDB") : QString();
    return QStringLiteral("CREATE TABLE KONTO (NR INTEGER NOT NULL PRIMARY KEY, WERT INTEGER, TEXT VARCHAR(30))%1;\n")
        .arg(engine);
}

// Another workstation whose statements may wait on a lock: a connection of
// its own in a thread of its own.
class Arbeitsplatz : public QThread {
public:
    using Arbeit = std::function<void(Connection&, QSemaphore& bereit)>;
    // Nothing connects here. Both functions are kept and called in run, so whatever they capture
    // must live until the thread has ended.
    Arbeitsplatz(std::function<void(Connection&)> configure, Arbeit work)
        : m_configure(std::move(configure)), m_work(std::move(work)) {}
    // The members are destroyed right after this body, so the thread has to be finished by then.
    // This also holds when a failed check leaves the test early.
    ~Arbeitsplatz() override { wait(); }

    QSemaphore bereit; // released by the work when it reaches its waiting point
    // Written by the thread without a lock, so the test reads it only after wait.
    QString fehler;

protected:
    void run() override {
        // Created inside run because a Qt SQL connection may be used only in the thread that
        // created it.
        Connection c;
        m_configure(c);
        try {
            c.connect();
            m_work(c, bereit);
        } catch (const DatabaseError& e) {
            // An exception must not leave run, so its message is kept for the test to check.
            fehler = e.message();
        }
        // If connecting fails, the work never gets to its own release and the test would block in
        // acquire. After normal work this is one release more than the test takes, which does no
        // harm.
        bereit.release(); // never leave the test waiting
    }

private:
    std::function<void(Connection&)> m_configure;
    Arbeit m_work;
};

} // namespace

// Holds the tests that run against every backend; the small classes further down derive from it
// and choose one. Tests that fit only one database system ask mysql() and skip themselves. Results
// are mostly read through the other workstation's connection, which sees only what was really
// committed.
class TransaktionTest : public TervaniTest::ZweiArbeitsplaetzeTest {
    Q_OBJECT
public:
    using ZweiArbeitsplaetzeTest::ZweiArbeitsplaetzeTest;

protected:
    // The leading colons are needed: a plain schema would find this member again and call itself
    // without end.
    QString schema(bool mariaDb) const override { return ::schema(mariaDb); }

    // Returns the first field of the first row, or an invalid QVariant if there is no row. The
    // query is new for each call, so nothing comes from rows read earlier.
    static QVariant scalar(Connection& c, const QString& sql) {
        ReadOnlyQuery q;
        q.setConnection(&c);
        q.setSql(sql);
        q.open();
        return q.isEmpty() ? QVariant() : q.field(0)->value();
    }
    // A missing row and a NULL both give 0 here, so tests that ask whether a row exists use
    // anzahl.
    static int wert(Connection& c, int nr) {
        return scalar(c, QStringLiteral("SELECT WERT FROM KONTO WHERE NR = %1").arg(nr)).toInt();
    }
    static int anzahl(Connection& c, int nr) {
        return scalar(c, QStringLiteral("SELECT COUNT(*) FROM KONTO WHERE NR = %1").arg(nr)).toInt();
    }
    // The returned function keeps this and is called in the other thread, so the test object must
    // outlive that thread.
    std::function<void(Connection&)> configurer() {
        return [this](Connection& c) { configure(c); };
    }

private slots:
    // Qt Test calls this before each test function and each data row. Open transactions are rolled
    // back first, one level per call, since a lock left by a failed test would make the DELETE
    // wait. Each test then starts with rows 1 and 2, both with WERT 1.
    void init() {
        while (a->inTransaction()) a->rollback();
        while (b->inTransaction()) b->rollback();
        b->execute("DELETE FROM KONTO");
        b->execute("INSERT INTO KONTO (NR, WERT) VALUES (1, 1)");
        b->execute("INSERT INTO KONTO (NR, WERT) VALUES (2, 1)");
    }

    void readingInsideATransactionIsReadCommitted() {
        // WERT goes from 1 to 2 by the other workstation and to 3 by the update in here. If the
        // transaction kept a snapshot from its start, the second read would still give 1.
        Transaktion t(*a);
        QCOMPARE(wert(*a, 1), 1);
        b->execute("UPDATE KONTO SET WERT = 2 WHERE NR = 1");
        QCOMPARE(wert(*a, 1), 2); // the other workstation's commit is seen at once
        // and writing the row it changed is no conflict
        a->execute("UPDATE KONTO SET WERT = WERT + 1 WHERE NR = 1");
        t.commit();
        QCOMPARE(wert(*b, 1), 3);
    }

    void heldLockTimesOutAndWritesNothing_data() {
        QTest::addColumn<QString>("weg");
        QTest::newRow("statement outside a transaction") << "execute";
        QTest::newRow("query inside a commit unit") << "execSql";
        QTest::newRow("dataset post") << "post";
    }
    void heldLockTimesOutAndWritesNothing() {
        QFETCH(QString, weg);
        b->startTransaction();
        // This change stays uncommitted until the rollback at the end, so the row is locked for
        // everything in between.
        b->execute("UPDATE KONTO SET TEXT = 'gesperrt' WHERE NR = 1");
        Query q;
        q.setConnection(a.get());
        q.setSql("SELECT * FROM KONTO WHERE NR = 1");
        // Reading the locked row must work without waiting; only the write is held up. The open
        // query also gives the post variant its current row.
        q.open();
        QElapsedTimer timer;
        timer.start();
        try {
            if (weg == "execute") {
                a->execute("UPDATE KONTO SET WERT = 7 WHERE NR = 1");
            } else if (weg == "execSql") {
                // The insert of row 50 succeeds before the update meets the lock. It has to vanish
                // together with the failed unit, which the count at the end checks.
                inTransaktion(*a, [&] {
                    a->execute("INSERT INTO KONTO (NR, WERT) VALUES (50, 1)");
                    Query u;
                    u.setConnection(a.get());
                    u.setSql("UPDATE KONTO SET WERT = :P1 WHERE NR = 1");
                    u.setParam("P1", 7);
                    u.execSql();
                });
            } else {
                q.edit();
                q.fieldByName("WERT").setValue(7);
                q.post();
            }
            // Reached only if no exception came, that is if the write went through in spite of the
            // lock.
            QFAIL("the locked row was written");
        } catch (const DatabaseError& e) {
            QVERIFY2(timer.elapsed() < kBoundMs, qPrintable(QString::number(timer.elapsed())));
            QCOMPARE(e.kind(), ErrorKind::LockTimeout);
            QCOMPARE(e.message(), LockTimeoutMessage);
        }
        // The failed write must leave no transaction open, in any of the three variants.
        QVERIFY(!a->inTransaction());
        b->rollback();
        // Asked after the rollback, so 1 means that neither the 7 nor anything else was written.
        QCOMPARE(wert(*b, 1), 1);
        QCOMPARE(anzahl(*b, 50), 0);
    }

    void commitUnitRunsAgainAfterAConflict() {
        // The other workstation changes the row and commits while this one waits for it.
        Arbeitsplatz other(configurer(), [](Connection& c, QSemaphore& bereit) {
            c.startTransaction();
            c.execute("UPDATE KONTO SET WERT = WERT + 1 WHERE NR = 1");
            bereit.release();
            // The pause gives the unit below time to run into the held row before the commit
            // comes.
            QThread::msleep(500);
            c.commit();
        });
        other.start();
        other.bereit.acquire(); // it holds the row now
        // Counts how often the body runs, which is the only sign of a repeat visible from outside.
        int laeufe = 0;
        inTransaktion(*a, [&] {
            ++laeufe;
            a->execute("UPDATE KONTO SET WERT = WERT + 10 WHERE NR = 1");
        });
        // The thread must be done before fehler is read and before the final value is checked.
        other.wait();
        QVERIFY2(other.fehler.isEmpty(), qPrintable(other.fehler));
        // Firebird reports the change committed meanwhile as an update
        // conflict and the unit runs again; MariaDB's read committed update
        // goes on with the committed row.
        QCOMPARE(laeufe, mysql() ? 1 : 2);
        // Starting from 1, the other workstation adds 1 and this one 10. A lost change would leave
        // 11 or 2.
        QCOMPARE(wert(*b, 1), 12); // no change lost
    }

    void commitUnitGivesUpAfterItsBoundAndNestedUnitsDoNotRetry() {
        // The body fails every time, so the unit must stop after three runs, the bound given as
        // the last argument, and pass the conflict on. Each run inserts row 60 again, which only
        // works because the run before was rolled back; otherwise the primary key would object.
        int laeufe = 0;
        try {
            inTransaktion(
                *a, [&] {
                    ++laeufe;
                    a->execute("INSERT INTO KONTO (NR, WERT) VALUES (60, 1)");
                    throw DatabaseError("Konflikt", ErrorKind::Conflict);
                },
                3);
            QFAIL("no error");
        } catch (const DatabaseError& e) {
            QCOMPARE(e.kind(), ErrorKind::Conflict);
        }
        QCOMPARE(laeufe, 3);
        QCOMPARE(anzahl(*b, 60), 0);

        // A nested unit leaves the decision to the outermost, which runs the whole body again.
        int aussen = 0, innen = 0, nachInnen = -1;
        const int ergebnis = inTransaktion(*a, [&] {
            ++aussen;
            a->execute("INSERT INTO KONTO (NR, WERT) VALUES (61, 1)");
            try {
                inTransaktion(*a, [&] {
                    ++innen;
                    a->execute("INSERT INTO KONTO (NR, WERT) VALUES (62, 1)");
                    // Only the first outer pass fails. Pass 1 writes 61 and 62, the inner unit
                    // throws and the outer one is rolled back; pass 2 writes both again and
                    // returns 42. That makes two runs of each body and one copy of each row.
                    if (aussen == 1) throw DatabaseError("Konflikt", ErrorKind::Conflict);
                });
            } catch (const DatabaseError&) {
                // Read while the outer transaction is still open, so it shows what the inner unit
                // alone has undone.
                nachInnen = anzahl(*a, 62);
                // Without passing the error on, the outer unit would take the first pass as a
                // success and commit row 61 without row 62.
                throw;
            }
            return 42;
        });
        QCOMPARE(ergebnis, 42);
        QCOMPARE(nachInnen, 0); // the inner unit undid its own write
        QCOMPARE(aussen, 2);
        QCOMPARE(innen, 2);
        QCOMPARE(anzahl(*b, 61), 1);
        QCOMPARE(anzahl(*b, 62), 1);
    }

    void innerUnitRollsBackOnlyItsOwnWrites() {
        {
            // Three inner units end in three ways: by rollback, by leaving the block, and by
            // commit. Only the last one may add anything to what the outer unit commits.
            Transaktion aussen(*a);
            a->execute("INSERT INTO KONTO (NR, WERT) VALUES (70, 1)");
            {
                Transaktion innen(*a);
                QVERIFY(innen.verschachtelt());
                a->execute("INSERT INTO KONTO (NR, WERT) VALUES (71, 1)");
                // Changes a row written by the outer unit. The inner rollback must bring back its
                // value 1 and keep the row itself, which is checked after the outer commit.
                a->execute("UPDATE KONTO SET WERT = 99 WHERE NR = 70");
                innen.rollback();
            }
            {
                Transaktion innen(*a);
                a->execute("INSERT INTO KONTO (NR, WERT) VALUES (72, 1)");
            } // left without commit: rolled back
            {
                Transaktion innen(*a);
                a->execute("INSERT INTO KONTO (NR, WERT) VALUES (73, 1)");
                // An inner commit does not make row 73 final; that still depends on the outer
                // unit.
                innen.commit();
            }
            // All three inner units are closed, so only the outer level is left.
            QCOMPARE(a->transactionLevel(), 1);
            QCOMPARE(anzahl(*b, 70), 0); // nothing is visible before the outer commit
            aussen.commit();
        }
        QVERIFY(!a->inTransaction());
        QCOMPARE(anzahl(*b, 70), 1);
        QCOMPARE(wert(*b, 70), 1);
        QCOMPARE(anzahl(*b, 71), 0);
        QCOMPARE(anzahl(*b, 72), 0);
        QCOMPARE(anzahl(*b, 73), 1);

        { // an outer unit left without commit undoes everything
            Transaktion aussen(*a);
            a->execute("INSERT INTO KONTO (NR, WERT) VALUES (74, 1)");
        }
        QVERIFY(!a->inTransaction());
        QCOMPARE(anzahl(*b, 74), 0);
    }

    void deadlockEndsTheWholeTransaction() {
        if (!mysql()) QSKIP("the server ending a transaction by itself is MariaDB's deadlock handling");
        Transaktion t(*a);
        // This takes the lock on row 1, the first half of the circle: the other workstation will
        // hold row 2 and ask for row 1, while this one asks for row 2.
        a->execute("UPDATE KONTO SET WERT = 100 WHERE NR = 1");
        // The other workstation holds row 2 and more rows than this one, so
        // the server takes this transaction as the deadlock's victim.
        Arbeitsplatz other(configurer(), [](Connection& c, QSemaphore& bereit) {
            c.startTransaction();
            // InnoDB prefers to roll back the transaction that has changed fewer rows. Five
            // inserts and an update stand against the single update on this side.
            for (int nr = 10; nr < 15; ++nr) c.execute("INSERT INTO KONTO (NR, WERT) VALUES (?, 1)", {nr});
            c.execute("UPDATE KONTO SET WERT = 200 WHERE NR = 2");
            // Released before the blocking statement, since after it the thread could no longer
            // signal anything.
            bereit.release();
            c.execute("UPDATE KONTO SET WERT = 300 WHERE NR = 1"); // waits for this workstation
            c.commit();
        });
        other.start();
        other.bereit.acquire();
        QThread::msleep(300); // let its wait begin
        try {
            a->execute("UPDATE KONTO SET WERT = 100 WHERE NR = 2");
            QFAIL("no deadlock");
        } catch (const DatabaseError& e) {
            QCOMPARE(e.kind(), ErrorKind::Conflict);
        }
        // The server has dropped the whole transaction, including the update of row 1 to 100, and
        // not just the failed statement. The connection has to remember this until the unit ends.
        QVERIFY(a->transactionLost());
        // The statement itself raises no error, so only the commit below can tell the caller that
        // its work is gone.
        a->execute("INSERT INTO KONTO (NR, WERT) VALUES (99, 1)"); // after the loss: never committed
        try {
            t.commit();
            QFAIL("the lost transaction was committed");
        } catch (const DatabaseError& e) {
            // A commit reported as successful would make the caller believe that row 1 holds 100.
            QCOMPARE(e.kind(), ErrorKind::TransactionLost);
        }
        QVERIFY(!a->inTransaction());
        other.wait();
        QVERIFY2(other.fehler.isEmpty(), qPrintable(other.fehler));
        // Both values come from the other workstation, which could finish once the deadlock was
        // broken.
        QCOMPARE(wert(*b, 1), 300);
        QCOMPARE(wert(*b, 2), 200);
        QCOMPARE(anzahl(*b, 99), 0);
    }

    void failedStartReportsItsOwnError() {
        // A connection of its own, because it is cut off below and the shared ones are needed by
        // later tests.
        Connection c;
        configure(c);
        c.connect();
        // Both queries return the number the server knows this connection by; RDB$DATABASE is
        // Firebird's system table with exactly one row.
        const QString id = scalar(c, mysql() ? "SELECT CONNECTION_ID()" : "SELECT CURRENT_CONNECTION FROM RDB$DATABASE")
                               .toString();
        QVERIFY(!id.isEmpty());
        // Each server closes the connection from outside in its own way: MariaDB by KILL, Firebird
        // by deleting the row from its monitoring table. The client object is not told and still
        // takes itself for connected.
        if (mysql()) b->executeCommand("KILL " + id);
        else b->execute("DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = ?", {id.toLongLong()});
        try {
            c.startTransaction();
            QFAIL("the transaction started on a closed connection");
        } catch (const DatabaseError& e) {
            const QString prefix = "Die Transaktion konnte nicht gestartet werden: ";
            QVERIFY2(e.message().startsWith(prefix), qPrintable(e.message()));
            // The prefix alone is not enough; at least six more characters must follow, so that
            // the reason is part of the message.
            QVERIFY2(e.message().size() > prefix.size() + 5, qPrintable(e.message()));
        }
        // A failed start must not count as an open level, or a later rollback would act on
        // nothing.
        QVERIFY(!c.inTransaction());
    }

    // Each row names a column of TYPEN, the value written and the value expected back. The two
    // differ where the column itself changes the value or its type.
    void dataTypesRoundTrip_data() {
        QTest::addColumn<QString>("spalte");
        QTest::addColumn<QVariant>("wert");
        QTest::addColumn<QVariant>("erwartet");
        const QString text = QString::fromUtf8("Grüße ß € ✓");
        QString memo;
        // Both blobs are longer than 65535 bytes, more than a single Firebird blob segment can
        // hold, so they must be written and read in pieces. The binary one runs through all 256
        // byte values, zero included.
        for (int i = 0; i < 5000; ++i) memo += QStringLiteral("Zeile %1 äöü\n").arg(i);
        QByteArray bild;
        for (int i = 0; i < 70000; ++i) bild.append(char(i % 256));
        const QDateTime zeitpunkt(QDate(2026, 1, 2), QTime(13, 45, 30, 250));
        QTest::newRow("varchar utf8") << "V" << QVariant(text) << QVariant(text);
        QTest::newRow("varchar empty") << "V" << QVariant(QString("")) << QVariant(QString(""));
        // CHAR(5) fills up with blanks counted in characters and not in bytes: two letters and
        // three blanks.
        QTest::newRow("char padded") << "C" << QVariant("äb") << QVariant("äb   ");
        QTest::newRow("smallint") << "S" << QVariant(-32768) << QVariant(-32768);
        QTest::newRow("integer") << "I" << QVariant(2147483647) << QVariant(2147483647);
        QTest::newRow("integer from text") << "I" << QVariant("42") << QVariant(42);
        // This is 2 to the power of 53 plus 1, the first whole number a double cannot hold, so a
        // detour through double would return one less.
        QTest::newRow("bigint") << "B" << QVariant(qlonglong(9007199254740993LL)) << QVariant(qlonglong(9007199254740993LL));
        QTest::newRow("double") << "D" << QVariant(1.25e-7) << QVariant(1.25e-7);
        QTest::newRow("numeric") << "N" << QVariant(12345.67) << QVariant(12345.67);
        QTest::newRow("decimal negative") << "DE" << QVariant(-98765.4321) << QVariant(-98765.4321);
        QTest::newRow("date") << "DA" << QVariant(QDate(2024, 2, 29)) << QVariant(QDate(2024, 2, 29));
        // Firebird counts days from 17 November 1858, so this date is stored as a negative number.
        QTest::newRow("date before 1858") << "DA" << QVariant(QDate(1700, 3, 1)) << QVariant(QDate(1700, 3, 1));
        QTest::newRow("time") << "T" << QVariant(QTime(23, 59, 59, 999)) << QVariant(QTime(23, 59, 59, 999));
        QTest::newRow("timestamp") << "TS" << QVariant(zeitpunkt) << QVariant(zeitpunkt);
        // A date without a time becomes midnight of that day.
        QTest::newRow("timestamp from date") << "TS" << QVariant(QDate(2026, 1, 2))
                                             << QVariant(QDateTime(QDate(2026, 1, 2), QTime(0, 0)));
        QTest::newRow("boolean") << "BO" << QVariant(true) << QVariant(true);
        // A text blob comes back as UTF-8 bytes and not as a string, which callers have to decode.
        QTest::newRow("text blob") << "M" << QVariant(memo) << QVariant(memo.toUtf8());
        QTest::newRow("binary blob") << "BI" << QVariant(bild) << QVariant(bild);
    }
    void dataTypesRoundTrip() {
        if (mysql()) QSKIP("the layer's own driver is the Firebird one");
        QFETCH(QString, spalte);
        QFETCH(QVariant, wert);
        QFETCH(QVariant, erwartet);
        // The table is created by the first data row and stays for the others; each of them only
        // empties it.
        if (!a->database_().tables().contains("TYPEN")) {
            a->executeCommand("CREATE TABLE TYPEN (ID INTEGER NOT NULL PRIMARY KEY, V VARCHAR(20), C CHAR(5), "
                              "S SMALLINT, I INTEGER, B BIGINT, D DOUBLE PRECISION, N NUMERIC(12,2), "
                              "DE DECIMAL(18,4), DA DATE, T TIME, TS TIMESTAMP, BO BOOLEAN, "
                              "M BLOB SUB_TYPE TEXT, BI BLOB SUB_TYPE 0)");
        }
        a->execute("DELETE FROM TYPEN");
        QSqlQuery ins(a->database_());
        QVERIFY(ins.prepare(QStringLiteral("INSERT INTO TYPEN (ID, %1) VALUES (:ID, :WERT)").arg(spalte)));
        // Bound in the opposite order to the statement, so the driver must match the values by
        // name.
        ins.bindValue(":WERT", wert);
        ins.bindValue(":ID", 1);
        QVERIFY2(ins.exec(), qPrintable(ins.lastError().text()));
        QCOMPARE(ins.numRowsAffected(), 1);
        // The same prepared statement runs again with an untyped NULL, so nothing of the first
        // value or its type may stick.
        ins.bindValue(":WERT", QVariant());
        ins.bindValue(":ID", 2);
        QVERIFY2(ins.exec(), qPrintable(ins.lastError().text()));

        QSqlQuery sel(a->database_());
        sel.setForwardOnly(true);
        // Question marks this time, so that both ways of binding are covered. The sort guarantees
        // that the value comes first and the NULL second.
        QVERIFY(sel.prepare(QStringLiteral("SELECT %1 FROM TYPEN WHERE ID = ? OR ID = ? ORDER BY ID").arg(spalte)));
        sel.addBindValue(1);
        sel.addBindValue(2);
        QVERIFY2(sel.exec(), qPrintable(sel.lastError().text()));
        QVERIFY(sel.next());
        const QVariant gelesen = sel.value(0);
        // Types are compared on their own because QVariant treats equal numbers of different types
        // as equal.
        QCOMPARE(gelesen.metaType(), erwartet.metaType());
        QCOMPARE(gelesen, erwartet);
        QCOMPARE(sel.record().field(0).metaType(), erwartet.metaType());
        QVERIFY(sel.next());
        QVERIFY(sel.isNull(0));
        // A NULL still carries the type of its column.
        QCOMPARE(sel.value(0).metaType(), erwartet.metaType());
        QVERIFY(!sel.next());
    }

    void driverDescribesTables() {
        if (mysql()) QSKIP("the layer's own driver is the Firebird one");
        QSqlDatabase db = a->database_();
        QVERIFY(db.tables().contains("KONTO"));
        QVERIFY(!db.tables().contains("RDB$RELATIONS"));
        QVERIFY(db.tables(QSql::SystemTables).contains("RDB$RELATIONS"));
        // The name is given in lower case although the table is stored as KONTO, so the driver has
        // to fold it.
        const QSqlRecord rec = db.record("konto");
        QCOMPARE(rec.count(), 3);
        QCOMPARE(rec.fieldName(0), QString("NR"));
        QCOMPARE(rec.field("TEXT").length(), 120); // 30 characters of up to four bytes
        QCOMPARE(rec.field("WERT").metaType(), QMetaType(QMetaType::Int));
        const QSqlIndex key = db.primaryIndex("KONTO");
        QCOMPARE(key.count(), 1);
        QCOMPARE(key.fieldName(0), QString("NR"));
        QCOMPARE(a->primaryKey("KONTO"), QStringList{"NR"});

        QSqlQuery q(db);
        QVERIFY(q.exec("UPDATE KONTO SET WERT = WERT + 1"));
        // init has left exactly two rows.
        QCOMPARE(q.numRowsAffected(), 2);
        QVERIFY(q.exec("SELECT NR AS NUMMER, CAST(WERT AS SMALLINT) AS KLEIN FROM KONTO ORDER BY NR"));
        QCOMPARE(q.record().fieldName(0), QString("NUMMER"));
        // Firebird marks a nullable column by the lowest bit of its type number. Clearing it makes
        // 500 and 501 the same, so the check does not depend on whether the expression may be
        // NULL.
        QCOMPARE(q.record().field(1).typeID() & ~1, 500); // SMALLINT, as the layer reads it
        // A failed statement must return false and leave an error that names the unknown table and
        // carries the server's own code.
        QVERIFY(!q.exec("SELECT * FROM GIBTESNICHT"));
        QVERIFY2(q.lastError().databaseText().contains("GIBTESNICHT"), qPrintable(q.lastError().databaseText()));
        QVERIFY(!q.lastError().nativeErrorCode().isEmpty());
    }
};

// The derived classes only pass a name and a backend on. Qt Test also runs inherited private
// slots, so each of them repeats the whole set of tests on its own database.
class EmbeddedFirebirdTest : public TransaktionTest {
    Q_OBJECT
public:
    EmbeddedFirebirdTest() : TransaktionTest("firebird", TervaniTest::Backend::Lokal) {}
};

class ServerFirebirdTest : public TransaktionTest {
    Q_OBJECT
public:
    ServerFirebirdTest() : TransaktionTest("firebird-server", TervaniTest::Backend::FirebirdServer) {}
};

class MariaDbTest : public TransaktionTest {
    Q_OBJECT
public:
    MariaDbTest() : TransaktionTest("mariadb", TervaniTest::Backend::MariaDb) {}
};

// Connecting and the password, without a database.
class VerbindungTest : public QObject {
    Q_OBJECT
private slots:
    // One row for each client library, since each has its own way to limit the time for
    // connecting.
    void connectToASilentServerGivesUpWithinTheBound_data() {
        QTest::addColumn<QString>("protokoll");
        QTest::addColumn<QString>("datenbank");
        QTest::newRow("firebird server") << "firebird-2.1"
                                         << "/tmp/gibtesnicht.fdb";
        QTest::newRow("mariadb") << "mysql-5"
                                 << "Zuravuza";
    }
    void connectToASilentServerGivesUpWithinTheBound() {
        QFETCH(QString, protokoll);
        QFETCH(QString, datenbank);
        // Accepts connections (the kernel completes them) and never answers.
        QTcpServer stumm;
        // No port is given, so the system picks a free one and serverPort reports it below.
        QVERIFY(stumm.listen(QHostAddress::LocalHost));
        Connection c;
        c.protocol = protokoll;
        c.hostName = "127.0.0.1";
        c.port = stumm.serverPort();
        c.database = datenbank;
        c.user = "tervani";
        c.password = "Geheimwort-4711";
        QElapsedTimer timer;
        timer.start();
        try {
            c.connect();
            QFAIL("connected to a server that never answers");
        } catch (const DatabaseError& e) {
            // The limit is generous; it tells a bounded attempt from one that hangs, not a fast
            // one from a slow one.
            QVERIFY2(timer.elapsed() < 30000, qPrintable(QString::number(timer.elapsed())));
            // The password must not appear in the message, whatever text the client library
            // supplies.
            QVERIFY(!e.message().contains("Geheimwort"));
            QVERIFY(!e.message().isEmpty());
        }
        QVERIFY(!c.connected());
    }

    void scrubReplacesOnlyAWholePasswordOfSomeLength() {
        Connection c;
        // A single letter occurs in nearly every message, so replacing it would garble the text
        // and hide nothing.
        c.password = "e";
        QCOMPARE(c.scrub("Fehler beim Lesen der Tabelle"), QString("Fehler beim Lesen der Tabelle"));
        c.password = "Geheim42";
        QCOMPARE(c.scrub("connect to db;password=Geheim42;user=x failed"),
                 QString("connect to db;password=*****;user=x failed"));
        // Every occurrence is replaced, not just the first.
        QCOMPARE(c.scrub("Geheim42 Geheim42"), QString("***** *****"));
        // The password is followed by another digit here, so it is only part of a longer word and
        // stays.
        QCOMPARE(c.scrub("Tabelle Geheim420 fehlt"), QString("Tabelle Geheim420 fehlt"));
    }
};

// The first three classes run the same tests on one backend after the other; the last one needs no
// database.
TERVANI_TEST_MAIN_ALL(EmbeddedFirebirdTest, ServerFirebirdTest, MariaDbTest, VerbindungTest)

#include "tst_transaktion.moc"
