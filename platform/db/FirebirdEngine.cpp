#include "FirebirdEngine.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <ibase.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Fixed, not taken from TMPDIR: two users with different temporary folders
// would otherwise lock one database file in two places.
constexpr char kLockFolder[] = "/tmp/tervani-firebird";
constexpr char kLockPrefix[] = "/tmp/tervani-firebird/";

#ifndef TERVANI_FIREBIRD_SYSTEM_ROOT
#define TERVANI_FIREBIRD_SYSTEM_ROOT ""
#endif

QString systemError(const QString& what, const QByteArray& path) {
    return QStringLiteral("%1 %2: %3").arg(what, QFile::decodeName(path), QString::fromLocal8Bit(std::strerror(errno)));
}

// The engine gives its lock files to their owner and the firebird group
// only (see chmod below); a file left so by a process without that widening
// is opened up again by whoever may change it.
void widenLockFiles() {
    DIR* dir = ::opendir(kLockFolder);
    if (!dir) return;
    const uid_t me = ::geteuid();
    while (const dirent* entry = ::readdir(dir)) {
        struct stat st;
        if (::fstatat(::dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) continue;
        if (me != 0 && st.st_uid != me) continue;
        const mode_t group = (st.st_mode & 0060) >> 3;
        if ((st.st_mode & group) != group) ::fchmodat(::dirfd(dir), entry->d_name, (st.st_mode & 07777) | group, 0);
    }
    ::closedir(dir);
}

// The shared lock folder: sticky and writable by everybody, like /tmp. Made
// under a temporary name and renamed into place, so no other process ever
// sees it with the narrower rights that the umask gives a new folder.
QString makeLockFolder() {
    struct stat st;
    if (::lstat(kLockFolder, &st) != 0) {
        if (errno != ENOENT) return systemError(QStringLiteral("Sperrordner"), kLockFolder);
        QByteArray temp = QByteArray(kLockFolder) + ".XXXXXX";
        if (!::mkdtemp(temp.data())) return systemError(QStringLiteral("Sperrordner"), temp);
        if (::chmod(temp.constData(), 01777) != 0 ||
            (::renameat2(AT_FDCWD, temp.constData(), AT_FDCWD, kLockFolder, RENAME_NOREPLACE) != 0 && errno != EEXIST)) {
            const QString error = systemError(QStringLiteral("Sperrordner"), kLockFolder);
            ::rmdir(temp.constData());
            return error;
        }
        ::rmdir(temp.constData()); // still there when another process was first
        if (::lstat(kLockFolder, &st) != 0) return systemError(QStringLiteral("Sperrordner"), kLockFolder);
    }
    if (!S_ISDIR(st.st_mode)) return QStringLiteral("Sperrordner %1 ist kein Ordner").arg(QLatin1String(kLockFolder));
    if (::access(kLockFolder, R_OK | W_OK | X_OK) != 0) return systemError(QStringLiteral("Sperrordner"), kLockFolder);
    widenLockFiles();
    return QString();
}

// A folder of our own under /tmp for a user without a writable home: made
// here, or left by an earlier start of the same user, never a link.
bool ownPrivateFolder(const QByteArray& path) {
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST) return false;
    struct stat st;
    return ::lstat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
           (st.st_mode & 0022) == 0;
}

QString rootFolder() {
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (!cache.isEmpty()) {
        const QString root = cache + QStringLiteral("/tervani/firebird");
        if (QDir().mkpath(root) && QFileInfo(root).isWritable()) return root;
    }
    const QByteArray fallback = QByteArray("/tmp/tervani-firebird-root-") + QByteArray::number(::geteuid());
    return ownPrivateFolder(fallback) ? QFile::decodeName(fallback) : QString();
}

bool writeIfChanged(const QString& path, const QByteArray& content) {
    QFile existing(path);
    if (existing.open(QIODevice::ReadOnly) && existing.readAll() == content) return true;
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size() && file.commit();
}

// name -> target, replaced atomically when it points elsewhere.
bool linkTo(const QString& name, const QString& target) {
    if (QFileInfo(name).symLinkTarget() == target) return true;
    const QString temp = name + QStringLiteral(".%1").arg(::getpid());
    QFile::remove(temp);
    return QFile::link(target, temp) &&
           ::rename(QFile::encodeName(temp).constData(), QFile::encodeName(name).constData()) == 0;
}

QString fillRoot(const QString& root) {
    const QByteArray conf = QByteArray("# The embedded engine of Tervani; rewritten at every start.\n"
                                       "# Several programs open one database file side by side.\n"
                                       "ServerMode = ") +
                            Db::kFirebirdServerMode + "\n";
    if (!writeIfChanged(root + QStringLiteral("/firebird.conf"), conf))
        return QStringLiteral("Firebird-Konfiguration in %1 nicht schreibbar").arg(root);
    // The engine's plugin list and its message texts stay those of the
    // installed Firebird.
    const QString system = QStringLiteral(TERVANI_FIREBIRD_SYSTEM_ROOT);
    if (system.isEmpty()) return QString();
    for (const char* name : {"plugins.conf", "firebird.msg"}) {
        const QString target = system + QLatin1Char('/') + QLatin1String(name);
        if (QFileInfo::exists(target) && !linkTo(root + QLatin1Char('/') + QLatin1String(name), target))
            return QStringLiteral("Verweis %1 in %2 nicht anlegbar").arg(QLatin1String(name), root);
    }
    return QString();
}

int vetoSignalShutdown(const int reason, const int, void*) {
    // Any other reason (the process exits) proceeds.
    return reason == fb_shutrsn_signal ? 1 : 0;
}

} // namespace

// The engine creates each lock file and then narrows it with chmod to 0660,
// owner and the firebird group, so a second user could not open a lock file
// made by the first. The program's own chmod gives others what the group
// gets for paths in the lock folder and passes every other call on unchanged.
// It is exported from the executable (see CMakeLists.txt), so the client
// library and the engine plugin call it in place of the C library's.
extern "C" int chmod(const char* path, mode_t mode) noexcept {
    if (std::strncmp(path, kLockPrefix, sizeof(kLockPrefix) - 1) == 0) mode |= (mode & 0070) >> 3;
    return ::fchmodat(AT_FDCWD, path, mode, 0);
}

namespace Db {

QString firebirdLockFolder() { return QLatin1String(kLockFolder); }

QString setUpFirebirdEngine() {
    QStringList errors;
    const QString lockError = makeLockFolder();
    if (!lockError.isEmpty()) errors << lockError;
    qputenv("FIREBIRD_LOCK", kLockFolder);

    const QString root = rootFolder();
    if (root.isEmpty()) {
        errors << QStringLiteral("kein beschreibbarer Ordner für die Firebird-Konfiguration");
        return errors.join(QStringLiteral("; "));
    }
    const QString rootError = fillRoot(root);
    if (!rootError.isEmpty()) errors << rootError;
    qputenv("FIREBIRD", QFile::encodeName(root));
    return errors.join(QStringLiteral("; "));
}

void keepFirebirdRunningOnSignals() {
    static const bool registered = [] {
        ISC_STATUS_ARRAY status;
        return fb_shutdown_callback(status, vetoSignalShutdown, fb_shut_confirmation, nullptr) == 0;
    }();
    Q_UNUSED(registered);
}

} // namespace Db
