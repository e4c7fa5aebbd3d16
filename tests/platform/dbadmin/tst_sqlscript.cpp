// Splitting schema scripts into statements.

#include "dbadmin/SqlScript.h"
#include "TestMain.h"

using DbAdmin::splitSqlScript;

// Feeds scripts to splitSqlScript and compares the statements that come back, without any
// database. The data table covers what may hide a semicolon (strings, quoted identifiers,
// comments) and the script commands that change the terminator. A separate test checks the line
// number stored with each statement.
class TestSqlScript : public QObject {
    Q_OBJECT

private slots:
    void splitsStatements_data();
    void splitsStatements();
    void reportsFirstLineOfEachStatement();
};

void TestSqlScript::splitsStatements_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QStringList>("statements");

    QTest::newRow("two statements, last without terminator")
        << "CREATE TABLE A (X INTEGER);\nINSERT INTO A VALUES (1)"
        << QStringList{"CREATE TABLE A (X INTEGER)", "INSERT INTO A VALUES (1)"};
    // A doubled quote stays inside the string, so the semicolon after it does not split. The text
    // comes back with the quotes still doubled.
    QTest::newRow("semicolon in a string, doubled quotes")
        << "INSERT INTO A VALUES ('it''s; here');SELECT 1 FROM RDB$DATABASE;"
        << QStringList{"INSERT INTO A VALUES ('it''s; here')", "SELECT 1 FROM RDB$DATABASE"};
    QTest::newRow("semicolon in quoted identifiers")
        << "SELECT \"a;b\" FROM T; SELECT `c;d` FROM U;"
        << QStringList{"SELECT \"a;b\" FROM T", "SELECT `c;d` FROM U"};
    // A comment before a statement stays part of its text, while one after the last terminator
    // yields no statement of its own.
    QTest::newRow("line comment with semicolon and quote")
        << "-- don't; split here\nSELECT 1; -- trailing; comment\n"
        << QStringList{"-- don't; split here\nSELECT 1"};
    QTest::newRow("block comment with semicolon and quote")
        << "SELECT /* a; 'b */ 1;\n/* only; a comment */"
        << QStringList{"SELECT /* a; 'b */ 1"};
    QTest::newRow("comment markers inside a string")
        << "INSERT INTO A VALUES ('-- no /* comment'); SELECT 2;"
        << QStringList{"INSERT INTO A VALUES ('-- no /* comment')", "SELECT 2"};
    // Pieces holding only blanks or comments are dropped, so stray terminators never reach a
    // server as empty statements.
    QTest::newRow("blank and comment-only script") << "  \n-- x;\n/* y; */\n ; ;" << QStringList{};
    QTest::newRow("CRLF line ends")
        << "SELECT 1;\r\nSELECT 2;\r\n"
        << QStringList{"SELECT 1", "SELECT 2"};
    // After SET TERM ^ the semicolons in the body are plain text and END^ closes the trigger. The
    // second SET TERM ends with the old ^ and restores the semicolon for SELECT 3. Neither command
    // appears in the result.
    QTest::newRow("SET TERM around a trigger body")
        << "SET TERM ^ ;\nCREATE TRIGGER T FOR A AS\nBEGIN\n  X = 1;\n  Y = 2;\nEND^\nSET TERM ; ^\nSELECT 3;"
        << QStringList{"CREATE TRIGGER T FOR A AS\nBEGIN\n  X = 1;\n  Y = 2;\nEND", "SELECT 3"};
    QTest::newRow("SET TERM without blank before the old terminator")
        << "set term !!;\nEXECUTE BLOCK AS BEGIN END!!\nset term ;!!\nSELECT 4;"
        << QStringList{"EXECUTE BLOCK AS BEGIN END", "SELECT 4"};
    // A DELIMITER line ends with the line itself and needs no terminator, here with CRLF line ends
    // as well.
    QTest::newRow("DELIMITER lines")
        << "DELIMITER //\r\nCREATE TRIGGER T BEFORE INSERT ON A FOR EACH ROW BEGIN SET NEW.X = 1; END//\r\nDELIMITER ;\r\nSELECT 5;"
        << QStringList{"CREATE TRIGGER T BEFORE INSERT ON A FOR EACH ROW BEGIN SET NEW.X = 1; END", "SELECT 5"};
    // The rest is kept as one statement instead of being lost, so the server can report the error.
    QTest::newRow("unclosed string runs to the end")
        << "SELECT 'abc; def" << QStringList{"SELECT 'abc; def"};
}

void TestSqlScript::splitsStatements()
{
    QFETCH(QString, script);
    QFETCH(QStringList, statements);

    QStringList texts;
    for (const DbAdmin::SqlStatement& statement : splitSqlScript(script))
        texts << statement.text;
    QCOMPARE(texts, statements);
}

void TestSqlScript::reportsFirstLineOfEachStatement()
{
    const QString script = QStringLiteral("-- head\n\nSELECT 1;\n/* two\nlines */ SELECT\n2;\nSET TERM ^ ;\n\nSELECT 3^");
    const QList<DbAdmin::SqlStatement> statements = splitSqlScript(script);
    QCOMPARE(statements.size(), 3);
    QCOMPARE(statements.at(0).line, 3);
    QCOMPARE(statements.at(1).line, 5);
    QCOMPARE(statements.at(2).line, 9);
}

TERVANI_TEST_MAIN(TestSqlScript)
#include "tst_sqlscript.moc"
