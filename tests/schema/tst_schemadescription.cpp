// The schema descriptions: the committed scripts are exactly what the
// generator writes from them, the program's list of tables names the tables
// they define, and the generator's own rules (types per engine, keys, rows,
// comments per engine, faulty descriptions).

#include "dbadmin/SchemaDescription.h"
#include "routines/UtilityTabellen.h"

#include <QDir>
#include <QFile>
#include <QtTest>

#include "TestMain.h"

using DbAdmin::SchemaDescription;
using DbAdmin::SqlDialect;

namespace {

// Names in the tests, such as "mariadb/stock.sql", are resolved against this folder. The macro has
// to be a string literal, as QStringLiteral accepts nothing else.
const QDir schemaDir(QStringLiteral(TERVANI_SCHEMA_DIR));

// The file is opened without QIODevice::Text, so its line ends are compared as they are on disk. A
// file that can't be opened gives a null string, which QCOMPARE treats like an empty one: a
// missing script shows up as a difference from the generated text.
QString fileText(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// A read error is only logged here, because QVERIFY returns without a value and can't be used in a
// function that returns one. The caller has to notice a description that came back without tables.
SchemaDescription described(const QString& name)
{
    SchemaDescription d;
    QString error;
    if (!d.readFile(schemaDir.filePath(name), &error)) qWarning() << name << error;
    return d;
}

// Keeps the order of the description; programTablesAreTheDescribedTables compares these lists
// element by element.
QStringList tableNames(const SchemaDescription& d)
{
    QStringList names;
    for (const DbAdmin::SchemaTable& t : d.tables()) names << t.name;
    return names;
}

} // namespace

class SchemaDescriptionTest : public QObject {
    Q_OBJECT
private slots:
    // A committed script is checked against its description once it has a row here. The column
    // names and types must match the QFETCH calls of the test.
    void committedScriptsAreGenerated_data()
    {
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("script");
        QTest::addColumn<SqlDialect>("dialect");
        QTest::newRow("stock, Firebird") << "stock.schema"
                                         << "stock.sql" << SqlDialect::Firebird;
        QTest::newRow("stock, MariaDB") << "stock.schema"
                                        << "mariadb/stock.sql" << SqlDialect::MariaDb;
        QTest::newRow("private, Firebird") << "private.schema"
                                           << "private.sql" << SqlDialect::Firebird;
    }
    void committedScriptsAreGenerated()
    {
        QFETCH(QString, description);
        QFETCH(QString, script);
        QFETCH(SqlDialect, dialect);
        const SchemaDescription d = described(description);
        // A description that failed to parse still yields a script of one line feed, so this check
        // reports the reading failure itself before two texts are compared.
        QVERIFY(!d.tables().isEmpty());
        // On a difference: run tervani-schema on the schema folder and commit.
        QCOMPARE(d.script(dialect), fileText(schemaDir.filePath(script)));
    }

    // The program's list of tables (what it may empty or delete from) is the
    // descriptions' tables without the two one-row settings tables.
    void programTablesAreTheDescribedTables()
    {
        QStringList stock = tableNames(described(QStringLiteral("stock.schema")));
        QStringList privat = tableNames(described(QStringLiteral("private.schema")));
        // removeOne is false when the name is absent, so these two checks also prove that the
        // settings tables are described. It takes out one entry, so a name listed twice would
        // still spoil the comparison below.
        QVERIFY(stock.removeOne(QStringLiteral("ALSYSTEM")));
        QVERIFY(privat.removeOne(QStringLiteral("ALSYSTEMPRV")));
        // 1 asks for the stock tables, 2 for the private ones. The order counts as well as the
        // names, so a table moved in a description has to move in the program's list too.
        QCOMPARE(UBekannteTabellen(1), stock);
        QCOMPARE(UBekannteTabellen(2), privat);
    }

    // The 62 article columns of the program are the columns of Stammdaten.
    void stammdatenHasTheArticleColumns()
    {
        const SchemaDescription d = described(QStringLiteral("stock.schema"));
        // The count below is taken from the first table, so Stammdaten has to stay at the head of
        // the description.
        QCOMPARE(d.tables().first().name, QStringLiteral("Stammdaten"));
        QCOMPARE(d.tables().first().columns.size(), 62);
    }

    void generatesBothEngines()
    {
        SchemaDescription d;
        QString error;
        // NR and LAGER carry no "required" yet come out NOT NULL, because they are in the key;
        // NAME gets it from "required", and PREIS stays nullable. The "#" line is dropped while
        // the empty line is kept. The comma inside 'A, B' must not split the value, and the row
        // names two of the eight columns, so the INSERT lists just those two.
        QVERIFY2(d.parse(QStringLiteral("# note, not written\n"
                                        "-- both\n"
                                        "firebird -- Firebird only\n"
                                        "mariadb -- MariaDB only\n"
                                        "\n"
                                        "table Teil\n"
                                        "  NR text 30\n"
                                        "  LAGER integer\n"
                                        "  NAME text 20 required\n"
                                        "  PREIS float\n"
                                        "  ANZAHL smallint\n"
                                        "  TAG date\n"
                                        "  ZEIT datetime\n"
                                        "  TEXT memo\n"
                                        "  key NR LAGER\n"
                                        "end\n"
                                        "index IX_TEIL_NAME Teil NAME PREIS\n"
                                        "descending index IX_TEIL_NEUESTE Teil NR TAG\n"
                                        "row Teil\n"
                                        "  NR 'A, B'\n"
                                        "  LAGER 0\n"
                                        "end\n"),
                         &error),
                 qPrintable(error));
        // In Firebird the direction belongs to the whole index, hence CREATE DESCENDING INDEX with
        // plain columns. The key constraint's name is PK_ plus the table name in capitals: Teil
        // gives PK_TEIL.
        QCOMPARE(d.script(SqlDialect::Firebird),
                 QStringLiteral("-- both\n-- Firebird only\n\nCREATE TABLE Teil (\n"
                                "  NR VARCHAR(30) NOT NULL,\n  LAGER INTEGER NOT NULL,\n  NAME VARCHAR(20) NOT NULL,\n"
                                "  PREIS DOUBLE PRECISION,\n  ANZAHL SMALLINT,\n  TAG DATE,\n  ZEIT TIMESTAMP,\n"
                                "  TEXT BLOB SUB_TYPE TEXT,\n  CONSTRAINT PK_TEIL PRIMARY KEY (NR, LAGER)\n);\n"
                                "CREATE INDEX IX_TEIL_NAME ON Teil (NAME, PREIS);\n"
                                "CREATE DESCENDING INDEX IX_TEIL_NEUESTE ON Teil (NR, TAG);\n"
                                "INSERT INTO Teil (NR, LAGER)\n  VALUES ('A, B', 0);\n"));
        // MariaDB takes the direction per column, so DESC is repeated after NR and TAG. The
        // primary key gets no name, as MariaDB calls it PRIMARY in any case. The utf8mb4_bin
        // collation makes text comparisons case-sensitive.
        QCOMPARE(d.script(SqlDialect::MariaDb),
                 QStringLiteral("-- both\n-- MariaDB only\n\nCREATE TABLE Teil (\n"
                                "  NR VARCHAR(30) NOT NULL,\n  LAGER INT NOT NULL,\n  NAME VARCHAR(20) NOT NULL,\n"
                                "  PREIS DOUBLE,\n  ANZAHL SMALLINT,\n  TAG DATE,\n  ZEIT DATETIME,\n"
                                "  TEXT LONGTEXT,\n  PRIMARY KEY (NR, LAGER)\n"
                                ") ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_bin;\n"
                                "CREATE INDEX IX_TEIL_NAME ON Teil (NAME, PREIS);\n"
                                "CREATE INDEX IX_TEIL_NEUESTE ON Teil (NR DESC, TAG DESC);\n"
                                "INSERT INTO Teil (NR, LAGER)\n  VALUES ('A, B', 0);\n"));
    }

    void faultyDescriptions_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("error");
        // A word that is no known type means the line isn't recognised as a column at all, whereas
        // a known type lacking its length, as in the next row, is a column that is not well
        // formed.
        QTest::newRow("unknown type") << "table T\n  A string\nend\n"
                                      << "line 2: column or \"end\" expected";
        QTest::newRow("text without size") << "table T\n  A text\nend\n"
                                           << "line 2: column A not well formed";
        QTest::newRow("unknown key column") << "table T\n  A integer\n  key B\nend\n"
                                            << "line 3: key column B unknown";
        QTest::newRow("missing end") << "table T\n  A integer\n"
                                     << "line 2: \"end\" missing";
        QTest::newRow("empty table") << "table T\nend\n"
                                     << "line 2: table without columns";
        // The second table is written "t": table names are compared without regard to case, and
        // the message quotes the spelling of the second one.
        QTest::newRow("table twice") << "table T\n  A integer\nend\ntable t\n  A integer\nend\n"
                                     << "line 4: table t twice";
        QTest::newRow("index on unknown table") << "index IX T A\n"
                                                << "line 1: table T unknown";
        QTest::newRow("row of unknown table") << "row T\nend\n"
                                              << "line 1: table T unknown";
        QTest::newRow("stray line") << "CREATE TABLE T (A INTEGER);\n"
                                    << "line 1: not understood: CREATE TABLE T (A INTEGER);";
    }
    void faultyDescriptions()
    {
        QFETCH(QString, text);
        QFETCH(QString, error);
        SchemaDescription d;
        QString fehler;
        QVERIFY(!d.parse(text, &fehler));
        QCOMPARE(fehler, error);
        QVERIFY(d.tables().isEmpty());
        // The script of an empty description is a single line feed, not an empty string.
        QCOMPARE(d.script(SqlDialect::Firebird), QStringLiteral("\n"));
    }
};

TERVANI_TEST_MAIN(SchemaDescriptionTest)
#include "tst_schemadescription.moc"
