// Declared fields of the shared datasets: every declaration matches a column
// of its dataset, grids get the visible fields in declared order with their
// captions, numbers show in their formats with a decimal comma, and a
// required column refuses a post without a value.
#include "StartedDataModule.h"
#include "TestMain.h"

#include "datamodule/DataModuleMain.h"

#include <memory>

using TervaniTest::StartedDataModule;

namespace {

// Follows the field index, so the list also shows the order of the columns and not just which of
// them are visible.
QStringList sichtbareBeschriftungen(const Db::Dataset& ds) {
    QStringList l;
    for (int i = 0; i < ds.fieldCount(); ++i)
        if (ds.field(i)->visible()) l << ds.field(i)->displayLabel();
    return l;
}

} // namespace

// The tests share one started data module and one seeded receipt. A test that opens a dataset
// closes it again, because the next one expects to open it afresh and to find a single row.
class TestFelder : public QObject {
    Q_OBJECT
    std::unique_ptr<StartedDataModule> m_dm;

private slots:
    void initTestCase() {
        m_dm = std::make_unique<StartedDataModule>();
        QVERIFY2(m_dm->isValid(), qPrintable(m_dm->errorString()));
        Db::Connection* con = DataModuleMain->ZConMain;
        con->execute("INSERT INTO Stammdaten (ARTIKELNUMMER, ARTIKELBEZEICHNUNG1) VALUES ('A1', 'Schraube')");
        con->execute("INSERT INTO Eingang (ARTIKELNUMMER, LIEFERDATUM, UHRZEIT, LIEFERMENGE, LAGER, LAGERORT, PREIS, "
                     "LIEFERANTENNUMMER, LIEFERANTENNAME1, AUFTRAGSNUMMER) VALUES ('A1', :P1, '10:15:00', 1234.5, 3, "
                     "'A-01', 1234.5, 7, 'Meier', '12')",
                     {QDateTime(QDate(2024, 3, 1), QTime(10, 15))});
        // The article went in through plain SQL on the connection, past the dataset, so the
        // dataset has to read again before locate can find it.
        DataModuleMain->ZQueryMain->refresh();
        QVERIFY(DataModuleMain->ZQueryMain->locate(QStringLiteral("ARTIKELNUMMER"), QStringLiteral("A1")));
    }
    void cleanupTestCase() { m_dm.reset(); }

    void jedeDeklarationTrifftEineSpalte_data() {
        QTest::addColumn<QString>("datenmenge");
        // One row per declared dataset, taken from the declarations themselves: a newly declared
        // dataset is tested without a change here, and a failure carries its name.
        for (const auto& [name, felder] : TDataModuleMain::felddeklarationen()) {
            Q_UNUSED(felder);
            QTest::newRow(qPrintable(name)) << name;
        }
    }
    void jedeDeklarationTrifftEineSpalte() {
        QFETCH(QString, datenmenge);
        Db::Dataset* ds = DataModuleMain->datenmenge(datenmenge);
        QVERIFY2(ds, "no such dataset");
        // Some datasets are already open after the start. Only one that was opened here is closed
        // again below, so the shared module keeps its state.
        const bool warOffen = ds->active();
        if (!warOffen) QVERIFY(ds->open());
        const QVector<Db::FieldDef>& felder = ds->fieldDefs();
        QVERIFY(!felder.isEmpty());
        // Declared fields must take the indexes 0, 1, 2 and so on without a gap; result columns
        // without a declaration can only come after them.
        int position = 0;
        for (const Db::FieldDef& d : felder) {
            Db::Field* f = ds->findField(d.name);
            QVERIFY2(f, qPrintable(d.name + " not in the result"));
            QCOMPARE(f->index(), position++); // declared order first
            // An empty caption falls back to the column name, so FREIFELD10 of ZQueryMain,
            // declared without one, shows as its own name.
            QCOMPARE(f->displayLabel(), d.label.isEmpty() ? d.name : d.label);
            QCOMPARE(f->visible(), d.visible);
        }
        if (!warOffen) ds->close();
    }

    void wareneingaengeSpaltenUndFormate() {
        Db::Query* ds = DataModuleMain->ZQueryWareneingaenge;
        QVERIFY(ds->open());
        QCOMPARE(sichtbareBeschriftungen(*ds), (QStringList{"Eingangsdatum", "Uhrzeit", "Menge", "Lager", "Lagerort",
                                                            "Sachbearbeiter", "Eingangsnummer", "Lief.Nr.",
                                                            "Lief.Name1"}));
        QCOMPARE(ds->recordCount(), 1);
        // Quantity and price were both stored as 1234.5. The differing texts come from the formats
        // alone: the price keeps two places, the quantity drops what it does not need.
        QCOMPARE(ds->fieldByName("LIEFERMENGE").displayText(), QStringLiteral("1234,5"));
        QCOMPARE(ds->fieldByName("PREIS").displayText(), QStringLiteral("1234,50"));
        QVERIFY(!ds->fieldByName("PREIS").visible());
        ds->close();
    }

    void anzeigeformate_data() {
        QTest::addColumn<double>("wert");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("text");
        // A # place appears only when needed, a 0 place is always filled. With five optional
        // places 1.234567 rounds to 1,23457, while the price format turns 19.999 into 20,00 and
        // 0.5 into 0,50.
        const QString menge = QStringLiteral("#########0.#####"), preis = QStringLiteral("#########0.00");
        QTest::newRow("quantity, whole") << 12.0 << menge << "12";
        QTest::newRow("quantity, fraction") << 0.125 << menge << "0,125";
        QTest::newRow("quantity, five places") << 1.234567 << menge << "1,23457";
        QTest::newRow("quantity, negative") << -2.5 << menge << "-2,5";
        QTest::newRow("quantity, no thousands separator") << 1234567.0 << menge << "1234567";
        QTest::newRow("price, whole") << 5.0 << preis << "5,00";
        QTest::newRow("price, rounded") << 19.999 << preis << "20,00";
        QTest::newRow("price, below one") << 0.5 << preis << "0,50";
        QTest::newRow("price, thousands") << 1234.5 << preis << "1234,50";
    }
    void anzeigeformate() {
        QFETCH(double, wert);
        QFETCH(QString, format);
        QFETCH(QString, text);
        QCOMPARE(Db::Field::format(wert, Db::FieldType::Float, format), text);
    }

    void pflichtfeldVerweigertPost() {
        Db::Query* ds = DataModuleMain->ZQueryWareneingaenge;
        QVERIFY(ds->open());
        QVERIFY(ds->fieldByName("LIEFERDATUM").required());
        QVERIFY(ds->append());
        // The new row gets an article and a time but no LIEFERDATUM, so the missing required value
        // is what post has to object to.
        ds->fieldByName("ARTIKELNUMMER").setAsString(QStringLiteral("A1"));
        ds->fieldByName("UHRZEIT").setAsString(QStringLiteral("11:00:00"));
        try {
            ds->post();
            QFAIL("posted without a receipt date");
        } catch (const Db::DatabaseError& e) {
            // The message must name the field by its caption, which the user sees in the grid, and
            // not by the column name LIEFERDATUM.
            QVERIFY2(e.message().contains(QLatin1String("Eingangsdatum")), qPrintable(e.message()));
        }
        // The refused row is still pending after the exception; cancel drops it before the dataset
        // is closed.
        QVERIFY(ds->cancel());
        ds->close();
        // Setting the column to itself changes no value, but the returned number of affected rows
        // counts the table. 1 means the refused row never reached it.
        QCOMPARE(DataModuleMain->ZConMain->execute("UPDATE Eingang SET UHRZEIT = UHRZEIT"), 1); // still one row
    }

    void beschriftungenBleibenWieGeschrieben() {
        // Captions are the program's own texts, spelled as they are.
        const auto beschriftung = [](const char* datenmenge, const char* feld) {
            for (const auto& [name, felder] : TDataModuleMain::felddeklarationen())
                if (name == QLatin1String(datenmenge))
                    for (const Db::FieldDef& d : felder)
                        if (d.name == QLatin1String(feld)) return d.label;
            return QStringLiteral("<none>");
        };
        QCOMPARE(beschriftung("ZQueryMain", "LIEFERTERMIN"), QStringLiteral("Voraus. Liefertemin"));
        QCOMPARE(beschriftung("ZQueryMain", "EK_EURO"), QStringLiteral("EK Preis/€"));
        QCOMPARE(beschriftung("ZQueryQuickBuch", "AUSGANGSLAGERORT"), QStringLiteral("Auasgangslagerort"));
        QCOMPARE(beschriftung("ZQueryPrvBestell", "LIEFERANTENANSPRECHPARTNER1"),
                 QStringLiteral("Liefrrant/Ansprechpartner1"));
        QCOMPARE(beschriftung("ZQueryMain", "FREIFELD10"), QString());
    }
};

TERVANI_TEST_MAIN(TestFelder)
#include "tst_felder.moc"
