// A list of 10,000 articles through the report kit: exported to PDF and to
// XLS, and the time until the first preview page is there.
// Prints one line per case: "<case> ms=<x>".
#include "db/DataSource.h"
#include "db/MemDataset.h"
#include "report/ListLabel.h"
#include "report/OutputService.h"
#include "report/Project.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>

using namespace Report;

namespace {

// Also the base of the percentage in exportTo, so it must stay the true number of rows in the
// dataset.
constexpr int kRows = 10000;

Db::FieldDef def(const QString& name, Db::FieldType type)
{
    Db::FieldDef d;
    d.name = name;
    d.type = type;
    return d;
}

// Builds the rows in memory, so no database access enters the times. The values are set by
// position, 0 to 4, in the order of the field definitions. Row 1 is A000001 with 1.25 in stock and
// a price of 0.99. The caller owns the result.
std::unique_ptr<Db::MemDataset> articles()
{
    auto ds = std::make_unique<Db::MemDataset>();
    ds->setFieldDefs({def(QStringLiteral("ARTIKELNUMMER"), Db::FieldType::String),
                      def(QStringLiteral("ARTIKELBEZEICHNUNG1"), Db::FieldType::String),
                      def(QStringLiteral("GRUPPE"), Db::FieldType::String),
                      def(QStringLiteral("LAGERBESTAND"), Db::FieldType::Float),
                      def(QStringLiteral("VK_EURO"), Db::FieldType::Float)});
    ds->open();
    for (int i = 1; i <= kRows; ++i) {
        ds->append();
        ds->field(0)->setValue(QStringLiteral("A%1").arg(i, 6, 10, QLatin1Char('0')));
        ds->field(1)->setValue(QStringLiteral("Artikel Nummer %1 mit Überlänge").arg(i));
        ds->field(2)->setValue(QStringLiteral("Gruppe %1").arg(i % 17));
        ds->field(3)->setValue(i * 1.25);
        ds->field(4)->setValue(i * 0.99);
        ds->post();
    }
    return ds;
}

Project project()
{
    Project p = Project::plain(ProjectKind::List, QStringLiteral("{Title}"),
                               {QStringLiteral("ARTIKELNUMMER"), QStringLiteral("ARTIKELBEZEICHNUNG1"),
                                QStringLiteral("GRUPPE"), QStringLiteral("LAGERBESTAND"), QStringLiteral("VK_EURO")});
    // The indexes follow the name list above: column 1 is the long article name, which gets more
    // width, and column 3 is LAGERBESTAND, which is summed.
    p.tables[0].columns[1].width = 60;
    p.tables[0].columns[3].sum = true;
    return p;
}

qint64 exportTo(const QString& exporter, const QString& file, Db::Dataset& ds)
{
    ListLabel job;
    // The exporter name selects the output format and is also the key under which its path and
    // file are set. The path ends in a slash. The lambdas hold references to the arguments, which
    // is fine as `job` does not outlive this call.
    job.OnSetPrintOptions = [&](ListLabel& s, int) {
        s.LlPrintSetOptionString(kOptionStringExport, exporter);
        s.LlXSetParameter(1, exporter, QStringLiteral("Export.Path"), QDir::currentPath() + QLatin1Char('/'));
        s.LlXSetParameter(1, exporter, QStringLiteral("Export.File"), file);
    };
    job.OnDefineFields = [&](ListLabel& s, int, bool, int& percent, bool& last, int&) {
        // Every call passes on the current row and only then moves ahead, so the fields must be
        // defined before next(). `last` is set in the same call as the final row. Row 5,000
        // reports 5000 * 100 / 10000 = 50 percent.
        for (int i = 0; i < ds.fieldCount(); ++i) s.LlDefineFieldFromTField(*ds.field(i));
        percent = ds.recNo() * 100 / kRows;
        ds.next();
        last = ds.eof();
    };
    // The PDF export leaves the shared dataset at its end, so without this step the XLS export
    // would begin there.
    ds.first();
    QElapsedTimer t;
    t.start();
    const int r = job.Print(0, ProjectList, QStringLiteral("Bench.lst"), false, OptionExport, 0, nullptr,
                            QStringLiteral("Exportiere..."), false, {});
    const qint64 ms = t.elapsed();
    // A failed export is only reported on stderr; its time is still returned and printed.
    if (r != Ok) std::fprintf(stderr, "%s: result %d %s\n", qPrintable(exporter), r, qPrintable(job.lastError()));
    return ms;
}

qint64 firstPreviewPage(Db::Dataset& ds, FileOutput& out)
{
    Db::DataSource src(&ds);
    DbListLabel job;
    job.DataSource = &src;
    job.AutoDesignerFile = QStringLiteral("Bench.lst");
    // Has to be set before AutoPrint, since the measured time is meant to cover one preview page
    // and not the whole list.
    out.previewPages = 1;
    QElapsedTimer t;
    t.start();
    job.AutoPrint(QStringLiteral("Vorschau"), {});
    return t.elapsed();
}

} // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    QTemporaryDir dir;
    // The project is saved and later opened by its bare name, and the exports go to the current
    // directory, so this comes before all of them.
    QDir::setCurrent(dir.path());
    QString error;
    project().save(QStringLiteral("Bench.lst"), &error);
    FileOutput out(dir.filePath(QStringLiteral("out")));
    auto ds = articles();

    // The three cases run once each, in this order, on the same dataset. The 10000 in the names is
    // plain text and has to follow kRows.
    std::printf("export_pdf_10000 ms=%lld\n", static_cast<long long>(exportTo(QStringLiteral("PDF"), QStringLiteral("bench.pdf"), *ds)));
    std::printf("export_xls_10000 ms=%lld\n", static_cast<long long>(exportTo(QStringLiteral("XLS"), QStringLiteral("bench.xls"), *ds)));
    std::printf("preview_first_page_10000 ms=%lld\n", static_cast<long long>(firstPreviewPage(*ds, out)));
    return 0;
}
