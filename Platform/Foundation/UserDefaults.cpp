#include "Platform/Foundation/UserDefaults.h"

#include "Platform/Foundation/AppNames.h"
#include "Platform/Foundation/Folders.h"
#include "Platform/Foundation/Log.h"
#include "Platform/Foundation/SafeFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <map>
#include <memory>
#include <optional>

namespace platform {

namespace {
// Each entry is stored as [type, value] so that an integer never comes back as a floating-point number.
QJsonValue encode(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Bool:
        return QJsonArray{"b", v.toBool()};
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        // Text keeps all 64 bits exact.
        return QJsonArray{"i", QString::number(v.toLongLong())};
    case QMetaType::Double:
    case QMetaType::Float:
        return QJsonArray{"d", v.toDouble()};
    case QMetaType::QByteArray:
        return QJsonArray{"x", QString::fromLatin1(v.toByteArray().toBase64())};
    default:
        return QJsonArray{"s", v.toString()};
    }
}

QVariant decode(const QJsonValue& j) {
    const QJsonArray a = j.toArray();
    if (a.size() != 2)
        return {};
    const QString t = a[0].toString();
    if (t == "b")
        return a[1].toBool();
    if (t == "i") {
        bool ok = false;
        const qlonglong n = a[1].toString().toLongLong(&ok);
        return ok ? QVariant(n) : QVariant();
    }
    if (t == "d")
        return a[1].toDouble();
    if (t == "x")
        return QByteArray::fromBase64(a[1].toString().toLatin1());
    if (t == "s")
        return a[1].toString();
    return {};
}
} // namespace

UserDefaults& UserDefaults::standard() {
    static std::map<QString, std::unique_ptr<UserDefaults>> stores;
    auto& slot = stores[folders::home()];
    if (!slot)
        slot = std::make_unique<UserDefaults>(
            QDir(folders::preferences()).filePath(AppNames::current().preferencesFileName));
    return *slot;
}

UserDefaults::UserDefaults(QString filePath)
    : m_filePath(std::move(filePath)), m_lastGoodPath(m_filePath + QStringLiteral(".last-good")) {
    load();
}

namespace {
// The named settings the bytes hold; the reason when they do not read.
std::optional<QJsonObject> parse(const QByteArray& bytes, QString* cause) {
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError) {
        *cause = error.errorString() + QStringLiteral(" at byte ") + QString::number(error.offset);
        return std::nullopt;
    }
    if (!doc.isObject()) {
        *cause = doc.isArray() ? QStringLiteral("it holds a list, not named settings")
                               : QStringLiteral("it holds no named settings");
        return std::nullopt;
    }
    return doc.object();
}

std::optional<QByteArray> readAll(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    return f.readAll();
}

// The settings of the copy beside a file that is missing or does not read; the log says what happened.
std::optional<QJsonObject> restoreFromLastGood(const QString& filePath, const QString& lastGoodPath,
                                               const QString& whatIsWrong, const QString& kept) {
    QString cause;
    const std::optional<QByteArray> lastGood = readAll(lastGoodPath);
    std::optional<QJsonObject> settings = lastGood ? parse(*lastGood, &cause) : std::nullopt;
    log("UserDefaults: the settings file " + filePath + " " + whatIsWrong + (kept.isEmpty() ? "" : "; " + kept) +
        (settings ? "; the settings of its last good copy " + lastGoodPath + " are used"
                  : QStringLiteral("; starting with no settings")));
    return settings;
}

} // namespace

void UserDefaults::load() {
    // What a write stopped by a kill left beside the file or its copy.
    safefile::removeLeftovers(m_filePath);
    safefile::removeLeftovers(m_lastGoodPath);
    auto restore = [this](const QString& whatIsWrong, const QString& kept) {
        std::optional<QJsonObject> settings = restoreFromLastGood(m_filePath, m_lastGoodPath, whatIsWrong, kept);
        m_recovery = settings ? Recovery::LastGoodCopy : Recovery::NoSettings;
        // The file is made again from the copy at once, so that a later start finds it as it was. The copy
        // itself is not written: a start stopped at any point finds it as it is.
        m_unsaved = settings.has_value();
        return settings;
    };
    std::optional<QJsonObject> settings;
    if (!QFile::exists(m_filePath)) {
        // No file beside a copy is a start stopped while it put the copy back, or a file deleted: the copy is
        // the learner's settings all the same. Without a copy this is the first start.
        if (!QFile::exists(m_lastGoodPath))
            return;
        m_fileWasMissing = true;
        settings = restore(QStringLiteral("is missing"), {});
    } else {
        const std::optional<QByteArray> bytes = readAll(m_filePath);
        if (!bytes) {
            log("UserDefaults: cannot read " + m_filePath);
            return;
        }
        QString cause;
        settings = parse(*bytes, &cause);
        if (!settings) {
            const QString aside = keepAside();
            settings = restore(
                "does not read (" + cause + ")",
                aside.isEmpty() ? QStringLiteral("it cannot be set aside, so nothing of this session is saved "
                                                 "over it")
                                : QStringLiteral("kept as ") + aside);
        }
    }
    if (!settings)
        return;
    for (auto it = settings->begin(); it != settings->end(); ++it) {
        const QVariant v = decode(it.value());
        if (v.isValid())
            m_values.insert(it.key(), v);
    }
    if (m_unsaved)
        synchronize();
}

QString UserDefaults::keepAside() {
    // Named with the time it was found, so that a later unreadable file never replaces an earlier one.
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString aside = m_filePath + QStringLiteral(".unreadable-") + stamp;
    for (int n = 2; QFileInfo::exists(aside); ++n)
        aside = m_filePath + QStringLiteral(".unreadable-") + stamp + QLatin1Char('-') + QString::number(n);
    if (QFile::rename(m_filePath, aside))
        return aside;
    m_keepFile = true;
    return {};
}

QVariant UserDefaults::value(const QString& key) const { return m_values.value(key); }

void UserDefaults::setValue(const QString& key, const QVariant& value) {
    const bool removed = !value.isValid() || value.isNull();
    const auto stored = m_values.constFind(key);
    // The file is written only when what it holds changes: a value set again as it was (the launch does so)
    // costs no write and no flush to the disk.
    const bool same = stored == m_values.cend() ? removed : !removed && encode(*stored) == encode(value);
    if (removed)
        m_values.remove(key);
    else
        m_values.insert(key, value);
    m_unsaved = m_unsaved || !same;
    synchronize();
}

void UserDefaults::removeValue(const QString& key) {
    setValue(key, QVariant());
}

bool UserDefaults::synchronize() {
    if (m_keepFile)
        return false;
    if (!m_unsaved)
        return true;
    // Only the settings' own folder is made: a Library gone from under the app is not made again here.
    const QString folder = QFileInfo(m_filePath).absolutePath();
    if (!QFileInfo(folder).isDir() && !QDir().mkdir(folder)) {
        log("UserDefaults: cannot write " + m_filePath + ": its folder cannot be made");
        return false;
    }
    QJsonObject obj;
    for (auto it = m_values.cbegin(); it != m_values.cend(); ++it)
        obj.insert(it.key(), encode(it.value()));
    const QByteArray bytes = QJsonDocument(obj).toJson(QJsonDocument::Indented);
    // The file it replaces becomes the copy a later start falls back to when the file no longer reads.
    if (!safefile::replace(m_filePath, bytes, m_lastGoodPath))
        return false;
    m_unsaved = false;
    // The first write has no file to keep: the copy is written once beside it, so that there is one from then
    // on (as a file of its own, which an edit of the settings in place leaves alone).
    if (!QFileInfo::exists(m_lastGoodPath))
        safefile::replace(m_lastGoodPath, bytes);
    return true;
}

} // namespace platform
