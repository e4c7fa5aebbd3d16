// Benchmark of the grid search against a plain loop over the same rows doing
// the same comparisons, on an in-memory list of articles whose last row holds
// the term. One line per case:
//   <case> layer_ms=<x> raw_ms=<y> ratio=<x/y>
//
//   bench_gridsuche [articles]     (default 100000)

#include "routines/GridSuche.h"
#include "routines/UtilityZahlen.h"
#include "db/DataSource.h"
#include "db/MemDataset.h"
#include "widgets/DBGrid.h"

#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

using Db::FieldType;

// Describes one field of the in-memory dataset. Only strings get a size, 60; every other type gets
// 0. A field made with sichtbar false still takes its place in the row, but the plain loop passes
// over it.
Db::FieldDef feld(const char* name, FieldType type, bool sichtbar = true) {
    Db::FieldDef d;
    d.name = QString::fromLatin1(name);
    d.type = type;
    d.size = type == FieldType::String ? 60 : 0;
    d.visible = sichtbar;
    return d;
}

// The visible columns of the article list as users search it.
QVector<Db::FieldDef> artikelFelder() {
    // The order here is a contract: artikel() fills the fields by position, 0 for ARTIKELNUMMER up
    // to 12 for INTERN, so moving or inserting an entry means renumbering there. INTERN is the one
    // hidden field; it makes the plain loop exercise its visibility test.
    return {feld("ARTIKELNUMMER", FieldType::String), feld("ARTIKELBEZEICHNUNG1", FieldType::String),
            feld("ARTIKELBEZEICHNUNG2", FieldType::String), feld("GRUPPE", FieldType::String),
            feld("MENGENEINHEIT", FieldType::String), feld("EK_EURO", FieldType::Float),
            feld("VK_EURO", FieldType::Float), feld("LAGERBESTAND", FieldType::Float),
            feld("MINDESTBESTAND", FieldType::Integer), feld("LIEFERANT_NAME1", FieldType::String),
            feld("ARTIKEL_ANGELEGT", FieldType::DateTime), feld("BEMERKUNG", FieldType::Memo),
            feld("INTERN", FieldType::String, false)};
}

// Zero-padded to seven digits, so 42 becomes A0000042 and text order equals number order.
QString nummer(int i) { return QStringLiteral("A%1").arg(i, 7, 10, QLatin1Char('0')); }

// Builds the list so that each search term occurs in the last row alone, which forces both sides
// to scan everything. With the default 100,000 rows the running numbers end at 99999, so 424242
// cannot turn up inside an article number or a text. The caller owns the dataset.
std::unique_ptr<Db::MemDataset> artikel(int anzahl) {
    auto ds = std::make_unique<Db::MemDataset>();
    ds->setFieldDefs(artikelFelder());
    ds->open();
    // Controls stay off during the appends and must be switched on again after the loop.
    ds->disableControls();
    const QDateTime angelegt(QDate(2023, 1, 2), QTime(8, 15));
    for (int i = 0; i < anzahl; ++i) {
        const bool letzte = i == anzahl - 1;
        ds->append();
        ds->field(0)->setValue(nummer(i));
        ds->field(1)->setValue(letzte ? QStringLiteral("Schraube Zielwert M8") : QStringLiteral("Artikel Nummer %1 mit einer längeren Bezeichnung").arg(i));
        ds->field(2)->setValue(QStringLiteral("Zusatz %1").arg(i % 97));
        ds->field(3)->setValue(QStringLiteral("Gruppe %1").arg(i % 50));
        ds->field(4)->setValue(QStringLiteral("Stück"));
        ds->field(5)->setValue(1.25 + i % 100);
        ds->field(6)->setValue(letzte ? 98765.5 : 2.5 + i % 100);
        ds->field(7)->setValue(double(i % 1000));
        ds->field(8)->setValue(letzte ? 424242 : i % 20);
        ds->field(9)->setValue(QStringLiteral("Lieferant %1").arg(i % 300));
        // The other rows reach at most 399 days past 2 January 2023, that is 5 February 2024, so
        // none shares the searched 9 July 2024.
        ds->field(10)->setValue(letzte ? QDateTime(QDate(2024, 7, 9), QTime(10, 0)) : angelegt.addDays(i % 400));
        // Every third row, starting with row 0, has a null memo, so both sides also meet empty
        // values.
        ds->field(11)->setValue(i % 3 ? QVariant(QStringLiteral("Bemerkung zum Artikel %1").arg(i)) : QVariant());
        ds->field(12)->setValue(QStringLiteral("intern"));
        ds->post();
    }
    ds->enableControls();
    ds->recordCount(); // every row read, for both sides alike
    return ds;
}

// The plain loop: the same rows, fields and comparisons written out by hand,
// with Qt's own case-insensitive search for the texts.
int rohSuchen(const Db::Dataset& ds, const QString& begriff, const QString& feldname) {
    // The term is parsed once, before the loop, into each form it can take. "98765,5" is no whole
    // number to toLongLong and no date, so integer and date fields are then passed over without a
    // comparison.
    const std::optional<double> zahl = UTextAlsZahl(begriff);
    bool istGanzzahl = false;
    const qlonglong ganzzahl = begriff.toLongLong(&istGanzzahl);
    const QDate datum = QDate::fromString(begriff, QStringLiteral("dd.MM.yyyy"));
    for (int r = 0; r < ds.bufferedCount(); ++r) {
        for (int i = 0; i < ds.fieldCount(); ++i) {
            const Db::Field* f = ds.field(i);
            // An empty feldname means all visible fields; otherwise the name must match exactly,
            // case included.
            if (!f->visible() || (!feldname.isEmpty() && f->fieldName() != feldname)) continue;
            const QVariant v = ds.valueAt(r, f->column());
            switch (f->dataType()) {
            case FieldType::String:
            case FieldType::Memo:
                if (v.toString().contains(begriff, Qt::CaseInsensitive)) return r;
                break;
            case FieldType::Float:
                // Exact equality works for the benchmark's value because 98765.5 has an exact
                // binary form. The null test matters since a null converts to 0 and would
                // otherwise match a search for 0.
                if (zahl && !v.isNull() && v.toDouble() == *zahl) return r;
                break;
            case FieldType::Integer:
                if (istGanzzahl && !v.isNull() && v.toLongLong() == ganzzahl) return r;
                break;
            case FieldType::DateTime:
                // Only the day counts: the last row's 10:00 on 9 July 2024 matches "09.07.2024".
                if (datum.isValid() && !v.isNull() && v.toDateTime().date() == datum) return r;
                break;
            default: break;
            }
        }
    }
    return -1;
}

// Returns the fastest of five runs in milliseconds, which dampens interference from the rest of
// the system. The work is therefore executed five times and has to give the same result each time.
double ms(const std::function<void()>& arbeit) {
    double bestes = 1e300;
    for (int lauf = 0; lauf < 5; ++lauf) {
        QElapsedTimer t;
        t.start();
        arbeit();
        bestes = std::min(bestes, t.nsecsElapsed() / 1e6);
    }
    return bestes;
}

void fail(const char* was) {
    std::fprintf(stderr, "bench_gridsuche: %s\n", was);
    std::exit(1);
}

} // namespace

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const int anzahl = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 100000;
    // Text that is no number converts to 0 and ends here too. Without at least one row there would
    // be no last row to find.
    if (anzahl < 1) fail("the number of articles must be at least 1");

    auto ds = artikel(anzahl);
    // The source gets a bare pointer, the dataset stays with ds. Locals are destroyed in reverse
    // order, so grid, source and dataset go in that sequence.
    Db::DataSource quelle(ds.get());
    Widgets::TDBGrid grid;
    grid.setDataSource(&quelle);

    struct Fall {
        const char* name;
        QString begriff;
        QString feld;
    };
    const Fall faelle[] = {
        {"text_all_fields", QStringLiteral("zielwert"), QString()},
        {"number_all_fields", QStringLiteral("98765,5"), QString()},
        {"integer_all_fields", QStringLiteral("424242"), QString()},
        {"date_all_fields", QStringLiteral("09.07.2024"), QString()},
        {"text_one_field", QStringLiteral("zielwert"), QStringLiteral("ARTIKELBEZEICHNUNG1")},
    };
    for (const Fall& f : faelle) {
        bool gefunden = false;
        const double layer = ms([&] {
            ds->disableControls(); // as the search bars do
            gefunden = UDatensatzSuchen(ds.get(), &grid, f.begriff, f.feld, true, true);
            ds->enableControls();
        });
        // recNo() counts from 1 while the plain loop returns an index from 0, hence anzahl here
        // and anzahl - 1 below.
        if (!gefunden || ds->recNo() != anzahl) fail("the search did not find the last row");
        int roh = -1;
        const double raw = ms([&] { roh = rohSuchen(*ds, f.begriff, f.feld); });
        if (roh != anzahl - 1) fail("the plain loop did not find the last row");
        std::printf("%s layer_ms=%.2f raw_ms=%.2f ratio=%.2f\n", f.name, layer, raw, layer / raw);
    }
    return 0;
}
