// Benchmark of the data-export form: the article list of a generated stock
// database exported as text and as a workbook through the form and the
// report kit, against plain Qt SQL reading the same rows and writing the same
// file through the kit's writer directly. One line per case:
//   export_txt_<n> ms=<x> raw_ms=<y> ratio=<x/y>
//   export_xls_<n> ms=<x> raw_ms=<y> ratio=<x/y>
//
//   bench_export [articles]     (default 100000)

#include "BenchDaten.h"
#include "Programm.h"
#include "datamodule/DataModuleMain.h"
#include "dbadmin/Installation.h"
#include "dialogs/Dialogs.h"
#include "report/Export.h"
#include "report/Project.h"
#include "settings/ExportFormular.h"
#include "text/GermanFormat.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>

namespace {

using BenchDaten::fail;
using BenchDaten::ms;

// Plain Qt SQL: the article list's statement, each row read, its values in
// the project's columns as the kit formats them, then the kit's writer.
void rohExport(QSqlDatabase& db, const QString& sql, const Report::Project& projekt, const QString& exporter,
               const QString& pfad, const QString& blatt) {
    QSqlQuery s(db);
    s.setForwardOnly(true);
    if (!s.exec(sql)) fail(QStringLiteral("raw query failed"));
    const Report::Table& t = projekt.tables.first();
    QVector<int> spalten;
    for (const Report::Column& c : t.columns) spalten << s.record().indexOf(c.field);
    Report::ExportData daten;
    daten.title = projekt.title;
    Report::ExportBlock block;
    block.columns = t.columns;
    for (const Report::Column& c : t.columns) block.titles << c.title;
    const int n = s.record().count();
    while (s.next()) {
        // Every value of the row read, as any reader of the rows does.
        QVector<QVariant> werte(n);
        for (int i = 0; i < n; ++i) werte[i] = s.value(i);
        QVector<Report::ExportCell> zeile;
        for (int i : spalten) {
            const QVariant v = werte[i];
            const bool zahl = v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Int;
            zeile << Report::ExportCell{zahl ? German::formatted(v.toDouble(), QString()) : v.toString(),
                                        zahl ? v : QVariant(), QVariant(), zahl};
        }
        block.rows << zeile;
    }
    daten.blocks << block;
    Report::ExportOptions o;
    o.worksheetName = blatt;
    QString fehler;
    if (!Report::writeExport(exporter, pfad, daten, nullptr, o, &fehler)) fail(fehler);
}

class Bench {
public:
    explicit Bench(int articles) : m_articles(articles) {
        if (!m_dir.isValid()) fail(QStringLiteral("no temporary folder"));
        DbAdmin::InstallationSources src{QStringLiteral(TERVANI_SOURCE_DIR "/schema"),
                                         QStringLiteral(TERVANI_SOURCE_DIR "/reports")};
        QString error;
        if (!DbAdmin::createLocalInstallation(m_dir.path(), src, &error)) fail(error);
        BenchDaten::fill(m_dir.path() + QStringLiteral("/Datenbk/ZURAVUZA.GDB"), articles, 0);
        QDir::setCurrent(m_dir.path());
        UBereicheAnmelden();
        DataModuleMain = new TDataModuleMain;
        if (!DataModuleMain->DataModuleCreate()) fail(QStringLiteral("start failed"));
        m_raw = DataModuleMain->ZConMain->database_();
        m_form = std::make_unique<TExportFormular>();
        // Once untimed, so that neither side pays for the first read of the file.
        QSqlQuery warm(m_raw);
        warm.setForwardOnly(true);
        if (!warm.exec(DataModuleMain->ZQueryMain->sql())) fail(QStringLiteral("warm-up failed"));
        while (warm.next()) {
        }
    }
    ~Bench() {
        m_form.reset();
        m_raw = QSqlDatabase();
        delete DataModuleMain;
        DataModuleMain = nullptr;
    }

    void fall(const char* name, int format) {
        m_form->RadioGrpDaten->setItemIndex(2);
        m_form->CmbBoxFormat->setCurrentIndex(format);
        const QString datei = m_form->EditExportdateiName->text();
        Dlg::ScriptedDialogs dialoge;
        dialoge.answer(Dlg::Yes);
        const double ebene = ms([&] {
            m_form->FormShow();
            m_form->ExportStarten(0);
        });
        if (!dialoge.unexpected().isEmpty() || !QFile::exists(datei)) fail(QStringLiteral("export failed"));
        Report::Project projekt;
        QString fehler;
        if (!projekt.load(Report::findProjectFile(m_form->projekt(), m_dir.path()), &fehler)) fail(fehler);
        const QString roh = m_dir.filePath(QStringLiteral("roh.") + QFileInfo(datei).suffix());
        const double direkt = ms([&] {
            rohExport(m_raw, DataModuleMain->ZQueryMain->sql(), projekt, m_form->ExporterName, roh,
                      QStringLiteral("Artikel-Stammdaten"));
        });
        if (QFileInfo(roh).size() == 0) fail(QStringLiteral("raw export empty"));
        std::printf("%s_%d ms=%.1f raw_ms=%.1f ratio=%.2f\n", name, m_articles, ebene, direkt, ebene / direkt);
        std::fflush(stdout);
        m_form->FormClose();
    }

private:
    int m_articles;
    QTemporaryDir m_dir;
    QSqlDatabase m_raw;
    std::unique_ptr<TExportFormular> m_form;
};

} // namespace

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const int articles = argc > 1 ? std::atoi(argv[1]) : 100000;
    Bench bench(articles);
    bench.fall("export_txt", 5);
    bench.fall("export_xls", 1);
    return 0;
}
