#include "Platform/Foundation/UserDefaults.h"

#include "Platform/Foundation/AppNames.h"
#include "Platform/Foundation/Folders.h"
#include "Platform/Foundation/Log.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include <map>
#include <memory>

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
    const QString path = QDir(folders::preferences()).filePath(AppNames::current().preferencesFileName);
    auto& slot = stores[path];
    if (!slot)
        slot = std::make_unique<UserDefaults>(path);
    return *slot;
}

UserDefaults::UserDefaults(QString filePath) : m_filePath(std::move(filePath)) {
    load();
}

void UserDefaults::load() {
    QFile f(m_filePath);
    if (!f.exists())
        return;
    if (!f.open(QIODevice::ReadOnly)) {
        log("UserDefaults: cannot read " + m_filePath);
        return;
    }
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(f.readAll(), &error);
    f.close();
    if (error.error != QJsonParseError::NoError) {
        keepAside(error.errorString() + QStringLiteral(" at byte ") + QString::number(error.offset));
        return;
    }
    if (!doc.isObject()) {
        keepAside(doc.isArray() ? QStringLiteral("it holds a list, not named settings")
                                : QStringLiteral("it holds no named settings"));
        return;
    }
    const QJsonObject obj = doc.object();
    for (auto it = obj.begin(); it != obj.end(); ++it) {
        const QVariant v = decode(it.value());
        if (v.isValid())
            m_values.insert(it.key(), v);
    }
}

void UserDefaults::keepAside(const QString& cause) {
    // Named with the time it was found, so that a later unreadable file never replaces an earlier one.
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString aside = m_filePath + QStringLiteral(".unreadable-") + stamp;
    for (int n = 2; QFileInfo::exists(aside); ++n)
        aside = m_filePath + QStringLiteral(".unreadable-") + stamp + QLatin1Char('-') + QString::number(n);
    if (QFile::rename(m_filePath, aside)) {
        log("UserDefaults: the settings file " + m_filePath + " does not read (" + cause + "); kept as " +
            aside + ", starting with no settings");
        return;
    }
    m_keepFile = true;
    log("UserDefaults: the settings file " + m_filePath + " does not read (" + cause +
        ") and cannot be set aside; settings of this session are not saved over it");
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
    QDir().mkpath(QFileInfo(m_filePath).absolutePath());
    QJsonObject obj;
    for (auto it = m_values.cbegin(); it != m_values.cend(); ++it)
        obj.insert(it.key(), encode(it.value()));
    QSaveFile f(m_filePath);
    if (!f.open(QIODevice::WriteOnly)) {
        log("UserDefaults: cannot write " + m_filePath);
        return false;
    }
    f.write(QJsonDocument(obj).toJson(QJsonDocument::Indented));
    if (!f.commit())
        return false;
    m_unsaved = false;
    return true;
}

} // namespace platform
