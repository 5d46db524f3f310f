#include "Platform/Foundation/Folders.h"

#include "Platform/Foundation/AppNames.h"
#include "Platform/Foundation/Log.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <ftw.h>
#include <mutex>
#include <set>
#include <sys/stat.h>

namespace platform::folders {

namespace {
const char* const kBackupMark = ".excluded-from-backup";

QString join(const QString& a, const QString& b) { return QDir(a).filePath(b); }

constexpr mode_t kGroupAndOthers = S_IRWXG | S_IRWXO;
int s_widened = 0; // entries found with rights for group or others while tightening
int s_untightened = 0;
const std::function<bool(const QString&)>* s_eachFile = nullptr; // during keepLibraryPrivate's walk

int tighten(const char* path, const struct stat* info, int type, struct FTW*) {
    // A file the visitor removed is not tightened.
    if (type == FTW_F && s_eachFile && *s_eachFile && (*s_eachFile)(QFile::decodeName(path)))
        return 0;
    // A link's target may lie outside the home: it is left as it is (FTW_PHYS reports the link itself).
    if (type == FTW_SL || type == FTW_SLN || (info->st_mode & kGroupAndOthers) == 0)
        return 0;
    ++s_widened;
    if (::chmod(path, info->st_mode & 07777 & ~kGroupAndOthers) != 0)
        ++s_untightened;
    return 0;
}
} // namespace

QString home() {
    const AppNames& names = AppNames::current();
    const QString fromEnv = AppNames::environment(names.homeVariable);
    QString path = fromEnv.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) : fromEnv;
    if (path.isEmpty())
        path = join(QDir::homePath(), names.homeFolderName);
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

QString library() {
    // The homes whose Library this process made (or found) at a lookup.
    static std::mutex mutex;
    static std::set<QString> made;
    static std::set<QString> toldGone;
    const QString homePath = home();
    const QString path = join(homePath, "Library");
    const std::lock_guard<std::mutex> lock(mutex);
    if (QFileInfo(path).isDir()) {
        made.insert(homePath);
        toldGone.erase(homePath);
        return path;
    }
    if (!made.count(homePath)) {
        // The Library always exists, as on the phone: made at the home's first lookup (a start's lock).
        if (QDir().mkpath(path))
            made.insert(homePath);
        return path;
    }
    // Moved or deleted under the running app: made again, it would be a new home that this app holds no lock
    // on, where a second start would work beside this one. The path is given as it is, and what is written
    // under it fails until the next start.
    if (toldGone.insert(homePath).second)
        log(QStringLiteral("Folders: the home's Library %1 is gone while the app runs; it is not made again, "
                           "and nothing can be written there until the next start")
                .arg(path));
    return path;
}

QString documents() { return join(home(), "Documents"); }
QString caches() { return join(library(), "Caches"); }
QString preferences() { return join(library(), "Preferences"); }
QString temporary() { return QDir::tempPath(); }

QString bundle() {
    const QString fromEnv = AppNames::environment(AppNames::current().bundleVariable);
    if (!fromEnv.isEmpty())
        return QDir::cleanPath(fromEnv);
    const QString appDir =
        QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
    return join(appDir, "Bundle");
}

QString bundleResource(const QString& name, const QString& extension) {
    const QString path = join(bundle(), extension.isEmpty() ? name : name + "." + extension);
    return QFileInfo(path).isFile() ? path : QString();
}

void usePrivateCreationMask() { ::umask(kGroupAndOthers); }

void keepLibraryPrivate(const std::function<bool(const QString& path)>& eachFile) {
    usePrivateCreationMask();
    s_widened = 0;
    s_untightened = 0;
    s_eachFile = &eachFile;
    const QByteArray path = QFile::encodeName(library());
    ::nftw(path.constData(), tighten, 16, FTW_PHYS);
    s_eachFile = nullptr;
    if (s_widened > 0)
        log(QStringLiteral("Folders: %1 entries under %2 were open to other accounts; %3 of them are private now")
                .arg(s_widened)
                .arg(QString::fromLocal8Bit(path))
                .arg(s_widened - s_untightened));
}

bool setExcludedFromBackup(const QString& path, bool excluded) {
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists())
        return false;
    // A folder carries the mark inside it; a file carries it beside it.
    const QString mark = info.isDir() ? join(path, kBackupMark) : path + kBackupMark;
    if (!excluded)
        return !QFile::exists(mark) || QFile::remove(mark);
    QFile f(mark);
    return f.exists() || f.open(QIODevice::WriteOnly);
}

bool isExcludedFromBackup(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists())
        return false;
    return QFile::exists(info.isDir() ? join(path, kBackupMark) : path + kBackupMark);
}

} // namespace platform::folders
