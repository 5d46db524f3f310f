#include "Platform/Foundation/Folders.h"

#include "Platform/Foundation/AppNames.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace platform::folders {

namespace {
const char* const kBackupMark = ".excluded-from-backup";

QString join(const QString& a, const QString& b) { return QDir(a).filePath(b); }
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
    const QString path = join(home(), "Library");
    QDir().mkpath(path); // the Library folder always exists, as on the phone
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
