// Grid search: comparison rules per field type, where a search starts and
// goes on, and what a miss leaves behind.
#include "TestMain.h"

#include "routines/GridSuche.h"
#include "db/DataSource.h"
#include "db/MemDataset.h"
#include "widgets/DBGrid.h"

#include <memory>

using Db::FieldDef;
using Db::FieldType;

namespace {

FieldDef feld(const char* name, FieldType type, bool sichtbar = true) {
    FieldDef d;
    d.name = QString::fromLatin1(name);
    d.type = type;
    d.size = type == FieldType::String ? 40 : 0;
    d.visible = sichtbar;
    return d;
}

// One field of each kind; MENGE last, so that a hit there continues in the
// next record.
QVector<FieldDef> felder() {
    return {feld("NAME", FieldType::String), feld("NOTIZ", FieldType::Memo),
            feld("ZEIT", FieldType::DateTime), feld("PREIS", FieldType::Float),
            feld("DATUM", FieldType::Date), feld("KLEIN", FieldType::SmallInt),
            feld("VERSTECKT", FieldType::String, false), feld("MENGE", FieldType::Integer)};
}

struct Zeile {
    QString name, notiz;
    QVariant zeit, preis, datum, klein, versteckt, menge;
};

QDateTime zeit(int tag, int stunde, int minute) { return QDateTime(QDate(2024, 3, tag), QTime(stunde, minute)); }

// Record 1..4 as the grid shows them.
QVector<Zeile> zeilen() {
    return {
        {"Müller", "lager links", zeit(5, 14, 30), 12.5, QDate(2024, 3, 6), 42, "geheim", 7},
        {"MÜLLER", "nichts", {}, {}, {}, {}, {}, 7},
        {"Hauptlager", "LAGER rechts", zeit(6, 0, 0), 3.0, QDate(2024, 3, 5), 7, "lager", 12},
        {"MüLLER Ost", "", zeit(7, 9, 0), 125.0, {}, {}, {}, 1250},
    };
}

// Read lazily two rows at a time, so that the search has to read on.
std::unique_ptr<Db::MemDataset> daten() {
    auto ds = std::make_unique<Db::MemDataset>();
    ds->setFieldDefs(felder());
    ds->open();
    for (const Zeile& z : zeilen()) {
        ds->append();
        ds->fieldByName("NAME").setValue(z.name);
        ds->fieldByName("NOTIZ").setValue(z.notiz);
        ds->fieldByName("ZEIT").setValue(z.zeit);
        ds->fieldByName("PREIS").setValue(z.preis);
        ds->fieldByName("DATUM").setValue(z.datum);
        ds->fieldByName("KLEIN").setValue(z.klein);
        ds->fieldByName("VERSTECKT").setValue(z.versteckt);
        ds->fieldByName("MENGE").setValue(z.menge);
        ds->post();
    }
    ds->close();
    ds->setFetchRows(2);
    ds->open();
    return ds;
}

// One call of the search and where it should leave the dataset and grid:
// "3:NOTIZ" hit in record 3, field NOTIZ; "-3:NOTIZ" a miss that leaves
// record 3 current and the column of NOTIZ selected.
struct Schritt {
    bool vonAnfang;
    QString erwartet;
};

} // namespace

Q_DECLARE_METATYPE(QVector<Schritt>)

class TestGridSuche : public QObject {
    Q_OBJECT
private slots:
    void init() {
        m_ds = daten();
        m_quelle = std::make_unique<Db::DataSource>(m_ds.get());
        m_grid = std::make_unique<Widgets::TDBGrid>();
        m_grid->setDataSource(m_quelle.get());
    }
    void cleanup() {
        m_grid.reset();
        m_quelle.reset();
        m_ds.reset();
    }

    void suchfolgen_data();
    void suchfolgen();
    void nurGanzerTextOhneTeilstring();
    void trefferOhneZwischenschritte();
    void leereDatenmenge();
    void teilstringUndGrossschreibung();
    void spalteWaehlen();

private:
    QString stand(bool gefunden) const {
        const Db::Field* f = m_grid->selectedField();
        return QStringLiteral("%1%2:%3").arg(gefunden ? "" : "-").arg(m_ds->recNo()).arg(f ? f->fieldName() : "?");
    }

    std::unique_ptr<Db::MemDataset> m_ds;
    std::unique_ptr<Db::DataSource> m_quelle;
    std::unique_ptr<Widgets::TDBGrid> m_grid;
};

void TestGridSuche::suchfolgen_data() {
    QTest::addColumn<QString>("begriff");
    QTest::addColumn<QString>("feldname");
    QTest::addColumn<QVector<Schritt>>("schritte");

    // Same record after a hit, then the next; the hidden "lager" in record 3
    // never matches; the miss stays on the record of the last hit.
    QTest::newRow("text all fields") << "lager"
                                     << ""
                                     << QVector<Schritt>{{true, "1:NOTIZ"}, {false, "3:NAME"}, {false, "3:NOTIZ"}, {false, "-3:NOTIZ"}};
    // Only a to z are upper-cased: müller is not MÜLLER, but is MüLLER.
    QTest::newRow("umlaut") << "müller"
                            << ""
                            << QVector<Schritt>{{true, "1:NAME"}, {false, "4:NAME"}, {false, "-4:NAME"}};
    QTest::newRow("german number") << "12,5"
                                   << ""
                                   << QVector<Schritt>{{true, "1:PREIS"}, {false, "-1:PREIS"}};
    QTest::newRow("number with point") << "12.5"
                                       << "" << QVector<Schritt>{{true, "-1:NAME"}};
    // The date of a date-time; the date field of record 3 holds it as well.
    QTest::newRow("date of date-time") << "05.03.2024"
                                       << ""
                                       << QVector<Schritt>{{true, "1:ZEIT"}, {false, "-1:ZEIT"}};
    QTest::newRow("date-time with time") << "05.03.2024 14:30"
                                         << "" << QVector<Schritt>{{true, "-1:NAME"}};
    QTest::newRow("date field never") << "06.03.2024"
                                      << ""
                                      << QVector<Schritt>{{true, "3:ZEIT"}, {false, "-3:ZEIT"}};
    // A hit in the last field goes on in the next record; the small integer 7
    // of record 3 never matches; a miss after moving on stays on that record.
    QTest::newRow("integer") << "7"
                             << ""
                             << QVector<Schritt>{{true, "1:MENGE"}, {false, "2:MENGE"}, {false, "-3:MENGE"}};
    QTest::newRow("integer leading zeros") << "007"
                                           << "" << QVector<Schritt>{{true, "-1:NAME"}};
    QTest::newRow("small integer never") << "42"
                                         << "" << QVector<Schritt>{{true, "-1:NAME"}};
    QTest::newRow("hidden never") << "geheim"
                                  << "" << QVector<Schritt>{{true, "-1:NAME"}};
    QTest::newRow("hidden named") << "geheim"
                                  << "VERSTECKT" << QVector<Schritt>{{true, "-1:MENGE"}};
    QTest::newRow("letters never a number") << "abc"
                                            << "PREIS" << QVector<Schritt>{{true, "-1:PREIS"}};
    // One field: a hit goes on in the next record; the miss stays on the
    // record after the one it started from.
    QTest::newRow("one field") << "lager"
                               << "NAME"
                               << QVector<Schritt>{{true, "3:NAME"}, {false, "-4:NAME"}};
    QTest::newRow("one field memo") << "lager"
                                    << "NOTIZ"
                                    << QVector<Schritt>{{true, "1:NOTIZ"}, {false, "3:NOTIZ"}, {false, "-4:NOTIZ"}};
    // An empty term is in every text, also an empty one.
    QTest::newRow("empty term") << ""
                                << ""
                                << QVector<Schritt>{{true, "1:NAME"}, {false, "1:NOTIZ"}, {false, "2:NAME"}};
    QTest::newRow("unknown field") << "lager"
                                   << "GIBTESNICHT" << QVector<Schritt>{{true, "-1:MENGE"}};
}

void TestGridSuche::suchfolgen() {
    QFETCH(QString, begriff);
    QFETCH(QString, feldname);
    QFETCH(QVector<Schritt>, schritte);
    m_ds->moveTo(1); // a search from the start does not depend on the record it stands on
    for (int i = 0; i < schritte.size(); ++i) {
        const bool gefunden = UDatensatzSuchen(m_ds.get(), m_grid.get(), begriff, feldname, schritte[i].vonAnfang, true);
        QVERIFY2(stand(gefunden) == schritte[i].erwartet,
                 qPrintable(QStringLiteral("step %1: %2, expected %3").arg(i).arg(stand(gefunden), schritte[i].erwartet)));
    }
}

void TestGridSuche::nurGanzerTextOhneTeilstring() {
    QVERIFY(UDatensatzSuchen(m_ds.get(), m_grid.get(), "müller", "", true, false));
    QCOMPARE(stand(true), "1:NAME");
    // "MüLLER Ost" only contains the term.
    QVERIFY(!UDatensatzSuchen(m_ds.get(), m_grid.get(), "müller", "", false, false));
    QVERIFY(UDatensatzSuchen(m_ds.get(), m_grid.get(), "MüLLER ost", "", true, false));
    QCOMPARE(stand(true), "4:NAME");
}

// The records passed over are read without moving the cursor: a hit moves it
// once, a miss not at all beyond the start.
void TestGridSuche::trefferOhneZwischenschritte() {
    int scrolls = 0;
    m_ds->AfterScroll = [&](Db::Dataset&) { ++scrolls; };
    QVERIFY(UDatensatzSuchen(m_ds.get(), m_grid.get(), "1250", "", true, true));
    QCOMPARE(stand(true), "4:MENGE");
    QCOMPARE(scrolls, 2); // to the first record, to the hit
    scrolls = 0;
    QVERIFY(!UDatensatzSuchen(m_ds.get(), m_grid.get(), "nirgends", "", true, true));
    QCOMPARE(scrolls, 1);
    QCOMPARE(stand(false), "-1:MENGE");
}

void TestGridSuche::leereDatenmenge() {
    m_ds->clearRows();
    QVERIFY(!UDatensatzSuchen(m_ds.get(), m_grid.get(), "", "", true, true));
    QVERIFY(!UDatensatzSuchen(m_ds.get(), m_grid.get(), "", "NAME", false, true));
    QCOMPARE(m_ds->recNo(), 0);
}

void TestGridSuche::teilstringUndGrossschreibung() {
    QCOMPARE(UGrossschreibungAZ("müller straße abc XYZ éz"), QString("MüLLER STRAßE ABC XYZ éZ"));
    const struct {
        const char* begriff;
        const char* text;
        bool enthalten;
    } faelle[] = {
        {"", "", true},
        {"", "abc", true},
        {"abc", "abc", true},
        {"bc", "abc", true},
        {"ab", "xxab", true},
        {"abcd", "abc", false},
        {"ABC", "abc", false},
        {"aab", "aaab", true},
        {"ba", "abab", true},
        {"x", "", false},
    };
    for (const auto& f : faelle)
        QVERIFY2(UTeilstringEnthalten(QString::fromUtf8(f.begriff), QString::fromUtf8(f.text)) == f.enthalten,
                 f.begriff);
}

void TestGridSuche::spalteWaehlen() {
    UGridSpalteWaehlen(m_grid.get(), "PREIS");
    QCOMPARE(m_grid->selectedField()->fieldName(), QString("PREIS"));
    UGridSpalteWaehlen(m_grid.get(), "NAME");
    QCOMPARE(m_grid->selectedIndex(), 0);
    // The comparison is exact; a name no column shows ends on the last column.
    UGridSpalteWaehlen(m_grid.get(), "preis");
    QCOMPARE(m_grid->selectedIndex(), m_grid->columnCount() - 1);
    UGridSpalteWaehlen(m_grid.get(), "VERSTECKT");
    QCOMPARE(m_grid->selectedIndex(), m_grid->columnCount() - 1);
}

TERVANI_TEST_MAIN(TestGridSuche)
#include "tst_gridsuche.moc"
