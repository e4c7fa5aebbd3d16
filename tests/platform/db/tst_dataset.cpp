// The dataset layer against real databases: embedded Firebird always, the
// Firebird server and MariaDB when the test run has started them.
#include "TestMain.h"
#include "ZweiArbeitsplaetzeTest.h"
#include "TestServers.h"

#include "db/Connection.h"
#include "db/DataSource.h"
#include "db/MemDataset.h"
#include "db/Query.h"
#include "dbadmin/FirebirdAdmin.h"
#include "dbadmin/SqlScript.h"

#include <QSignalSpy>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cmath>
#include <limits>
#include <memory>

using namespace Db;

namespace {

// Builds the script for the three test tables; %1 is the memo type and appears twice, %2 the type
// of the change stamp. ART has a primary key, while ORTE and KONF have none on purpose: the tests
// of keyless tables depend on that.
QString schema(bool mysql) {
    const QString memo = mysql ? QStringLiteral("LONGTEXT") : QStringLiteral("BLOB SUB_TYPE TEXT");
    return QStringLiteral(
               "CREATE TABLE ART (ARTIKELNUMMER VARCHAR(30) NOT NULL PRIMARY KEY, BEZ VARCHAR(50), "
               "MENGE DOUBLE PRECISION, GRUPPE VARCHAR(30), DATUM DATE, KLEIN SMALLINT, NOTIZ %1, GEAENDERT %2);\n"
               "CREATE TABLE ORTE (ARTIKELNUMMER VARCHAR(30), LAGER INTEGER, LAGERORT VARCHAR(50), "
               "BESTAND DOUBLE PRECISION);\n"
               "CREATE TABLE KONF (ZAEHLER DOUBLE PRECISION, NUMMER2 DOUBLE PRECISION, TITEL VARCHAR(30), "
               "FARBE INTEGER, HINWEIS %1);\n")
        .arg(memo, mysql ? QStringLiteral("DATETIME") : QStringLiteral("TIMESTAMP"));
}

// The tests compare this text for equality, so it must stay the same as the message the dataset
// layer raises.
const QString ChangedMeanwhile =
    QString::fromUtf8("Der Datensatz wurde inzwischen von einem anderen Benutzer geändert oder gelöscht");

// The dataset must already be in edit or insert mode, otherwise setValue throws. A QVariantMap is
// walked in the order of its keys, not in the order the test wrote them.
void setValues(Dataset& ds, const QVariantMap& values) {
    for (auto it = values.cbegin(); it != values.cend(); ++it) ds.fieldByName(it.key()).setValue(it.value());
}

// The message of a refused post, or empty when it went through.
QString postError(Dataset& ds) {
    try {
        // A post refused by abortOperation returns false without an exception and so gives an
        // empty text too. Callers therefore check the dataset's state or the stored row as well.
        ds.post();
    } catch (const DatabaseError& e) {
        return e.message();
    }
    return {};
}

// Walks the whole list from the first row and so fetches the portions not read yet. It leaves the
// cursor on the last row, with eof set: a test that needs a position must move there again
// afterwards.
QStringList articleNumbers(Dataset& ds) {
    QStringList out;
    ds.first();
    while (!ds.eof()) {
        out << ds.fieldByName("ARTIKELNUMMER").asString();
        ds.next();
    }
    return out;
}

} // namespace

// One run of the layer tests over one kind of database. Subclasses say how
// the two connections (two workstations) reach their database.
class DatasetTest : public TervaniTest::ZweiArbeitsplaetzeTest {
    Q_OBJECT
public:
    using ZweiArbeitsplaetzeTest::ZweiArbeitsplaetzeTest;

protected:
    // The leading :: reaches the free function above. Without it the name would find this
    // override, which would call itself without end.
    QString schema(bool mariaDb) const override { return ::schema(mariaDb); }

    // Reads through workstation B, so it sees what A has committed and not the work of A's open
    // transaction. A failed statement gives -1, which no expected count equals.
    int count(const QString& sql) {
        QSqlQuery q(b->database_());
        if (!q.exec(sql) || !q.next()) return -1;
        return q.value(0).toInt();
    }
    // Reads through B, like count. An error or a missing row gives an invalid QVariant, which also
    // answers isNull with true; a test for NULL should therefore know that the row exists.
    QVariant scalar(const QString& sql) {
        QSqlQuery q(b->database_());
        if (!q.exec(sql) || !q.next()) return {};
        return q.value(0);
    }
    // Returns a query that is set up but not open, so a test can still set portions, parameters,
    // field definitions or events. Without a connection argument it belongs to workstation A.
    std::unique_ptr<Query> query(const QString& sql, Connection* c = nullptr) {
        auto q = std::make_unique<Query>();
        q->setConnection(c ? c : a.get());
        q->setSql(sql);
        return q;
    }
    // An article list with its change date declared as a stamp, as the program declares it.
    std::unique_ptr<Query> articles(Connection* c) {
        auto q = query("SELECT * FROM ART ORDER BY ARTIKELNUMMER", c);
        FieldDef stamp;
        stamp.name = "GEAENDERT";
        stamp.stamp = true;
        // Declares only the stamp. Columns that are not declared still become fields, so the other
        // values of ART stay reachable by name.
        q->setFieldDefs({stamp});
        return q;
    }
    // Compares one stored row, column by column, with the expected values, reading each through B.
    // The QVERIFY and QCOMPARE macros return only from this helper, so a caller must ask
    // QTest::currentTestFailed() before it goes on.
    void verifyStored(const QString& table, const QString& where, const QVariantMap& expected) {
        for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
            const QVariant v = scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(it.key(), table, where));
            // The type of the expected value decides the comparison. NULL is tested first, because
            // a null QVariant would otherwise be compared as an empty text or zero.
            const QVariant& e = it.value();
            const QString what = it.key() + QStringLiteral(": ") + v.toString();
            if (e.isNull()) QVERIFY2(v.isNull(), qPrintable(what));
            else if (e.typeId() == QMetaType::Double) QCOMPARE(v.toDouble(), e.toDouble());
            else if (e.typeId() == QMetaType::QDate) QCOMPARE(v.toDate(), e.toDate());
            else if (e.typeId() == QMetaType::QDateTime) QCOMPARE(v.toDateTime(), e.toDateTime());
            else QCOMPARE(v.toString(), e.toString());
        }
    }

private slots:
    // Qt Test runs this before each test function and each data row, so a test may change the
    // tables freely. The rows are written through B: five articles in ART, one settings row in
    // KONF, and places for A1, A2 and A4, while A3 and A5 have none.
    void init() {
        b->execute("DELETE FROM ORTE");
        b->execute("DELETE FROM ART");
        // GEAENDERT is left out and so starts as NULL, which the stamp case of the concurrent
        // saves relies on.
        const QString ins = "INSERT INTO ART (ARTIKELNUMMER, BEZ, MENGE, GRUPPE, DATUM, KLEIN, NOTIZ) VALUES (?,?,?,?,?,?,?)";
        b->execute(ins, {"A1", "Schraube", 1.5, "Eisen", QDate(2026, 1, 2), 1, QString::fromUtf8("Grüße")});
        b->execute(ins, {"A2", "Mutter", 3.0, "Eisen", QDate(2026, 2, 3), 2, QVariant()});
        b->execute(ins, {"A3", "Scheibe", 0.0, "Blech", QVariant(), 3, QVariant()});
        b->execute(ins, {"A4", "Winkel", 7.25, "Blech", QVariant(), 4, QVariant()});
        b->execute(ins, {"A5", "Dübel", 12.0, "Kunststoff", QVariant(), 5, QVariant()});
        const QString ort = "INSERT INTO ORTE (ARTIKELNUMMER, LAGER, LAGERORT, BESTAND) VALUES (?,?,?,?)";
        b->execute(ort, {"A1", 1, "R1", 1.0});
        b->execute(ort, {"A1", 2, "R2", 0.5});
        b->execute(ort, {"A2", 1, "R1", 3.0});
        // This row and the next are equal in every column. They show whether a change to a table
        // without a key touches one row or both.
        b->execute(ort, {"A4", 1, "R9", 2.0});
        b->execute(ort, {"A4", 1, "R9", 2.0});
        b->execute("DELETE FROM KONF");
        // One settings row with the counter at 41 and FARBE empty; the keyless one-row cases count
        // from these values.
        b->execute("INSERT INTO KONF (ZAEHLER, NUMMER2, TITEL, FARBE, HINWEIS) VALUES (41, 7, 'alt', NULL, 'x')");
    }

    void openReadsInPortionsAndNavigates() {
        auto q = query("SELECT * FROM ART ORDER BY ARTIKELNUMMER");
        // With portions of two, open buffers A1 and A2 only; the other three rows arrive as the
        // cursor moves on.
        q->setFetchRows(2);
        QVERIFY(q->open());
        QCOMPARE(q->bufferedCount(), 2);
        QVERIFY(q->bof());
        QVERIFY(!q->eof());
        QCOMPARE(q->fieldByName("artikelnummer").asString(), QString("A1"));
        // Four steps lead from A1 to A5, across two portion borders.
        for (int i = 0; i < 4; ++i) QVERIFY(q->next());
        QCOMPARE(q->value("ARTIKELNUMMER").toString(), QString("A5"));
        // The end is noticed only by a step that fails: eof turns true, yet the cursor stays on A5
        // and its values remain readable.
        QVERIFY(!q->next());
        QVERIFY(q->eof());
        QCOMPARE(q->value("ARTIKELNUMMER").toString(), QString("A5"));
        QCOMPARE(q->recordCount(), 5);
        QVERIFY(q->prior());
        QCOMPARE(q->recNo(), 4);
        q->first();
        // The start mirrors the end: the failed step leaves the cursor on the first row.
        QVERIFY(!q->prior());
        QVERIFY(q->bof());
        // Unlike a step onto the last row, last sets eof at once.
        QVERIFY(q->last());
        QVERIFY(q->eof());
        QCOMPARE(q->recNo(), 5);
    }

    // Checks the mapping of column types to field types and the German text forms. The stored 1.5
    // reads as "1,5", and 2026-01-02 as "02.01.2026".
    void fieldTypesAndValues() {
        auto q = query("SELECT * FROM ART ORDER BY ARTIKELNUMMER");
        QVERIFY(q->open());
        QCOMPARE(q->fieldByName("BEZ").dataType(), FieldType::String);
        QCOMPARE(q->fieldByName("BEZ").size(), 50);
        QCOMPARE(q->fieldByName("MENGE").dataType(), FieldType::Float);
        QCOMPARE(q->fieldByName("KLEIN").dataType(), FieldType::SmallInt);
        QCOMPARE(q->fieldByName("DATUM").dataType(), FieldType::Date);
        QCOMPARE(q->fieldByName("NOTIZ").asString(), QString::fromUtf8("Grüße"));
        QCOMPARE(q->fieldByName("MENGE").asString(), QString("1,5"));
        QCOMPARE(q->fieldByName("DATUM").asString(), QString("02.01.2026"));
        // The display format changes displayText, here to two decimals, and still writes the
        // decimal comma.
        q->fieldByName("MENGE").setDisplayFormat("#########0.00");
        QCOMPARE(q->fieldByName("MENGE").displayText(), QString("1,50"));
        QVERIFY_THROWS_EXCEPTION(DatabaseError, q->fieldByName("GIBTESNICHT"));
        QVERIFY_THROWS_EXCEPTION(DatabaseError, q->fieldByName("BEZ").setValue("x")); // not in edit mode
    }

    // Declared fields come first, in the order of their declaration, whatever the order of the
    // columns in the table. Columns without a declaration stay available by name but are hidden,
    // as MENGE shows.
    void declaredFieldsOrderAndHideTheRest() {
        auto q = query("SELECT * FROM ART ORDER BY ARTIKELNUMMER");
        q->setFieldDefs({{"BEZ", FieldType::Unknown, 0, false, "Bezeichnung", 20, {}, true},
                         {"ARTIKELNUMMER", FieldType::Unknown, 0, true, "Artikelnummer", 12, {}, true}});
        QVERIFY(q->open());
        QCOMPARE(q->field(0)->fieldName(), QString("BEZ"));
        QCOMPARE(q->field(0)->displayLabel(), QString("Bezeichnung"));
        QCOMPARE(q->field(1)->fieldName(), QString("ARTIKELNUMMER"));
        QVERIFY(q->field(1)->required());
        QVERIFY(!q->fieldByName("MENGE").visible());
        // Moving a field to index 0 pushes the others back, so BEZ goes from 0 to 1.
        q->fieldByName("ARTIKELNUMMER").setIndex(0);
        QCOMPARE(q->field(0)->fieldName(), QString("ARTIKELNUMMER"));
        QCOMPARE(q->fieldByName("BEZ").index(), 1);
    }

    // Follows one row through a posted and a cancelled edit, and checks the posted values through
    // the other connection.
    void editPostWritesAndCancelRestores() {
        auto q = query("SELECT * FROM ART ORDER BY ARTIKELNUMMER");
        QVERIFY(q->open());
        QVERIFY(q->edit());
        QCOMPARE(q->state(), State::Edit);
        q->fieldByName("BEZ").setValue("Schraube M4");
        // Text input takes the decimal comma, so "2,75" is stored as 2.75.
        q->fieldByName("MENGE").setAsString("2,75");
        QVERIFY(q->post());
        QCOMPARE(q->state(), State::Browse);
        QCOMPARE(scalar("SELECT BEZ FROM ART WHERE ARTIKELNUMMER = 'A1'").toString(), QString("Schraube M4"));
        QCOMPARE(scalar("SELECT MENGE FROM ART WHERE ARTIKELNUMMER = 'A1'").toDouble(), 2.75);
        q->edit();
        q->fieldByName("BEZ").setValue("verworfen");
        // Cancel goes back to the values of the last post, "Schraube M4", and not to the
        // "Schraube" read at the start.
        QVERIFY(q->cancel());
        QCOMPARE(q->value("BEZ").toString(), QString("Schraube M4"));
        QVERIFY_THROWS_EXCEPTION(DatabaseError, q->fieldByName("MENGE").setValue("12.5x"));
    }

    void insertAppendDeleteAndRequired() {
        auto q = query("SELECT * FROM ART ORDER BY ARTIKELNUMMER");
        QVERIFY(q->open());
        // Row 3 is A3. The insert puts the new row in its place and moves A3 to the fourth.
        q->setRecNo(3);
        QVERIFY(q->insert());
        QCOMPARE(q->recNo(), 3); // insert places the new row at the cursor
        q->fieldByName("ARTIKELNUMMER").setValue("B1");
        q->fieldByName("BEZ").setValue("Neu");
        QVERIFY(q->post());
        QCOMPARE(count("SELECT COUNT(*) FROM ART WHERE ARTIKELNUMMER = 'B1'"), 1);
        QVERIFY(scalar("SELECT MENGE FROM ART WHERE ARTIKELNUMMER = 'B1'").isNull()); // unassigned stays NULL

        QVERIFY(q->append());
        // Five articles and B1 make six rows, so the appended one is number 7.
        QCOMPARE(q->recNo(), 7);
        q->fieldByName("BEZ").setValue("ohne Nummer");
        q->fieldByName("ARTIKELNUMMER").setRequired(true);
        // A missing required value throws and keeps the row in Insert, so the user can complete it
        // or cancel. The cancel below drops the row and leaves six.
        QVERIFY_THROWS_EXCEPTION(DatabaseError, q->post());
        QCOMPARE(q->state(), State::Insert);
        QVERIFY(q->cancel());
        QCOMPARE(q->recordCount(), 6);

        // Cancelling the appended row leaves the cursor elsewhere, so B1 must be found again
        // before deleteRecord removes the current row.
        QVERIFY(q->locate("ARTIKELNUMMER", "B1"));
        QVERIFY(q->deleteRecord());
        QCOMPARE(count("SELECT COUNT(*) FROM ART WHERE ARTIKELNUMMER = 'B1'"), 0);
        QCOMPARE(q->recordCount(), 5);
    }

    // First records the order of the events for an insert and its post, then lets one Before
    // handler after another abort. An abort makes the call return false without an exception.
    void eventsRunInOrderAndAbortRefusesSilently() {
        auto q = query("SELECT * FROM ART ORDER BY ARTIKELNUMMER");
        QStringList log;
        // Makes a handler that logs its own name. The name is captured by value, as the pointer
        // parameter is gone when the event fires; log is captured by reference and must outlive
        // the dataset's events.
        auto logger = [&log](const char* name) { return [&log, name](Dataset&) { log << name; }; };
        q->BeforeInsert = logger("BeforeInsert");
        q->AfterInsert = logger("AfterInsert");
        q->BeforeScroll = logger("BeforeScroll");
        q->AfterScroll = logger("AfterScroll");
        q->BeforePost = logger("BeforePost");
        q->AfterPost = logger("AfterPost");
        q->OnNewRecord = [&log](Dataset& ds) {
            log << "OnNewRecord";
            ds.fieldByName("GRUPPE").setValue("Vorgabe");
        };
        QVERIFY(q->open());
        // Opening may fire scroll events of its own; only those of the insert and the post are to
        // be compared.
        log.clear();
        QVERIFY(q->insert());
        QVERIFY(!q->modified()); // defaults of OnNewRecord do not count as a change
        q->fieldByName("ARTIKELNUMMER").setValue("C1");
        QVERIFY(q->post());
        QCOMPARE(log, (QStringList{"BeforeInsert", "BeforeScroll", "OnNewRecord", "AfterInsert", "AfterScroll",
                                   "BeforePost", "AfterPost"}));
        QCOMPARE(scalar("SELECT GRUPPE FROM ART WHERE ARTIKELNUMMER = 'C1'").toString(), QString("Vorgabe"));

        // Each refusal leaves the dataset and the database as they were.
        QCOMPARE(q->recNo(), 1); // the new row stays where it was inserted
        // The cursor still stands on the new row C1, while the checks below expect A1.
        QVERIFY(q->locate("ARTIKELNUMMER", "A1"));
        q->BeforePost = [](Dataset&) { abortOperation(); };
        q->edit();
        q->fieldByName("BEZ").setValue("nie");
        QVERIFY(!q->post());
        QCOMPARE(q->state(), State::Edit);
        QCOMPARE(scalar("SELECT BEZ FROM ART WHERE ARTIKELNUMMER = 'A1'").toString(), QString("Schraube"));
        // The edit has to be ended here: next would first try to post it, and BeforePost still
        // aborts. The test of BeforeScroll would then fail to move for the wrong reason.
        q->cancel();

        q->BeforeScroll = [](Dataset&) { abortOperation(); };
        QVERIFY(!q->next());
        QCOMPARE(q->value("ARTIKELNUMMER").toString(), QString("A1"));
        q->BeforeScroll = nullptr;

        q->BeforeInsert = [](Dataset&) { abortOperation(); };
        QVERIFY(!q->insert());
        QCOMPARE(q->state(), State::Browse);

        q->BeforeDelete = [](Dataset&) { abortOperation(); };
        QVERIFY(!q->deleteRecord());
        // Five articles and C1, so the aborted delete has removed nothing.
        QCOMPARE(count("SELECT COUNT(*) FROM ART"), 6);

        q->BeforeEdit = [](Dataset&) { abortOperation(); };
        QVERIFY(!q->edit());
        QCOMPARE(q->state(), State::Browse);
    }

    // Moving the cursor ends a pending edit or insert: a changed row is posted, a new row without
    // input is dropped.
    void scrollingPostsPendingChanges() {
        auto q = query("SELECT * FROM ART ORDER BY ARTIKELNUMMER");
        QVERIFY(q->open());
        q->edit();
        q->fieldByName("BEZ").setValue("beim Weiterblättern");
        // No call to post here: the step itself writes the row before it moves to A2.
        QVERIFY(q->next());
        QCOMPARE(scalar("SELECT BEZ FROM ART WHERE ARTIKELNUMMER = 'A1'").toString(), QString("beim Weiterblättern"));
        // An untouched new row is dropped when the cursor moves on.
        q->insert();
        q->first();
        QCOMPARE(q->recordCount(), 5);
    }

    // The same duplicate key is posted twice. With a handler that returns Abort, post gives false
    // and the error goes to the handler; without a handler it throws.
    void postErrorHandler() {
        auto q = query("SELECT * FROM ART ORDER BY ARTIKELNUMMER");
        QVERIFY(q->open());
        QString seen;
        q->OnPostError = [&seen](Dataset&, const DatabaseError& e) {
            seen = e.message();
            return PostErrorAction::Abort;
        };
        q->insert();
        q->fieldByName("ARTIKELNUMMER").setValue("A2"); // duplicate primary key
        QVERIFY(!q->post());
        QVERIFY(!seen.isEmpty());
        QCOMPARE(q->state(), State::Insert);
        // The refused row is still in Insert; without this cancel the second attempt would begin
        // with a pending row.
        q->cancel();
        q->OnPostError = nullptr;
        q->insert();
        q->fieldByName("ARTIKELNUMMER").setValue("A2");
        QVERIFY_THROWS_EXCEPTION(DatabaseError, q->post());
    }

    // A delete the database refuses reaches OnDeleteError, so a rule that
    // began a transaction before the delete can undo its own work with it.
    void deleteErrorHandler() {
        auto q = query("SELECT * FROM ART ORDER BY ARTIKELNUMMER");
        QVERIFY(q->open());
        QVERIFY(q->locate("ARTIKELNUMMER", "A1"));
        b->execute("DELETE FROM ART WHERE ARTIKELNUMMER = 'A1'"); // another workstation was faster
        // Removes the places of A1 first, in a transaction of A that stays open if the delete of
        // the article fails.
        q->BeforeDelete = [this](Dataset&) {
            a->startTransaction();
            a->execute("DELETE FROM ORTE WHERE ARTIKELNUMMER = 'A1'");
        };
        QString seen;
        // The rollback brings back the two places of A1. Abort then makes deleteRecord return
        // false, with the row still in the list.
        q->OnDeleteError = [this, &seen](Dataset&, const DatabaseError& e) {
            seen = e.message();
            a->rollback();
            return PostErrorAction::Abort;
        };
        QVERIFY(!q->deleteRecord());
        QVERIFY(!seen.isEmpty());
        QVERIFY(!a->inTransaction());
        QCOMPARE(q->fieldByName("ARTIKELNUMMER").asString(), QString("A1"));
        QCOMPARE(q->state(), State::Browse);
        // B sees both places again, so the work of BeforeDelete was undone together with the
        // failed delete.
        QCOMPARE(count("SELECT COUNT(*) FROM ORTE WHERE ARTIKELNUMMER = 'A1'"), 2);

        q->BeforeDelete = nullptr;
        q->OnDeleteError = [](Dataset&, const DatabaseError&) { return PostErrorAction::Fail; };
        // A1 is still the current row and still missing from the database, so the delete fails
        // again. Fail passes the error on as an exception, as does having no handler.
        QVERIFY_THROWS_EXCEPTION(DatabaseError, q->deleteRecord());
        q->OnDeleteError = nullptr;
        QVERIFY_THROWS_EXCEPTION(DatabaseError, q->deleteRecord());
    }

    void postWritesOnlyChangedColumns() {
        auto q = query("SELECT * FROM ART ORDER BY ARTIKELNUMMER");
        QVERIFY(q->open());
        // Another workstation changes the description meanwhile.
        b->execute("UPDATE ART SET BEZ = 'von B' WHERE ARTIKELNUMMER = 'A1'");
        // The dataset still holds the old description "Schraube". If post wrote every column, it
        // would put that back over 'von B'; it writes MENGE alone, so both changes survive.
        q->edit();
        q->fieldByName("MENGE").setValue(9.0);
        QVERIFY(q->post());
        QCOMPARE(scalar("SELECT BEZ FROM ART WHERE ARTIKELNUMMER = 'A1'").toString(), QString("von B"));
        QCOMPARE(scalar("SELECT MENGE FROM ART WHERE ARTIKELNUMMER = 'A1'").toDouble(), 9.0);
    }

    // ORTE has no key, so a post finds its row by the values read before. Of two equal rows just
    // one may change, and a row that no longer has those values must be refused.
    void keylessTableChangesOneRowByOriginalValues() {
        Table t;
        t.setConnection(a.get());
        t.setTableName("ORTE");
        t.setIndexFieldNames("ARTIKELNUMMER;LAGERORT");
        QVERIFY(t.open());
        QVERIFY(t.locate(QStringList{"ARTIKELNUMMER", "LAGERORT"}, QVariantList{"A4", "R9"}));
        t.edit();
        t.fieldByName("BESTAND").setValue(5.0);
        QVERIFY(t.post());
        // Both A4 rows fitted the original values; one now has 5 and the other keeps 2.
        QCOMPARE(count("SELECT COUNT(*) FROM ORTE WHERE ARTIKELNUMMER = 'A4' AND BESTAND = 5"), 1);
        QCOMPARE(count("SELECT COUNT(*) FROM ORTE WHERE ARTIKELNUMMER = 'A4' AND BESTAND = 2"), 1);
        // Deletes the current row. One of the two A4 places has to remain.
        QVERIFY(t.deleteRecord());
        QCOMPARE(count("SELECT COUNT(*) FROM ORTE WHERE ARTIKELNUMMER = 'A4'"), 1);

        // A row changed by another workstation is not overwritten.
        QVERIFY(t.locate("ARTIKELNUMMER", "A2"));
        b->execute("UPDATE ORTE SET BESTAND = 42 WHERE ARTIKELNUMMER = 'A2'");
        // The dataset read BESTAND as 3, while the database now holds 42. No row matches the
        // original values, so the post throws and 42 stays.
        t.edit();
        t.fieldByName("BESTAND").setValue(1.0);
        QVERIFY_THROWS_EXCEPTION(DatabaseError, t.post());
        QCOMPARE(scalar("SELECT BESTAND FROM ORTE WHERE ARTIKELNUMMER = 'A2'").toDouble(), 42.0);
    }

    // Two workstations edit one article from the same read: B saves first
    // through its own dataset, then A. A post matches the key and the
    // original values of the columns it writes; stamps and memos never.
    void concurrentSavesOfOneRow_data() {
        QTest::addColumn<QString>("article");
        QTest::addColumn<QVariantMap>("other"); // saved first, on the other workstation
        QTest::addColumn<QVariantMap>("mine");
        QTest::addColumn<bool>("stored");
        QTest::addColumn<QVariantMap>("after"); // the stored row afterwards
        // A stamp without a time of day: two users who save on the same day write the same value.
        const QDateTime today = QDate::currentDate().startOfDay();
        const QDate d1(2026, 5, 1), d2(2026, 6, 1);
        // B writes GRUPPE, A writes BEZ and MENGE. A's originals "Schraube" and 1.5 are still
        // stored, so the row ends up with all three changes.
        QTest::newRow("different columns merge")
            << "A1" << QVariantMap{{"GRUPPE", "Stahl"}} << QVariantMap{{"BEZ", "Schraube M5"}, {"MENGE", 2.0}} << true
            << QVariantMap{{"BEZ", "Schraube M5"}, {"GRUPPE", "Stahl"}, {"MENGE", 2.0}};
        // BEZ is no longer "Schraube", so A's update finds no row. GRUPPE stays "Eisen" although
        // nobody else changed it: a post is stored whole or not at all.
        QTest::newRow("same text column refused")
            << "A1" << QVariantMap{{"BEZ", "von B"}} << QVariantMap{{"BEZ", "von A"}, {"GRUPPE", "Kupfer"}} << false
            << QVariantMap{{"BEZ", "von B"}, {"GRUPPE", "Eisen"}};
        QTest::newRow("same float column refused")
            << "A4" << QVariantMap{{"MENGE", 8.0}} << QVariantMap{{"MENGE", 9.0}} << false
            << QVariantMap{{"MENGE", 8.0}};
        // B stores the next double above 7.25, about 9e-16 away. The comparison of floats must
        // allow for such a difference, or a value that lost its last bit on the way could never be
        // saved.
        QTest::newRow("float off by a rounding step matches")
            << "A4" << QVariantMap{{"MENGE", std::nextafter(7.25, 8.0)}} << QVariantMap{{"MENGE", 9.0}} << true
            << QVariantMap{{"MENGE", 9.0}};
        // The original "Eisen" meets a NULL, which counts as a change by the other user.
        QTest::newRow("column cleared by the other refused")
            << "A2" << QVariantMap{{"GRUPPE", QVariant()}} << QVariantMap{{"GRUPPE", "Messing"}} << false
            << QVariantMap{{"GRUPPE", QVariant()}};
        // The original is NULL. B has entered a date meanwhile, so the condition that the column
        // is still empty fails.
        QTest::newRow("empty original filled by the other refused")
            << "A3" << QVariantMap{{"DATUM", d1}} << QVariantMap{{"DATUM", d2}} << false << QVariantMap{{"DATUM", d1}};
        // In SQL a comparison with = NULL matches no row, so an empty original needs a condition
        // of its own. Here DATUM is still empty and the post goes through.
        QTest::newRow("empty original still empty")
            << "A3" << QVariantMap{{"BEZ", "von B"}} << QVariantMap{{"DATUM", d2}} << true
            << QVariantMap{{"DATUM", d2}, {"BEZ", "von B"}};
        // GEAENDERT was NULL when A read it and holds today's date after B's save. Were the stamp
        // compared like other columns, each second save would be refused.
        QTest::newRow("stamp set by both on the same day")
            << "A1" << QVariantMap{{"GRUPPE", "Stahl"}, {"GEAENDERT", today}}
            << QVariantMap{{"BEZ", "von A"}, {"GEAENDERT", today}} << true
            << QVariantMap{{"BEZ", "von A"}, {"GRUPPE", "Stahl"}, {"GEAENDERT", today}};
        // Memos are not compared, so the later save wins and replaces B's text.
        QTest::newRow("memo changed by both")
            << "A1" << QVariantMap{{"NOTIZ", "von B"}} << QVariantMap{{"NOTIZ", "von A"}} << true
            << QVariantMap{{"NOTIZ", "von A"}};
        // "Schraube" equals the value A had read, so BEZ does not count as changed. It is neither
        // written nor compared; only KLEIN is, and B's text remains.
        QTest::newRow("same value typed again is not written")
            << "A1" << QVariantMap{{"BEZ", "von B"}} << QVariantMap{{"BEZ", "Schraube"}, {"KLEIN", 9}} << true
            << QVariantMap{{"BEZ", "von B"}, {"KLEIN", 9}};
    }

    // Plays each case in a fixed order: A reads, B reads and saves, A saves. The stored row is
    // checked first, then the error and the state of A's dataset.
    void concurrentSavesOfOneRow() {
        QFETCH(QString, article);
        QFETCH(QVariantMap, other);
        QFETCH(QVariantMap, mine);
        QFETCH(bool, stored);
        QFETCH(QVariantMap, after);
        auto here = articles(a.get());
        // A must read before B saves; opened later, it would have B's values as its originals and
        // no conflict could arise.
        QVERIFY(here->open());
        QVERIFY(here->locate("ARTIKELNUMMER", article));
        const QVariant originalBez = here->value("BEZ");

        auto there = articles(b.get());
        QVERIFY(there->open());
        QVERIFY(there->locate("ARTIKELNUMMER", article));
        QVERIFY(there->edit());
        setValues(*there, other);
        QVERIFY(there->post());

        QVERIFY(here->edit());
        setValues(*here, mine);
        const QString error = postError(*here);
        const QString where = QStringLiteral("ARTIKELNUMMER = '%1'").arg(article);
        verifyStored("ART", where, after);
        // A failure inside verifyStored ends only that helper, so the test has to stop here
        // itself.
        if (QTest::currentTestFailed()) return;
        if (stored) {
            QCOMPARE(error, QString());
            QCOMPARE(here->state(), State::Browse);
            return;
        }
        // Refused as a whole: the row stays in edit, so the user can cancel.
        QCOMPARE(error, ChangedMeanwhile);
        QCOMPARE(here->state(), State::Edit);
        QVERIFY(here->cancel());
        // Cancel restores what this dataset had read, not what B has stored since.
        QCOMPARE(here->value("BEZ"), originalBez);
        // A refused post must not leave a transaction open on A's connection.
        QVERIFY(!a->inTransaction());
    }

    // Floating point originals match after every round trip: read from the
    // server, and written by this dataset and edited again without a re-read.
    void floatOriginalsMatch() {
        // Values that are hard to carry: no short decimal form, very small, and the largest
        // doubles, where a tolerance around the original could overflow. 5e-324 is the smallest
        // double above zero; divided by 7 it becomes 0, so the second edit starts from a zero.
        const double values[] = {0.1 + 0.2, 1.0 / 3.0, -98765.4321, 1e-7, 123456789012.345, 5e-324,
                                 std::numeric_limits<double>::max(), -std::numeric_limits<double>::max()};
        for (double v : values) {
            b->execute("UPDATE ART SET MENGE = ? WHERE ARTIKELNUMMER = 'A1'", {v});
            auto q = articles(a.get());
            QVERIFY(q->open());
            QVERIFY(q->edit());
            // This first post has to match the value as read from the database. The second one
            // must match v / 7.0 as the dataset kept it, without reading the row again.
            q->fieldByName("MENGE").setValue(v / 7.0);
            QCOMPARE(postError(*q), QString());
            QVERIFY(q->edit());
            q->fieldByName("MENGE").setValue(v);
            QCOMPARE(postError(*q), QString());
            QCOMPARE(scalar("SELECT MENGE FROM ART WHERE ARTIKELNUMMER = 'A1'").toDouble(), v);
        }
    }

    // The settings row: no key, one row. Workstation B books (raises a
    // counter in the database); A then saves what the user changed.
    void keylessOneRowTable_data() {
        QTest::addColumn<bool>("oneRow");
        QTest::addColumn<QString>("booking"); // the other workstation's statement, if any
        QTest::addColumn<QVariantMap>("mine");
        QTest::addColumn<bool>("stored");
        QTest::addColumn<QVariantMap>("after");
        // Raises the counter in the database itself, from 41 to 42, after A has read 41.
        const QString booking = "UPDATE KONF SET ZAEHLER = ZAEHLER + 1 WHERE ZAEHLER IS NOT NULL";
        // A's update compares only TITEL, the column it writes, so the booked 42 neither blocks
        // the save nor is overwritten.
        QTest::newRow("setting saved, booked counter intact")
            << true << booking << QVariantMap{{"TITEL", "neu"}} << true
            << QVariantMap{{"ZAEHLER", 42.0}, {"TITEL", "neu"}};
        // FARBE was read as NULL and is still empty, so the new value 3 is stored.
        QTest::newRow("empty original matched")
            << true << booking << QVariantMap{{"FARBE", 3}} << true << QVariantMap{{"ZAEHLER", 42.0}, {"FARBE", 3}};
        // 41 is the value A had read, so it is no change. Written back, it would undo the booking
        // and the next number would be given out twice.
        QTest::newRow("shown counter set again is not written back")
            << true << booking << QVariantMap{{"ZAEHLER", 41.0}, {"TITEL", "neu"}} << true
            << QVariantMap{{"ZAEHLER", 42.0}, {"TITEL", "neu"}};
        // Without a booking the stored counter is still 41, the original, and 100 replaces it.
        QTest::newRow("counter typed by the user")
            << true << QString() << QVariantMap{{"ZAEHLER", 100.0}} << true << QVariantMap{{"ZAEHLER", 100.0}};
        // A really changes the counter, so its original 41 is compared with the stored 42. The
        // whole post is refused, and TITEL keeps "alt" as well.
        QTest::newRow("counter typed while booked elsewhere refused")
            << true << booking << QVariantMap{{"ZAEHLER", 100.0}, {"TITEL", "neu"}} << false
            << QVariantMap{{"ZAEHLER", 42.0}, {"TITEL", "alt"}};
        // NUMMER2 goes from 7 to 8, but A writes only ZAEHLER, whose original 41 still fits.
        QTest::newRow("another counter booked")
            << true << "UPDATE KONF SET NUMMER2 = NUMMER2 + 1" << QVariantMap{{"ZAEHLER", 50.0}} << true
            << QVariantMap{{"ZAEHLER", 50.0}, {"NUMMER2", 8.0}};
        // A memo is not compared and nothing else is written, so the update has no condition left.
        // That can work only because the table has a single row.
        QTest::newRow("memo alone needs no condition")
            << true << "UPDATE KONF SET HINWEIS = 'von B', ZAEHLER = 42" << QVariantMap{{"HINWEIS", "von A"}} << true
            << QVariantMap{{"HINWEIS", "von A"}, {"ZAEHLER", 42.0}};
        // Without the one-row mark the table is treated like ORTE: every comparable original must
        // fit. The booked counter then blocks even a change of TITEL.
        QTest::newRow("without the mark all originals are matched")
            << false << booking << QVariantMap{{"TITEL", "neu"}} << false
            << QVariantMap{{"ZAEHLER", 42.0}, {"TITEL", "alt"}};
    }

    void keylessOneRowTable() {
        QFETCH(bool, oneRow);
        QFETCH(QString, booking);
        QFETCH(QVariantMap, mine);
        QFETCH(bool, stored);
        QFETCH(QVariantMap, after);
        Table t;
        t.setConnection(a.get());
        t.setTableName("KONF");
        // Set before open, so the table is marked before the first row is read.
        t.setOneRowTable(oneRow);
        QVERIFY(t.open());
        // The booking comes after the open, so A's originals are the values from before it. It is
        // committed at once and visible to A's post.
        if (!booking.isEmpty()) {
            b->startTransaction();
            b->execute(booking);
            b->commit();
        }
        QVERIFY(t.edit());
        setValues(t, mine);
        QCOMPARE(postError(t), stored ? QString() : ChangedMeanwhile);
        // KONF has no key; with its one row a condition that is true for all rows is enough.
        verifyStored("KONF", "1 = 1", after);
        if (QTest::currentTestFailed()) return;
        // The post must change the row in place and not add a second one.
        QCOMPARE(count("SELECT COUNT(*) FROM KONF"), 1);
        QCOMPARE(t.state(), stored ? State::Browse : State::Edit);
        // Cancel also returns true in Browse, so the same line ends the stored and the refused
        // cases.
        QVERIFY(t.cancel());
    }

    // startTransaction and commit may be nested; the database sees one transaction, which the
    // outermost call ends.
    void transactionsNestByCount() {
        a->startTransaction();
        a->startTransaction();
        a->execute("INSERT INTO ART (ARTIKELNUMMER) VALUES ('T1')");
        a->commit(); // inner: only the count changes
        QCOMPARE(a->transactionLevel(), 1);
        QCOMPARE(count("SELECT COUNT(*) FROM ART WHERE ARTIKELNUMMER = 'T1'"), 0);
        // One rollback ends the transaction although two were started, and it takes back T1, whose
        // inner commit had stored nothing yet.
        a->rollback();
        QVERIFY(!a->inTransaction());
        QCOMPARE(count("SELECT COUNT(*) FROM ART WHERE ARTIKELNUMMER = 'T1'"), 0);

        a->startTransaction();
        a->execute("INSERT INTO ART (ARTIKELNUMMER) VALUES ('T2')");
        a->commit();
        QCOMPARE(count("SELECT COUNT(*) FROM ART WHERE ARTIKELNUMMER = 'T2'"), 1);
        // A commit without an open transaction is an error and not a silent no-op.
        QVERIFY_THROWS_EXCEPTION(DatabaseError, a->commit());
    }

    // A Savepoint undoes its block when it goes out of scope, unless release was called. S2
    // therefore disappears, while S1 and S3 are stored with the outer commit.
    void savepointUndoesOnlyTheInnerBlock() {
        a->startTransaction();
        a->execute("INSERT INTO ART (ARTIKELNUMMER) VALUES ('S1')");
        {
            Savepoint sp(*a);
            a->execute("INSERT INTO ART (ARTIKELNUMMER) VALUES ('S2')");
            // leaving the block without release rolls it back
        }
        {
            Savepoint sp(*a);
            a->execute("INSERT INTO ART (ARTIKELNUMMER) VALUES ('S3')");
            sp.release();
        }
        a->commit();
        QCOMPARE(count("SELECT COUNT(*) FROM ART WHERE ARTIKELNUMMER = 'S1'"), 1);
        QCOMPARE(count("SELECT COUNT(*) FROM ART WHERE ARTIKELNUMMER = 'S2'"), 0);
        QCOMPARE(count("SELECT COUNT(*) FROM ART WHERE ARTIKELNUMMER = 'S3'"), 1);

        { // without an open transaction the block is a transaction of its own
            // The destructor rolls back and also ends the transaction that the Savepoint began, so
            // S4 is gone and the connection is free again.
            Savepoint sp(*a);
            a->execute("INSERT INTO ART (ARTIKELNUMMER) VALUES ('S4')");
        }
        QVERIFY(!a->inTransaction());
        QCOMPARE(count("SELECT COUNT(*) FROM ART WHERE ARTIKELNUMMER = 'S4'"), 0);
    }

    void cursorOpenedInTransactionSurvivesCommit() {
        a->startTransaction();
        auto q = query("SELECT * FROM ART ORDER BY ARTIKELNUMMER");
        // With portions of one row, most of the result is still unread when the commit ends the
        // transaction. The walk below must deliver all five articles all the same.
        q->setFetchRows(1);
        QVERIFY(q->open());
        a->commit();
        QCOMPARE(articleNumbers(*q), (QStringList{"A1", "A2", "A3", "A4", "A5"}));
        // and a prepared statement is renewed for the next transaction
        a->startTransaction();
        QVERIFY(q->refresh());
        a->rollback();
        // The transaction of the last read has been rolled back, so refresh must run its statement
        // in a new one.
        QVERIFY(q->refresh());
        QCOMPARE(q->recordCount(), 5);
    }

    // reread runs the prepared statement again with the values as they stand:
    // in whatever transaction is open then, so it reads what a new statement would.
    void rereadRunsTheStatementAgain() {
        auto q = query("SELECT ARTIKELNUMMER, LAGERORT FROM ORTE WHERE LAGER = :P1 AND LAGERORT = :P2 "
                       "ORDER BY ARTIKELNUMMER");
        q->setParam("P1", 1);
        q->setParam("P2", "R1");
        QStringList events;
        // Counting the open and close events tells a reread in place, which fires neither, from
        // closing and opening again.
        q->AfterOpen = [&](Dataset&) { events << "open"; };
        q->AfterClose = [&](Dataset&) { events << "close"; };
        q->reread(); // closed: opens
        QCOMPARE(articleNumbers(*q), (QStringList{"A1", "A2"}));
        QSignalSpy resets(q.get(), &Dataset::rowsReset);
        // Leaves the first row, so that recNo 1 after the reread shows that the cursor went back
        // to the start.
        q->next();
        q->setParam("P2", "R9");
        q->reread();
        // Attached views get one reset for the new rows, and the dataset was not closed in
        // between.
        QCOMPARE(resets.count(), 1);
        QCOMPARE(events, QStringList{"open"});
        QCOMPARE(q->recNo(), 1);
        QCOMPARE(articleNumbers(*q), (QStringList{"A4", "A4"}));

        const QString ort = "INSERT INTO ORTE (ARTIKELNUMMER, LAGER, LAGERORT, BESTAND) VALUES (?, 1, 'R9', 1)";
        a->startTransaction();
        a->execute(ort, {"A5"});
        q->reread();
        QCOMPARE(articleNumbers(*q), (QStringList{"A4", "A4", "A5"})); // the open transaction's own row
        a->rollback();
        q->reread();
        QCOMPARE(articleNumbers(*q), (QStringList{"A4", "A4"}));
        b->execute(ort, {"A3"}); // committed by the other workstation
        q->reread();
        QCOMPARE(articleNumbers(*q), (QStringList{"A3", "A4", "A4"}));

        // A new session prepares the statement afresh.
        a->disconnect();
        // Disconnecting closes the datasets of the connection, hence the "close" in the events
        // below.
        QVERIFY(!q->active());
        a->connect();
        // The dataset is closed, so reread opens it. The parameters 1 and "R9" are still set and
        // find A3 and the two A4 rows.
        q->reread();
        QCOMPARE(q->recordCount(), 3);
        QCOMPARE(events, (QStringList{"open", "close", "open"}));
    }

    // A read the database refuses leaves the dataset closed; the next one works.
    void failedRereadClosesTheDataset() {
        auto q = query("SELECT ARTIKELNUMMER FROM ART WHERE KLEIN = :P1");
        q->setParam("P1", 2);
        QVERIFY(q->open());
        QSignalSpy resets(q.get(), &Dataset::rowsReset);
        // A text that is no number, for a SMALLINT column: Firebird refuses the conversion when
        // the statement runs.
        q->setParam("P1", "keine Zahl");
        if (a->isMySql()) QSKIP("MariaDB compares a text with a number without an error");
        QVERIFY_THROWS_EXCEPTION(DatabaseError, q->reread());
        QVERIFY(!q->active());
        // The failed read signals one reset, so views don't keep showing rows of a closed dataset.
        QCOMPARE(resets.count(), 1);
        q->setParam("P1", 3);
        // The parameter is valid again, and reread opens the closed dataset with it.
        q->reread();
        QCOMPARE(q->value("ARTIKELNUMMER").toString(), QString("A3"));
    }

    // The detail's parameter :Artikelnummer takes its value from the master's field of that name,
    // regardless of case. Each move of the master reads the detail again: two places for A1, one
    // for A2, none for A3.
    void detailFollowsMasterByParameter() {
        auto master = query("SELECT * FROM ART ORDER BY ARTIKELNUMMER");
        DataSource src(master.get());
        auto detail = query("SELECT * FROM ORTE WHERE ARTIKELNUMMER = :Artikelnummer ORDER BY LAGERORT");
        detail->setMasterSource(&src);
        QVERIFY(master->open());
        QVERIFY(detail->open());
        QCOMPARE(detail->recordCount(), 2);
        int afterScrolls = 0;
        // Counts from here on, so it shows that the detail fires its own AfterScroll when only the
        // master is moved.
        detail->AfterScroll = [&afterScrolls](Dataset&) { ++afterScrolls; };
        master->next();
        QCOMPARE(detail->recordCount(), 1);
        QCOMPARE(detail->value("LAGERORT").toString(), QString("R1"));
        QVERIFY(afterScrolls > 0);
        master->next();
        QVERIFY(detail->isEmpty());
        // While the master's controls are off, the detail does not follow.
        master->disableControls();
        master->first();
        QVERIFY(detail->isEmpty());
        // The master went back to A1 while its controls were off. Switching them on makes the
        // detail catch up in one step and show A1's two places.
        master->enableControls();
        QCOMPARE(detail->recordCount(), 2);
        // An explicitly given parameter wins over the master.
        detail->close();
        detail->setParam("Artikelnummer", "A4");
        detail->open();
        QCOMPARE(detail->recordCount(), 2);
    }

    // A detail re-read runs its statement again with the value bound now: in
    // whatever transaction is open at that moment, and never on a session
    // that has been closed since.
    void detailReReadsAcrossTransactionsAndReconnects() {
        auto master = query("SELECT * FROM ART ORDER BY ARTIKELNUMMER");
        DataSource src(master.get());
        auto detail = query("SELECT * FROM ORTE WHERE ARTIKELNUMMER = :Artikelnummer ORDER BY LAGERORT");
        detail->setMasterSource(&src);
        QVERIFY(master->open());
        QVERIFY(detail->open());
        QCOMPARE(detail->recordCount(), 2);
        a->startTransaction();
        // Written by A itself in its open transaction, so the detail on the same connection must
        // see it. 'R0' sorts before 'R1' and thus becomes the first row.
        a->execute("INSERT INTO ORTE (ARTIKELNUMMER, LAGER, LAGERORT, BESTAND) VALUES ('A2', 1, 'R0', 1)");
        master->next();
        QCOMPARE(detail->recordCount(), 2); // A2's row and the one written in this transaction
        QCOMPARE(detail->value("LAGERORT").toString(), QString("R0"));
        a->rollback();
        // A rollback alone doesn't read the detail again; leaving A2 and coming back does.
        master->prior();
        master->next();
        QCOMPARE(detail->recordCount(), 1);
        QCOMPARE(detail->value("LAGERORT").toString(), QString("R1"));

        a->disconnect();
        a->connect();
        // The disconnect closed both datasets, and connecting again does not open them. The master
        // comes first, since it supplies the detail's parameter.
        QVERIFY(master->open());
        QVERIFY(detail->open());
        QCOMPARE(detail->recordCount(), 2);
        QVERIFY(master->locate("ARTIKELNUMMER", "A4"));
        QCOMPARE(detail->recordCount(), 2);
        QVERIFY(master->locate("ARTIKELNUMMER", "A5"));
        QVERIFY(detail->isEmpty());
        // Another text is prepared anew.
        detail->setSql("SELECT LAGER FROM ORTE WHERE ARTIKELNUMMER = :Artikelnummer");
        QVERIFY(master->locate("ARTIKELNUMMER", "A1"));
        QVERIFY(detail->open());
        // One field instead of the four of ORTE proves that the new text was prepared and the old
        // statement dropped.
        QCOMPARE(detail->fieldCount(), 1);
        QCOMPARE(detail->recordCount(), 2);
    }

    // Here the link is made by field names instead of a parameter in the SQL text: the table shows
    // the rows whose ARTIKELNUMMER equals the master's.
    void detailFollowsMasterByLinkedFields() {
        auto master = query("SELECT * FROM ART ORDER BY ARTIKELNUMMER");
        DataSource src(master.get());
        Table detail;
        detail.setConnection(a.get());
        detail.setTableName("ORTE");
        // Desc applies to the field it follows. A1 lies in stores 1 and 2, so store 2 with R2
        // comes first.
        detail.setIndexFieldNames("LAGER Desc;LAGERORT Desc");
        detail.setMasterSource(&src);
        detail.setMasterFields("ARTIKELNUMMER", "ARTIKELNUMMER");
        QVERIFY(master->open());
        QVERIFY(detail.open());
        QCOMPARE(detail.recordCount(), 2);
        QCOMPARE(detail.value("LAGERORT").toString(), QString("R2")); // descending order
        QVERIFY(master->locate("ARTIKELNUMMER", "A4"));
        QCOMPARE(detail.recordCount(), 2);
        QVERIFY(master->locate("ARTIKELNUMMER", "A5"));
        QVERIFY(detail.isEmpty());
        // A new detail row under the current master.
        master->first();
        detail.append();
        // The test sets the linking field itself, so that the new row belongs to the current
        // master.
        detail.fieldByName("ARTIKELNUMMER").setValue(master->value("ARTIKELNUMMER"));
        detail.fieldByName("LAGER").setValue(3);
        detail.fieldByName("LAGERORT").setValue("R3");
        QVERIFY(detail.post());
        QCOMPARE(count("SELECT COUNT(*) FROM ORTE WHERE ARTIKELNUMMER = 'A1'"), 3);
    }

    // Sorting and filtering work on the rows held by the dataset. The SQL text stays as it is, and
    // removing both brings back the order of the query.
    void clientSortAndFilterKeepTheCurrentRecord() {
        auto q = query("SELECT * FROM ART ORDER BY ARTIKELNUMMER");
        // Only part of the rows has been fetched at first, yet the sort has to cover all five.
        q->setFetchRows(2);
        QVERIFY(q->open());
        q->locate("ARTIKELNUMMER", "A4");
        // By group first: Blech with A4 and A3, Eisen with A2 and A1, then Kunststoff with A5.
        // Within a group the article numbers run downwards.
        q->setSortedFields("GRUPPE,ARTIKELNUMMER Desc");
        QCOMPARE(q->value("ARTIKELNUMMER").toString(), QString("A4"));
        QCOMPARE(articleNumbers(*q), (QStringList{"A4", "A3", "A2", "A1", "A5"}));
        // Keeps 7.25, 3.0 and 12.0 and hides 0.0 and 1.5. The rows that remain keep the sorted
        // order.
        q->setFilter([](const RecordView& r) { return r.value("MENGE").toDouble() > 2.0; });
        q->setFiltered(true);
        QCOMPARE(articleNumbers(*q), (QStringList{"A4", "A2", "A5"}));
        q->setFiltered(false);
        q->setSortedFields(QString());
        QCOMPARE(articleNumbers(*q), (QStringList{"A1", "A2", "A3", "A4", "A5"}));
        // the sort survives a re-read
        q->setSortedFields("MENGE Desc");
        QVERIFY(q->refresh());
        QCOMPARE(articleNumbers(*q).first(), QString("A5"));
    }

    // The cached rows give back what the database holds (NULL apart from an
    // empty text, a long memo, dates, decimals) through sort, edit, insert
    // and delete, and a bookmark taken before the sort finds its row.
    void cachedRowsKeepTheDatabaseValues() {
        // 23 characters repeated 4000 times make 92,000, well beyond the length of a VARCHAR, so
        // the memo has to pass through whole.
        const QString longText = QString::fromUtf8("Notiz mit Umlauten äöü ").repeated(4000);
        b->execute("UPDATE ART SET BEZ = '' WHERE ARTIKELNUMMER = 'A3'");
        b->execute("UPDATE ART SET BEZ = NULL WHERE ARTIKELNUMMER = 'A4'");
        b->execute("UPDATE ART SET NOTIZ = ?, MENGE = ? WHERE ARTIKELNUMMER = 'A2'", {longText, 1234.5678});
        auto q = query("SELECT * FROM ART ORDER BY ARTIKELNUMMER");
        q->setFetchRows(2);
        QVERIFY(q->open());
        QVERIFY(q->locate("ARTIKELNUMMER", "A2"));
        const Bookmark a2 = q->bookmark();
        q->setSortedFields("BEZ");
        // NULL sorts before the empty text and that before any other: A4 is NULL, A3 empty, then
        // Dübel, Mutter and Schraube.
        QCOMPARE(articleNumbers(*q), (QStringList{"A4", "A3", "A5", "A2", "A1"}));
        // The bookmark was taken when A2 was in second place; it now stands fourth. The bookmark
        // follows the row and not the position.
        QVERIFY(q->gotoBookmark(a2));
        QCOMPARE(q->fieldByName("NOTIZ").asString(), longText);
        QCOMPARE(q->fieldByName("MENGE").asFloat(), 1234.5678);
        QCOMPARE(q->fieldByName("DATUM").asDate(), QDate(2026, 2, 3));
        QVERIFY(q->locate("ARTIKELNUMMER", "A4"));
        QVERIFY(q->fieldByName("BEZ").isNull());
        QVERIFY(q->fieldByName("DATUM").isNull());
        QVERIFY(q->locate("ARTIKELNUMMER", "A3"));
        // An empty text must not turn into NULL in the cache; the next line alone could not tell
        // them apart.
        QVERIFY(!q->fieldByName("BEZ").isNull());
        QCOMPARE(q->fieldByName("BEZ").asString(), QString(""));

        QVERIFY(q->edit());
        q->fieldByName("BEZ").setValue("Zange");
        q->fieldByName("DATUM").setValue(QDate(2027, 1, 1));
        QVERIFY(q->post());
        verifyStored("ART", "ARTIKELNUMMER = 'A3'", {{"BEZ", "Zange"}, {"DATUM", QDate(2027, 1, 1)}});
        QCOMPARE(q->fieldByName("DATUM").asDate(), QDate(2027, 1, 1));
        // Sorting again puts the edited A3, now "Zange", at the end.
        q->setSortedFields("BEZ");
        QCOMPARE(articleNumbers(*q), (QStringList{"A4", "A5", "A2", "A1", "A3"}));

        QVERIFY(q->append());
        // A6 gets an empty BEZ on purpose: an assigned empty text is stored as such, while a field
        // left alone stays NULL.
        setValues(*q, {{"ARTIKELNUMMER", "A6"}, {"BEZ", ""}, {"MENGE", 0.125}});
        QVERIFY(q->post());
        QCOMPARE(scalar("SELECT BEZ FROM ART WHERE ARTIKELNUMMER = 'A6'").toString(), QString(""));
        QVERIFY(!scalar("SELECT BEZ FROM ART WHERE ARTIKELNUMMER = 'A6'").isNull());
        QVERIFY(!q->fieldByName("BEZ").isNull());
        QCOMPARE(q->fieldByName("MENGE").asFloat(), 0.125);
        QVERIFY(q->locate("ARTIKELNUMMER", "A1"));
        QVERIFY(q->deleteRecord());
        // Five articles, one added and one deleted.
        QCOMPARE(q->recordCount(), 5);
        QVERIFY(q->gotoBookmark(a2));
        QCOMPARE(q->fieldByName("NOTIZ").asString(), longText);
        q->setSortedFields("BEZ Desc");
        // The exact reverse of the ascending order, so A6 with its empty text comes before A4 with
        // NULL.
        QCOMPARE(articleNumbers(*q), (QStringList{"A3", "A2", "A5", "A6", "A4"}));
    }

    // Refresh reads the list again and looks for the current record by its key, falling back to
    // the row number when the record is gone.
    void refreshKeepsTheRecordByKey() {
        auto q = query("SELECT * FROM ART ORDER BY ARTIKELNUMMER");
        QVERIFY(q->open());
        q->locate("ARTIKELNUMMER", "A3");
        b->execute("INSERT INTO ART (ARTIKELNUMMER) VALUES ('A0')");
        QVERIFY(q->refresh());
        QCOMPARE(q->value("ARTIKELNUMMER").toString(), QString("A3"));
        // The new A0 sorts first and moves A3 from row 3 to row 4.
        QCOMPARE(q->recNo(), 4);
        // The record is gone: the position is kept.
        b->execute("DELETE FROM ART WHERE ARTIKELNUMMER = 'A3'");
        QVERIFY(q->refresh());
        QCOMPARE(q->recNo(), 4);
        // The list is now A0, A1, A2, A4, A5, and its fourth row is A4.
        QCOMPARE(q->value("ARTIKELNUMMER").toString(), QString("A4"));
    }

    void refreshRecordReReadsOnlyTheCurrentRow() {
        auto q = query("SELECT * FROM ART ORDER BY ARTIKELNUMMER");
        q->setFetchRows(2);
        QVERIFY(q->open());
        q->locate("ARTIKELNUMMER", "A3");
        b->execute("UPDATE ART SET BEZ = 'neu' WHERE ARTIKELNUMMER IN ('A1', 'A3')");
        b->execute("INSERT INTO ART (ARTIKELNUMMER) VALUES ('A0')");
        QVERIFY(q->refreshRecord());
        // A0 is in the database but not in this list, so A3 is still row 3: one row was read again
        // and not the whole query.
        QCOMPARE(q->recNo(), 3);
        QCOMPARE(q->value("BEZ").toString(), QString("neu"));
        QCOMPARE(q->value("NOTIZ"), q->fieldByName("NOTIZ").value()); // every column re-read
        q->first();
        QCOMPARE(q->value("BEZ").toString(), QString("Schraube")); // the others stay as read
        QCOMPARE(q->recordCount(), 5);
        // A record another workstation deleted leaves the list.
        q->locate("ARTIKELNUMMER", "A4");
        b->execute("DELETE FROM ART WHERE ARTIKELNUMMER = 'A4'");
        // A deleted record is no error: the call returns true, the row leaves the list and the
        // cursor comes to stand on A5.
        QVERIFY(q->refreshRecord());
        QCOMPARE(q->recordCount(), 4);
        QCOMPARE(q->value("ARTIKELNUMMER").toString(), QString("A5"));
        // Without a key it re-reads the whole list.
        Table t;
        t.setConnection(a.get());
        t.setTableName("ORTE");
        QVERIFY(t.open());
        b->execute("INSERT INTO ORTE (ARTIKELNUMMER) VALUES ('A9')");
        QVERIFY(t.refreshRecord());
        // Five places and the new one. Without a key the single row can't be found again, so the
        // list is read anew.
        QCOMPARE(t.recordCount(), 6);
    }

    void locateOptions_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("options");
        // The article that locate should stop on; an empty text stands for a miss.
        QTest::addColumn<QString>("found");
        QTest::newRow("exact") << "BEZ" << QVariant("Mutter") << int(LocateNone) << "A2";
        QTest::newRow("case differs") << "BEZ" << QVariant("mutter") << int(LocateNone) << "";
        QTest::newRow("case-insensitive") << "BEZ" << QVariant("mutter") << int(CaseInsensitive) << "A2";
        // Schraube and Scheibe both begin with "Sch"; the search takes the first in list order,
        // A1.
        QTest::newRow("partial") << "BEZ" << QVariant("Sch") << int(PartialKey) << "A1";
        // "sche" rules out Schraube, which goes on with "r", and finds Scheibe in A3.
        QTest::newRow("partial, any case") << "BEZ" << QVariant("sche") << int(PartialKey | CaseInsensitive) << "A3";
        // The text "7,25" is compared with a float column, in the form with the decimal comma in
        // which the field shows it.
        QTest::newRow("number as text") << "MENGE" << QVariant("7,25") << int(LocateNone) << "A4";
        // Ignoring case has to work for umlauts too: "dübel" finds "Dübel".
        QTest::newRow("umlaut") << "BEZ" << QVariant(QString::fromUtf8("dübel")) << int(CaseInsensitive) << "A5";
        QTest::newRow("missing") << "BEZ" << QVariant("Nagel") << int(CaseInsensitive) << "";
    }
    void locateOptions() {
        QFETCH(QString, field);
        QFETCH(QVariant, value);
        QFETCH(int, options);
        QFETCH(QString, found);
        auto q = query("SELECT * FROM ART ORDER BY ARTIKELNUMMER");
        // Portions of one row, so that rows are also fetched singly on the way to the end.
        q->setFetchRows(1);
        QVERIFY(q->open());
        q->last(); // a miss leaves the cursor where it was
        // The cursor stands on the last row, yet A1 is found: locate searches the whole list and
        // not just the rows after the cursor.
        QCOMPARE(q->locate(field, value, options), !found.isEmpty());
        QCOMPARE(q->value("ARTIKELNUMMER").toString(), found.isEmpty() ? QString("A5") : found);
    }

    // A bookmark belongs to a row. Once that row is deleted it is invalid, and going to it returns
    // false without an exception.
    void bookmarks() {
        auto q = query("SELECT * FROM ART ORDER BY ARTIKELNUMMER");
        QVERIFY(q->open());
        q->setRecNo(2);
        const Bookmark bm = q->bookmark();
        q->last();
        QVERIFY(q->gotoBookmark(bm));
        QCOMPARE(q->value("ARTIKELNUMMER").toString(), QString("A2"));
        q->deleteRecord();
        QVERIFY(!q->bookmarkValid(bm));
        QVERIFY(!q->gotoBookmark(bm));
    }

    // Changes to a read-only query throw. They don't merely return false, as an aborting handler
    // would make them do.
    void readOnlyQueryRefusesChanges() {
        ReadOnlyQuery q;
        q.setConnection(a.get());
        q.setSql("SELECT * FROM ART");
        QVERIFY(q.open());
        QVERIFY_THROWS_EXCEPTION(DatabaseError, q.edit());
        QVERIFY_THROWS_EXCEPTION(DatabaseError, q.insert());
        QVERIFY_THROWS_EXCEPTION(DatabaseError, q.deleteRecord());
    }

    void execSqlAndErrorsCarryTheDatabaseText() {
        auto q = query("UPDATE ART SET MENGE = MENGE + :P1 WHERE GRUPPE = :P2");
        q->setParam("P1", 1.0);
        q->setParam("P2", "Eisen");
        // execSql returns the number of rows changed: A1 and A2 are in group Eisen.
        QCOMPARE(q->execSql(), 2);
        QCOMPARE(scalar("SELECT MENGE FROM ART WHERE ARTIKELNUMMER = 'A2'").toDouble(), 4.0);
        auto bad = query("SELECT * FROM GIBTESNICHT");
        try {
            bad->open();
            QFAIL("no error");
        } catch (const DatabaseError& e) {
            // The error must carry the database's own text with the table name. Case is ignored,
            // since servers report names differently.
            QVERIFY2(e.message().contains("GIBTESNICHT", Qt::CaseInsensitive), qPrintable(e.message()));
        }
        QVERIFY(!bad->active());
    }

    void dataSourceSignals() {
        auto q = query("SELECT * FROM ART ORDER BY ARTIKELNUMMER");
        DataSource src(q.get());
        int records = 0, states = 0;
        QStringList fields;
        // One handler receives both kinds of news: a null field means the record changed,
        // otherwise the named field did. The casts to void give both branches of the conditional
        // the same type.
        src.OnDataChange = [&](DataSource&, Field* f) { f ? void(fields << f->fieldName()) : void(++records); };
        src.OnStateChange = [&](DataSource&) { ++states; };
        QVERIFY(q->open());
        QVERIFY(records >= 1);
        QVERIFY(states >= 1);
        // Opening may report more than one change, so the counters start anew before the single
        // step that must report exactly one.
        records = states = 0;
        q->next();
        QCOMPARE(records, 1);
        q->edit();
        q->fieldByName("BEZ").setValue("x");
        QCOMPARE(fields, QStringList{"BEZ"});
        QCOMPARE(src.state(), State::Edit);
        // Ends the edit, so that the step below neither posts nor reports on account of it.
        q->cancel();
        // A disabled source passes nothing on, although the dataset itself still moves.
        src.setEnabled(false);
        records = 0;
        q->next();
        QCOMPARE(records, 0);
    }
};

// Qt Test also runs the private slots inherited from DatasetTest, so this class needs only to
// choose the backend. The same holds for the two below.
class EmbeddedFirebirdTest : public DatasetTest {
    Q_OBJECT
public:
    EmbeddedFirebirdTest() : DatasetTest("firebird", TervaniTest::Backend::Lokal) {}
};

class ServerFirebirdTest : public DatasetTest {
    Q_OBJECT
public:
    ServerFirebirdTest() : DatasetTest("firebird-server", TervaniTest::Backend::FirebirdServer) {}
};

class MariaDbTest : public DatasetTest {
    Q_OBJECT
public:
    MariaDbTest() : DatasetTest("mariadb", TervaniTest::Backend::MariaDb) {}
};

// Runs the same tests once for each of the three backends. A new backend needs a subclass of its
// own and an entry here.
TERVANI_TEST_MAIN_ALL(EmbeddedFirebirdTest, ServerFirebirdTest, MariaDbTest)

#include "tst_dataset.moc"
