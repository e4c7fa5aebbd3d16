// The column store of a dataset's rows: every value comes back exactly as it
// was stored, and a dataset over it sorts, filters, edits and bookmarks its
// cached rows as before.
#include "TestMain.h"

#include "db/MemDataset.h"
#include "db/RowStore.h"

#include <cmath>
#include <limits>

using namespace Db;

namespace {

// Same type, same NULL-ness, same value; a text also keeps null apart from empty.
bool same(const QVariant& a, const QVariant& b) {
    // QVariant's own comparison converts between numeric types, so an int 1 would equal a double
    // 1.0. Checking the type first makes a change of type count as a difference, and lets the
    // checks below take b to have the type of a.
    if (a.metaType() != b.metaType() || a.isNull() != b.isNull()) return false;
    // QString() and QString("") compare equal, so only isNull on the text itself tells them apart.
    if (a.typeId() == QMetaType::QString && a.toString().isNull() != b.toString().isNull()) return false;
    // NaN is unequal to itself, so the plain comparison at the end would reject a NaN that came
    // back correctly.
    if (a.typeId() == QMetaType::Double && std::isnan(a.toDouble())) return std::isnan(b.toDouble());
    // QDateTime compares moments in time, so a UTC value returned as local time would pass. The
    // time spec is therefore checked as well, and the text down to milliseconds; two invalid
    // timestamps both give an empty text.
    if (a.typeId() == QMetaType::QDateTime)
        return a.toDateTime().timeSpec() == b.toDateTime().timeSpec() &&
               a.toDateTime().toString(Qt::ISODateWithMs) == b.toDateTime().toString(Qt::ISODateWithMs);
    return a == b;
}

// Cutting the text to 40 characters keeps the long text row, 420000 characters, out of the failure
// message.
QString describe(const QVariant& v) {
    return QStringLiteral("%1 null=%2 '%3'").arg(QString::fromLatin1(v.typeName())).arg(v.isNull()).arg(v.toString().left(40));
}

FieldDef def(const QString& name, FieldType type) {
    FieldDef d;
    d.name = name;
    d.type = type;
    return d;
}

// Rows go in through append, setValue and post, the same path an edit takes, so the dataset fills
// its own row cache. The field definitions have to be set before open.
std::unique_ptr<MemDataset> dataset(const QVector<QVector<QVariant>>& rows) {
    auto ds = std::make_unique<MemDataset>();
    ds->setFieldDefs({def("NR", FieldType::Integer), def("BEZ", FieldType::String), def("PREIS", FieldType::Float),
                      def("DATUM", FieldType::Date)});
    ds->open();
    for (const auto& r : rows) {
        ds->append();
        // The position in the row picks the field, so the values must stand in the order NR, BEZ,
        // PREIS, DATUM. An invalid QVariant is skipped and its field stays unassigned, which is
        // how row 2 of the dataset test gets its NULLs.
        for (int c = 0; c < r.size(); ++c)
            if (r[c].isValid()) ds->fieldByName(ds->field(c)->fieldName()).setValue(r[c]);
        ds->post();
    }
    return ds;
}

// Reads one field over all visible rows in the current order. It moves the cursor to the end, so a
// test that needs a certain row afterwards has to locate it or go to a bookmark again.
QStringList column(Dataset& ds, const QString& name) {
    QStringList out;
    ds.first();
    while (!ds.eof()) {
        const QVariant v = ds.value(name);
        // The marker keeps NULL apart from an empty text, which toString alone would not.
        out << (v.isNull() ? QStringLiteral("<null>") : v.toString());
        ds.next();
    }
    return out;
}

} // namespace

// The first four tests drive RowStore directly by row and column index. The last one works through
// MemDataset and checks that sorting, filtering, bookmarks and reopening still give the right
// rows.
class RowStoreTest : public QObject {
    Q_OBJECT
private slots:
    void valuesComeBackExactly_data() {
        QTest::addColumn<QVariant>("value");
        QTest::newRow("untyped NULL") << QVariant();
        QTest::newRow("typed NULL text") << QVariant(QMetaType::fromType<QString>());
        QTest::newRow("typed NULL number") << QVariant(QMetaType::fromType<double>());
        QTest::newRow("typed NULL date") << QVariant(QMetaType::fromType<QDate>());
        // This value has a type and is not NULL, although its text is null. Together with the
        // typed NULL above and the empty text below it makes three states that must not merge into
        // one.
        QTest::newRow("null text, not NULL") << QVariant(QString());
        QTest::newRow("empty text") << QVariant(QString(""));
        QTest::newRow("text") << QVariant(QString::fromUtf8("Schraube M8 verzinkt, Größe 2"));
        // The four UTF-8 bytes become two UTF-16 units, a surrogate pair that has to stay
        // together.
        QTest::newRow("text beyond the basic plane") << QVariant(QString::fromUtf8("Kiste \xF0\x9F\x93\xA6 groß"));
        QTest::newRow("long text") << QVariant(QString::fromUtf8("Längere Notiz ").repeated(30000));
        QTest::newRow("int") << QVariant(-42);
        QTest::newRow("smallest int64") << QVariant(std::numeric_limits<qint64>::min());
        // Above 2147483647, so it would turn negative if it were kept as a signed 32-bit number.
        QTest::newRow("uint") << QVariant(4000000000u);
        // The sum is 0.30000000000000004 and not 0.3, so a detour through a shortened text would
        // show.
        QTest::newRow("decimals") << QVariant(0.1 + 0.2);
        QTest::newRow("tiny negative") << QVariant(-1e-300);
        QTest::newRow("not a number") << QVariant(std::nan(""));
        QTest::newRow("float") << QVariant(2.5f);
        QTest::newRow("bool") << QVariant(true);
        QTest::newRow("date") << QVariant(QDate(2026, 2, 28));
        QTest::newRow("invalid date") << QVariant(QDate());
        QTest::newRow("time") << QVariant(QTime(23, 59, 58, 999));
        // In Central European time this is the last second before the clocks go forward, where a
        // conversion to UTC and back could slip by an hour.
        QTest::newRow("local timestamp") << QVariant(QDateTime(QDate(2026, 3, 29), QTime(1, 59, 59)));
        QTest::newRow("utc timestamp") << QVariant(QDateTime(QDate(1999, 12, 31), QTime(23, 0), Qt::UTC));
        QTest::newRow("invalid timestamp") << QVariant(QDateTime());
        // The length is given because the first byte is zero and would otherwise end the literal.
        QTest::newRow("bytes") << QVariant(QByteArray("\0\x01z", 3));
    }
    void valuesComeBackExactly() {
        // Each value is stored in several places of a 3 by 3 grid, so that it meets a NULL before
        // it, a NULL after it and a number in the same column.
        QFETCH(QVariant, value);
        RowStore s;
        s.reset(3);
        // Before, among and after other rows of the column, NULL first.
        s.appendRow({QVariant(), value, QVariant(7)});
        s.appendRow({value, QVariant(), value});
        // Only two values for three columns: the missing third one must read back as an untyped
        // NULL, as the last entry of the table below expects.
        s.appendRow({value, value});
        const QVariant stored[3][3] = {{QVariant(), value, QVariant(7)}, {value, QVariant(), value}, {value, value, QVariant()}};
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                QVERIFY2(same(s.value(r, c), stored[r][c]),
                         qPrintable(QStringLiteral("row %1 column %2: %3").arg(r).arg(c).arg(describe(s.value(r, c)))));
        QCOMPARE(s.isNull(1, 1), true);
        // Compared with the value's own isNull because the typed NULLs are NULL here while the
        // null text is not.
        QCOMPARE(s.isNull(1, 0), value.isNull());
        // Replaced by NULL and back.
        s.setRow(2, {QVariant(), QVariant(QMetaType::fromType<QString>())});
        // The typed NULL of the first assignment is gone too; the cell must return exactly the
        // untyped NULL written last.
        QVERIFY(same(s.value(2, 0), QVariant()));
        s.setRow(2, {value, value, value});
        QVERIFY2(same(s.value(2, 1), value), qPrintable(describe(s.value(2, 1))));
        // Row 0 was not touched by the two rewrites of row 2 and must still hold its first value.
        QVERIFY(same(s.value(0, 1), value));
    }

    // The column begins with NULL and then changes type with almost every row, so no single type
    // fits it. Even the NULL of type int in the middle must keep its type.
    void aColumnOfMixedTypesKeepsEach() {
        const QVector<QVariant> values = {QVariant(),
                                          QVariant(1),
                                          QVariant(2.5),
                                          QVariant(QStringLiteral("x")),
                                          QVariant(QMetaType::fromType<int>()),
                                          QVariant(qint64(1) << 40),
                                          QVariant(QDate(2026, 1, 2))};
        RowStore s;
        s.reset(1);
        for (const QVariant& v : values) s.appendRow({v});
        // One text among other types does not make it a text column.
        QCOMPARE(s.holdsTexts(0), false);
        for (int r = 0; r < values.size(); ++r) QVERIFY2(same(s.value(r, 0), values[r]), qPrintable(describe(s.value(r, 0))));
    }

    void textsAreReadWithoutCopy() {
        RowStore s;
        s.reset(2);
        s.appendRow({QVariant(QString::fromUtf8("Dübel")), QVariant(1)});
        s.appendRow({QVariant(QMetaType::fromType<QString>()), QVariant(2)});
        s.appendRow({QVariant(QString("")), QVariant(3)});
        QVERIFY(s.holdsTexts(0));
        QVERIFY(!s.holdsTexts(1));
        // text returns a view and takes row and column, while holdsTexts takes the column alone.
        QCOMPARE(s.text(0, 0), QStringView(u"Dübel"));
        // NULL and the empty text both give an empty view, so a caller of text must ask isNull to
        // tell them apart.
        QVERIFY(s.text(1, 0).isEmpty() && s.isNull(1, 0));
        QVERIFY(s.text(2, 0).isEmpty() && !s.isNull(2, 0));
        // A non-text value turns the column into plain values.
        s.setRow(2, {QVariant(5), QVariant(3)});
        QVERIFY(!s.holdsTexts(0));
        // The texts stored before the switch must survive it, not just the new number.
        QVERIFY(same(s.value(0, 0), QVariant(QString::fromUtf8("Dübel"))));
        QVERIFY(same(s.value(2, 0), QVariant(5)));
    }

    // Edits leave dead characters behind until the column copies its live texts.
    void manyTextEditsKeepEveryOtherText() {
        RowStore s;
        s.reset(2);
        const int rows = 2000;
        for (int r = 0; r < rows; ++r) s.appendRow({QVariant(QStringLiteral("Artikel %1").arg(r)), QVariant(r)});
        // Every seventh row is rewritten in each round: 286 rows times 50 rounds make 14300 edits.
        // The repeat count runs from 1 to 5, so the new text is sometimes longer and sometimes
        // shorter than the old one.
        for (int round = 0; round < 50; ++round)
            for (int r = 0; r < rows; r += 7)
                s.setRow(r, {QVariant(QStringLiteral("neu %1 %2 ").arg(round).arg(r).repeated(round % 5 + 1)),
                             QVariant(r)});
        for (int r = 0; r < rows; ++r) {
            // Round 49 wrote last, and 49 % 5 + 1 gives 5 repeats. Rows not divisible by 7 must
            // still have their first text.
            const QString want = r % 7 == 0 ? QStringLiteral("neu 49 %1 ").arg(r).repeated(5) : QStringLiteral("Artikel %1").arg(r);
            QCOMPARE(s.value(r, 0).toString(), want);
            QCOMPARE(s.value(r, 1).toInt(), r);
        }
    }

    // NULL sorts before the empty text, the empty text before any other; a
    // bookmark finds its row after sort, filter, insert and delete.
    void datasetSortsFiltersAndBookmarksCachedRows() {
        auto ds = dataset({{1, "b", 2.25, QDate(2026, 1, 3)},
                           {2, QVariant(), 1.5, QVariant()},
                           {3, "", 0.1, QDate(2025, 12, 31)},
                           {4, "B", -3.75, QDate(2026, 1, 1)},
                           {5, "a", 2.25, QDate(2026, 1, 2)}});
        ds->locate("NR", 4);
        // Taken before the first sort, so every later gotoBookmark has to find row 4 at a
        // different position.
        const Bookmark four = ds->bookmark();
        ds->setSortedFields("BEZ");
        // NULL (2), empty (3), "a" (5), "B" (4), "b" (1). By character code "B" would come before
        // "a", so letters are compared first and case only decides between equal ones.
        QCOMPARE(column(*ds, "NR"), (QStringList{"2", "3", "5", "4", "1"}));
        QVERIFY(ds->gotoBookmark(four));
        QCOMPARE(ds->value("BEZ").toString(), QString("B"));
        ds->setSortedFields("PREIS Desc,DATUM");
        // Rows 1 and 5 share the price 2.25, so DATUM decides: 2 January (5) comes before 3
        // January (1). Desc holds for PREIS alone and the second key stays ascending.
        QCOMPARE(column(*ds, "NR"), (QStringList{"5", "1", "2", "3", "4"}));
        QCOMPARE(column(*ds, "PREIS"), (QStringList{"2.25", "2.25", "1.5", "0.1", "-3.75"}));
        ds->setSortedFields("DATUM Desc");
        // Descending order turns the place of NULL round as well: row 2 has no date and comes
        // last.
        QCOMPARE(column(*ds, "NR"), (QStringList{"1", "5", "4", "3", "2"}));

        // Insert and delete in the sorted view; the bookmark stays valid.
        QVERIFY(ds->append());
        ds->fieldByName("NR").setValue(6);
        ds->fieldByName("BEZ").setValue(QString::fromUtf8("ä").repeated(100000));
        // The text form takes a decimal comma, and the value read back below is the number
        // 1234.5678.
        ds->fieldByName("PREIS").setAsString("1234,5678");
        QVERIFY(ds->post());
        // After post the cursor must stand on the new record, wherever the sort order placed it.
        QCOMPARE(ds->value("BEZ").toString().size(), 100000);
        QCOMPARE(ds->value("PREIS").toDouble(), 1234.5678);
        QVERIFY(ds->locate("NR", 1));
        QVERIFY(ds->deleteRecord());
        QVERIFY(ds->gotoBookmark(four));
        QCOMPARE(ds->value("NR").toInt(), 4);

        // An edit changes the cached row; the filter sees the new value.
        ds->edit();
        ds->fieldByName("BEZ").setValue(QVariant());
        QVERIFY(ds->post());
        QVERIFY(ds->value("BEZ").isNull());
        ds->setFilter([](const RecordView& r) { return r.value("BEZ").isNull() || r.asString("BEZ").isEmpty(); });
        ds->setFiltered(true);
        ds->setSortedFields("NR");
        // Row 2 was NULL from the start, row 3 is empty and row 4 was set to NULL by the edit
        // above, so the filter must look at current values.
        QCOMPARE(column(*ds, "NR"), (QStringList{"2", "3", "4"}));
        QCOMPARE(column(*ds, "BEZ"), (QStringList{"<null>", "", "<null>"}));
        QVERIFY(ds->gotoBookmark(four));
        ds->setFiltered(false);
        // Switching the filter off brings rows back around the cursor but must not move it off row
        // 4.
        QCOMPARE(ds->value("NR").toInt(), 4);
        QCOMPARE(column(*ds, "NR"), (QStringList{"2", "3", "4", "5", "6"}));
        // The rows stay across close and open.
        ds->close();
        // Without a sort the rows come in the order they were appended, with row 1 deleted and row
        // 6 at the end.
        ds->setSortedFields(QString());
        ds->open();
        QCOMPARE(column(*ds, "NR"), (QStringList{"2", "3", "4", "5", "6"}));
        QVERIFY(!ds->bookmarkValid(four)); // a new read, new bookmarks
        QVERIFY(ds->locate("NR", 3));
        QVERIFY(!ds->value("BEZ").isNull());
        QVERIFY(ds->value("BEZ").toString().isEmpty());
        QCOMPARE(ds->value("DATUM").toDate(), QDate(2025, 12, 31));
    }
};

TERVANI_TEST_MAIN(RowStoreTest)

#include "tst_rowstore.moc"
