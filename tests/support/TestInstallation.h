#pragma once
// A fresh installation folder for one test: start-up file ("LOKAL/U"),
// Datenbk/ZURAVUZA.GDB and Datenbk/QUOPIPRV.GDB, report projects and help
// file, in a temporary folder removed when the object goes.
//
// The first test of a run builds a template from the schema (cached under
// TERVANI_BUILD_DIR/test-templates, keyed by the schema and report files,
// guarded by a lock file against parallel test processes); every
// TestInstallation is a copy of it.
//
//   TestInstallation installation;
//   QVERIFY2(installation.isValid(), qPrintable(installation.errorString()));

#include <QString>
#include <QTemporaryDir>

namespace TervaniTest {

// Default sources: TERVANI_SOURCE_DIR/schema and TERVANI_SOURCE_DIR/reports.
QString sourceDir();
QString schemaDir();
QString reportsDir();
// Folder for caches and locks of the test run (TERVANI_BUILD_DIR, else the
// system's temporary folder).
QString buildDir();

// The text of a schema file, e.g. "stock.sql" or "mariadb/stock.sql"; empty
// when the file cannot be read.
QString schemaScript(const QString& relativePath, const QString& fromSchemaDir = QString());

class TestInstallation {
public:
    // Empty arguments take the defaults above.
    explicit TestInstallation(const QString& schemaDirectory = QString(), const QString& reportsDirectory = QString());

    bool isValid() const { return m_error.isEmpty(); }
    QString errorString() const { return m_error; }

    QString path() const;
    QString stockDbPath() const;
    QString privateDbPath() const;
    QString startupFilePath() const;

private:
    QTemporaryDir m_dir;
    QString m_error;
};

// Makes (or finds) the template installation for the given sources and
// returns its folder, or an empty string with *error set.
QString templateInstallation(const QString& schemaDirectory, const QString& reportsDirectory, QString* error);

} // namespace TervaniTest
