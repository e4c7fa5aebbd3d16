/*
 * Builds one template installation per distinct set of schema and report files and gives each test
 * its own copy. templateInstallation hashes the sources into a folder name and, under a lock,
 * either finds that folder complete or builds it anew; the TestInstallation constructor then
 * copies it into its temporary folder. An empty marker file, written last, tells a finished
 * template from an interrupted one. Failures travel through the error pointer into m_error, which
 * decides whether the installation is valid.
 */
#include "TestInstallation.h"

#include "dbadmin/Installation.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>

namespace TervaniTest {

namespace {

// Raise when the layout of an installation changes, so old templates are
// not reused.
constexpr char kTemplateFormat[] = "tervani-installation-1";
constexpr char kCompleteMarker[] = ".template-complete";

// Feeds the relative path and the content of the files below the folder to the hash, so renaming a
// file changes the key just as editing it does, while moving the whole source tree does not.
void addFilesToHash(QCryptographicHash& hash, const QString& folder) {
    QStringList files;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    // The iterator promises no order; unsorted, the same files could give a different key on
    // another machine.
    files.sort();
    for (const QString& path : files) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        hash.addData(QDir(folder).relativeFilePath(path).toUtf8());
        // The zero bytes keep path and content apart: without them a file "ab" holding "c" and a
        // file "a" holding "bc" would feed the same bytes.
        hash.addData(QByteArray(1, '\0'));
        hash.addData(file.readAll());
        hash.addData(QByteArray(1, '\0'));
    }
}

QString templateKey(const QString& schemaDirectory, const QString& reportsDirectory) {
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.addData(QByteArray(kTemplateFormat));
    addFilesToHash(hash, schemaDirectory);
    hash.addData(QByteArray("reports"));
    addFilesToHash(hash, reportsDirectory);
    // The help file may lie beside the reports folder.
    QFile help(QDir(reportsDirectory).filePath(QStringLiteral("../Hilfe.rtf")));
    if (help.open(QIODevice::ReadOnly))
        hash.addData(help.readAll());
    // Keeps 16 hex digits, the first 8 of the 20 hash bytes, as the folder name.
    return QString::fromLatin1(hash.result().toHex().left(16));
}

// Stops at the first file that cannot be copied and leaves the earlier copies in place. Only files
// are listed, so an empty folder is not carried over.
bool copyTree(const QString& from, const QString& to, QString* error) {
    QDirIterator it(from, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        if (it.fileName() == QLatin1String(kCompleteMarker))
            continue;
        const QString target = QDir(to).filePath(QDir(from).relativeFilePath(source));
        // QFile::copy neither creates missing folders nor overwrites an existing target.
        QDir().mkpath(QFileInfo(target).path());
        if (!QFile::copy(source, target)) {
            *error = QStringLiteral("Kopieren von %1 nach %2 misslungen").arg(source, target);
            return false;
        }
        // Copies of read-only sources stay writable for the test.
        QFile::setPermissions(target, QFile::permissions(target) | QFileDevice::WriteOwner);
    }
    return true;
}

} // namespace

QString sourceDir() {
    const QString configured = qEnvironmentVariable("TERVANI_SOURCE_DIR");
    // Without the variable the tests must be started in the folder that holds schema and reports.
    return configured.isEmpty() ? QDir::currentPath() : configured;
}

QString schemaDir() {
    return QDir(sourceDir()).filePath(QStringLiteral("schema"));
}

QString reportsDir() {
    return QDir(sourceDir()).filePath(QStringLiteral("reports"));
}

QString buildDir() {
    const QString configured = qEnvironmentVariable("TERVANI_BUILD_DIR");
    return configured.isEmpty() ? QDir::temp().filePath(QStringLiteral("tervani-tests")) : configured;
}

QString schemaScript(const QString& relativePath, const QString& fromSchemaDir) {
    QFile file(QDir(fromSchemaDir.isEmpty() ? schemaDir() : fromSchemaDir).filePath(relativePath));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

QString templateInstallation(const QString& schemaDirectory, const QString& reportsDirectory, QString* error) {
    const QString cache = QDir(buildDir()).filePath(QStringLiteral("test-templates"));
    if (!QDir().mkpath(cache)) {
        *error = QStringLiteral("Der Ordner %1 kann nicht angelegt werden").arg(cache);
        return QString();
    }
    const QString key = templateKey(schemaDirectory, reportsDirectory);
    const QString folder = QDir(cache).filePath(key);
    const QString marker = QDir(folder).filePath(QLatin1String(kCompleteMarker));

    // One lock per key, so processes that need different templates do not wait for each other. It
    // is held until the function returns, and the marker is checked only under it; otherwise two
    // processes could both miss the marker and build in the same folder.
    QLockFile lock(QDir(cache).filePath(key + QStringLiteral(".lock")));
    lock.setStaleLockTime(0); // stale only when its process is gone
    // Waits without a time limit for another holder; false means that the lock could not be taken
    // at all.
    if (!lock.lock()) {
        *error = QStringLiteral("Die Sperrdatei der Testvorlage lässt sich nicht anlegen");
        return QString();
    }
    if (QFileInfo::exists(marker))
        return folder;

    // A folder without the marker is the leftover of an interrupted build.
    QDir(folder).removeRecursively();
    if (!DbAdmin::createLocalInstallation(folder, {schemaDirectory, reportsDirectory}, error))
        return QString();
    QFile complete(marker);
    if (!complete.open(QIODevice::WriteOnly)) {
        *error = QStringLiteral("Die Markierung %1 kann nicht geschrieben werden").arg(marker);
        return QString();
    }
    return folder;
}

TestInstallation::TestInstallation(const QString& schemaDirectory, const QString& reportsDirectory) {
    if (!m_dir.isValid()) {
        m_error = QStringLiteral("Kein temporärer Ordner: %1").arg(m_dir.errorString());
        return;
    }
    // The lock is already released when the copy starts, which relies on a finished template no
    // longer being changed.
    const QString source = templateInstallation(schemaDirectory.isEmpty() ? schemaDir() : schemaDirectory,
                                                reportsDirectory.isEmpty() ? reportsDir() : reportsDirectory,
                                                &m_error);
    if (!source.isEmpty())
        copyTree(source, m_dir.path(), &m_error);
    if (!isValid())
        m_error = QStringLiteral("Testinstallation: %1").arg(m_error);
}

QString TestInstallation::path() const {
    return m_dir.path();
}

QString TestInstallation::stockDbPath() const {
    return QDir(path()).filePath(QStringLiteral("Datenbk/ZURAVUZA.GDB"));
}

QString TestInstallation::privateDbPath() const {
    return QDir(path()).filePath(QStringLiteral("Datenbk/QUOPIPRV.GDB"));
}

QString TestInstallation::startupFilePath() const {
    return QDir(path()).filePath(QStringLiteral("Quopiini.txt"));
}

} // namespace TervaniTest
