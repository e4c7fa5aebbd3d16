/*
 * Prepares the input of a report run and turns its PDF result into text that a test can compare.
 * WorkingDirectory changes the current directory of the whole process, so relative paths given to
 * writeFile() resolve in its folder while it lives, and nested objects must go in reverse order.
 * articles() hands its caller an open dataset to own. pdfText() runs an external program, so a
 * test asks havePdfToText() first.
 */
#pragma once
// Helpers of the report tests: a working directory with projects, an
// in-memory article list, reading PDF text back.

#include "db/MemDataset.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <memory>

namespace ReportTest {

// Runs in `folder` until the object goes.
class WorkingDirectory {
public:
    explicit WorkingDirectory(const QString& folder) : m_old(QDir::currentPath()) { QDir::setCurrent(folder); }
    ~WorkingDirectory() { QDir::setCurrent(m_old); }

private:
    QString m_old;
};

inline void writeFile(const QString& path, const QByteArray& text) {
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(text);
}

inline Db::FieldDef fieldDef(const QString& name, Db::FieldType type, int size = 0) {
    Db::FieldDef d;
    d.name = name;
    d.type = type;
    d.size = size;
    return d;
}

// ARTIKELNUMMER, ARTIKELBEZEICHNUNG1, LAGERBESTAND for n articles "A00001"...
inline std::unique_ptr<Db::MemDataset> articles(int n, const QString& firstName = QString()) {
    auto ds = std::make_unique<Db::MemDataset>();
    ds->setFieldDefs({fieldDef(QStringLiteral("ARTIKELNUMMER"), Db::FieldType::String, 30),
                      fieldDef(QStringLiteral("ARTIKELBEZEICHNUNG1"), Db::FieldType::String, 100),
                      fieldDef(QStringLiteral("LAGERBESTAND"), Db::FieldType::Float)});
    ds->open();
    for (int i = 1; i <= n; ++i) {
        ds->append();
        // Padding to five digits keeps text order equal to numeric order up to 99999: 2 gives
        // "A00002" and 10 gives "A00010".
        ds->fieldByName(QStringLiteral("ARTIKELNUMMER")).setValue(QStringLiteral("A%1").arg(i, 5, 10, QLatin1Char('0')));
        ds->fieldByName(QStringLiteral("ARTIKELBEZEICHNUNG1"))
            .setValue(i == 1 && !firstName.isEmpty() ? firstName : QStringLiteral("Artikel %1").arg(i));
        ds->fieldByName(QStringLiteral("LAGERBESTAND")).setValue(i + 0.5);
        ds->post();
    }
    // Appending leaves the dataset on the last article, so it is moved back for a reader that
    // starts at the current record.
    ds->first();
    return ds;
}

inline bool havePdfToText() { return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty(); }

inline QString pdfText(const QString& path) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace ReportTest
