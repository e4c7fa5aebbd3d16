// The supplier form's statements without a database: only the six sort
// columns and the list's own fields reach the SQL text, terms convert by the
// field's type, and the fourteen delivery orders.
#include "TestMain.h"

#include "suppliers/LieferantenAbfragen.h"

// Each SQL builder returns an optional: a statement when its arguments are accepted, nothing when
// one is refused. The tests check the finished text, so a changed blank or letter in a compared
// part fails here.
class TestLieferantenAbfragen : public QObject {
    Q_OBJECT
private slots:
    void sortierung() {
        // The column is matched whatever its case, but the spelling NAME1 goes into the statement,
        // not the caller's "name1".
        QCOMPARE(*ULieferantenSortierSql("name1"), QStringLiteral("SELECT * FROM Lieferanten ORDER BY UPPER (NAME1)"));
        QCOMPARE(ULieferantenSortierspalten().size(), 6);
        // An empty name is refused like a foreign one; there is no default column. The name
        // doubles as the failure message.
        for (const char* fremd : {"STRASSE", "NAME1; DROP TABLE Lieferanten", ""})
            QVERIFY2(!ULieferantenSortierSql(QLatin1String(fremd)), fremd);
    }

    void filter() {
        const QStringList felder{"LIEFERANTENNUMMER", "NAME1", "ORT"};
        // The search term is no argument of the builder: the text holds only the placeholder :P1,
        // and the value is bound separately.
        QCOMPARE(*ULieferantenFilterSql(1, "ORT", felder, "NAME1"),
                 QStringLiteral("SELECT * from Lieferanten WHERE ORT = :P1 ORDER BY UPPER (NAME1)"));
        // UPPER on both sides makes the case irrelevant. The statement adds no wildcards, so a
        // substring match needs them in the bound value.
        QCOMPARE(*ULieferantenFilterSql(2, "NAME1", felder, "LIEFERANTENNUMMER"),
                 QStringLiteral("SELECT * from Lieferanten WHERE UPPER (NAME1) LIKE UPPER(:P1) ORDER BY UPPER "
                                "(LIEFERANTENNUMMER)"));
        QVERIFY(!ULieferantenFilterSql(1, "FREIFELD4", felder, "NAME1")); // not a listed field
        QVERIFY(!ULieferantenFilterSql(1, "ort", felder, "NAME1"));       // compared exactly
        QVERIFY(!ULieferantenFilterSql(1, "ORT", felder, "1=1) OR (1"));  // not a sort column
        QVERIFY(!ULieferantenFilterSql(0, "ORT", felder, "NAME1"));       // "Suchen" has no statement
    }

    void filterwert_data() {
        QTest::addColumn<int>("typ");
        QTest::addColumn<QString>("begriff");
        QTest::addColumn<bool>("passt");
        QTest::addColumn<QVariant>("wert");
        // Blanks around a text term are kept, not trimmed.
        QTest::newRow("Text unverändert") << int(Db::FieldType::String) << " Ab " << true << QVariant(" Ab ");
        QTest::newRow("Ganzzahl") << int(Db::FieldType::Integer) << "12" << true << QVariant(qint64(12));
        QTest::newRow("Ganzzahl falsch") << int(Db::FieldType::Integer) << "x" << false << QVariant();
        QTest::newRow("Zahl deutsch") << int(Db::FieldType::Float) << "1,5" << true << QVariant(1.5);
        QTest::newRow("Datum") << int(Db::FieldType::DateTime) << "02.03.2024" << true
                               << QVariant(QDateTime(QDate(2024, 3, 2), QTime(0, 0)));
        QTest::newRow("Datum falsch") << int(Db::FieldType::Date) << "x" << false << QVariant();
        // Two kinds of "no value" differ here: an empty optional means the term does not convert,
        // while an optional holding an invalid QVariant means the type is accepted without a
        // value.
        QTest::newRow("anderer Typ: ohne Wert") << int(Db::FieldType::Blob) << "x" << true << QVariant();
    }
    void filterwert() {
        QFETCH(int, typ);
        QFETCH(QString, begriff);
        QFETCH(bool, passt);
        QFETCH(QVariant, wert);
        const std::optional<QVariant> w = ULieferantenFilterWert(Db::FieldType(typ), begriff);
        QCOMPARE(w.has_value(), passt);
        if (passt) QCOMPARE(*w, wert);
    }

    void lieferungen() {
        // Valid indexes run from 0 to 13, which is why 14 gets no statement below.
        QCOMPARE(ULieferungenSortierungen().size(), 14);
        QCOMPARE(ULieferungenSortierungen()[13], QStringLiteral("Lager,Lagerort"));
        QVERIFY(ULieferungenSql(false, 0)->endsWith("(U.LIEFERANTENNAME1 = :NAME1) ORDER BY U.ARTIKELNUMMER desc, "
                                                    "U.LIEFERDATUM desc, U.UHRZEIT desc"));
        // The flag adds the article condition with its own parameter :P1. Index 5 sorts by
        // BEMERKUNG3 and index 12 by BEMERKUNG10, an offset of two in both.
        QVERIFY(ULieferungenSql(true, 5)->endsWith("and (U.ARTIKELNUMMER = :P1) ORDER BY BEMERKUNG3 desc, "
                                                   "LIEFERDATUM desc, UHRZEIT desc"));
        QVERIFY(ULieferungenSql(false, 12)->contains("ORDER BY BEMERKUNG10 desc"));
        QVERIFY(!ULieferungenSql(false, 14));
        int sichtbar = 0;
        // A bool adds 0 or 1, so the sum is the number of visible columns.
        for (const Db::FieldDef& d : ULieferungenSpalten()) sichtbar += d.visible;
        QCOMPARE(sichtbar, 21);
    }
};

TERVANI_TEST_MAIN(TestLieferantenAbfragen)
#include "tst_lieferantenabfragen.moc"
