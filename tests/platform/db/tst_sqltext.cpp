// The SQL text helpers: parameters, first table, added conditions.
#include "TestMain.h"
#include "db/Field.h"
#include "db/SqlText.h"

using namespace Db;

// Each test feeds literal SQL to one helper and compares the whole result, so a change in spacing
// or keyword case fails too. No database is involved.
class SqlTextTest : public QObject {
    Q_OBJECT
private slots:
    void positional_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("plain") << "SELECT * FROM A WHERE X = :P1 AND Y = :P2"
                               << "SELECT * FROM A WHERE X = ? AND Y = ?"
                               << QStringList{"P1", "P2"};
        // A name used twice is listed twice, because each question mark needs a bind value of its
        // own.
        QTest::newRow("repeated") << "WHERE A = :P1 OR B = :P1"
                                  << "WHERE A = ? OR B = ?" << QStringList{"P1", "P1"};
        // Text between quotes is not searched for parameters, so the colon in it stays and only
        // the second name is listed.
        QTest::newRow("in string") << "WHERE A = ':nope' AND B = :Artikelnummer"
                                   << "WHERE A = ':nope' AND B = ?" << QStringList{"Artikelnummer"};
        QTest::newRow("quoted ident") << "SELECT \":X\" FROM T"
                                      << "SELECT \":X\" FROM T" << QStringList{};
        // The line comment ends at the newline and the block comment at its closing mark; scanning
        // must resume after each, or :c would be missed.
        QTest::newRow("comments") << "SELECT 1 -- :a\nFROM T /* :b */ WHERE C=:c"
                                  << "SELECT 1 -- :a\nFROM T /* :b */ WHERE C=?" << QStringList{"c"};
        QTest::newRow("time text") << "WHERE U = '10:30:00'"
                                   << "WHERE U = '10:30:00'" << QStringList{};
    }
    void positional() {
        QFETCH(QString, sql);
        QFETCH(QString, expected);
        QFETCH(QStringList, names);
        const SqlText::Positional p = SqlText::toPositional(sql);
        QCOMPARE(p.sql, expected);
        QCOMPARE(p.names, names);
    }

    void firstTable() {
        QCOMPARE(SqlText::firstTable("SELECT * FROM Lager ORDER BY Lager"), QString("Lager"));
        // The FROM inside the parentheses belongs to the subquery, so X is passed over for the
        // table of the outer statement.
        QCOMPARE(SqlText::firstTable("SELECT (SELECT 1 FROM X) FROM Lieferanten JOIN ZugLiefer ON 1=1"),
                 QString("Lieferanten"));
        // A statement without FROM gives an empty name.
        QCOMPARE(SqlText::firstTable("UPDATE A SET B = 1"), QString());
    }

    void addCondition_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("expected");
        QTest::newRow("no where, order") << "SELECT * FROM A ORDER BY X"
                                         << "SELECT * FROM A WHERE K = :M ORDER BY X";
        QTest::newRow("no where, no tail") << "SELECT * FROM A"
                                           << "SELECT * FROM A WHERE K = :M";
        // Both parts need their brackets. AND binds tighter than OR, so without them K = :M AND X
        // > 1 OR Y < 2 would let through every row with Y < 2, whatever its K.
        QTest::newRow("where, order") << "SELECT * FROM A WHERE X > 1 OR Y < 2 ORDER BY X"
                                      << "SELECT * FROM A WHERE (K = :M) AND (X > 1 OR Y < 2) ORDER BY X";
        // The only WHERE sits inside the subquery, so the outer statement counts as having none
        // and gets its own in front of ORDER BY.
        QTest::newRow("subquery where") << "SELECT * FROM A JOIN (SELECT * FROM B WHERE Z=1) C ON 1=1 ORDER BY X"
                                        << "SELECT * FROM A JOIN (SELECT * FROM B WHERE Z=1) C ON 1=1 WHERE K = :M ORDER BY X";
    }
    void addCondition() {
        QFETCH(QString, sql);
        QFETCH(QString, expected);
        QCOMPARE(SqlText::addCondition(sql, "K = :M"), expected);
    }

    void identifiers() {
        QVERIFY(SqlText::isIdentifier("Stammdaten"));
        // A single dot between table and column is accepted; blanks, semicolons, an empty text and
        // a leading digit are refused below.
        QVERIFY(SqlText::isIdentifier("ZugLiefer.ARTIKELNUMMER"));
        QVERIFY(!SqlText::isIdentifier("A; DROP TABLE B"));
        QVERIFY(!SqlText::isIdentifier("A B"));
        QVERIFY(!SqlText::isIdentifier(""));
        QVERIFY(!SqlText::isIdentifier("1A"));
    }

    void mysqlDialect() {
        QCOMPARE(SqlText::forMySql("SELECT * FROM E ORDER BY Lieferdatum Descending, Uhrzeit Descending"),
                 QString("SELECT * FROM E ORDER BY Lieferdatum DESC, Uhrzeit DESC"));
        // Quoted text is left alone even where it spells a keyword.
        QCOMPARE(SqlText::forMySql("SELECT 'Descending' FROM E ORDER BY A Ascending"),
                 QString("SELECT 'Descending' FROM E ORDER BY A ASC"));
        // Only whole words are replaced; DESCENDINGX merely begins with one.
        QCOMPARE(SqlText::forMySql("SELECT DESCENDINGX FROM E"), QString("SELECT DESCENDINGX FROM E"));
    }
};

TERVANI_TEST_MAIN(SqlTextTest)
#include "tst_sqltext.moc"
