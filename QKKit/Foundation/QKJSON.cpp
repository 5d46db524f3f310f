#include "QKKit/Foundation/QKJSON.h"

#include "Platform/Foundation/Log.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

#include <cmath>
#include <limits>

namespace {

// Each member or element is converted recursively, and an Undefined value becomes an invalid
// QVariant.
QVariant toVariant(const QJsonValue& value) {
    switch (value.type()) {
    case QJsonValue::Object: {
        QVariantMap map;
        const QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it)
            map.insert(it.key(), toVariant(it.value()));
        return map;
    }
    case QJsonValue::Array: {
        QVariantList list;
        const QJsonArray array = value.toArray();
        list.reserve(array.size());
        for (const QJsonValue& item : array)
            list.append(toVariant(item));
        return list;
    }
    case QJsonValue::Double: {
        // The reader keeps whole values that fit 64 bits as integers; callers rely on telling those apart.
        const QVariant number = value.toVariant();
        // Example: 42 comes back as a qlonglong, while 4.5 comes back as a double.
        if (number.typeId() == QMetaType::LongLong)
            return number;
        return value.toDouble();
    }
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Bool:
        return value.toBool();
    case QJsonValue::Null:
        // Null is a QVariant holding std::nullptr_t, which toJson maps back to JSON null, so a
        // round trip keeps it apart from an invalid QVariant.
        return QVariant::fromValue(nullptr);
    case QJsonValue::Undefined:
        break;
    }
    return {};
}

// Empty when the value (or anything inside it) is not a JSON value.
std::optional<QJsonValue> toJson(const QVariant& value);

// Serves both QVariantMap and QVariantHash. One member with no JSON form makes the whole object
// fail. QJsonObject keeps its keys sorted, so a hash's iteration order does not show in the
// output.
template <typename Map> std::optional<QJsonValue> mapToJson(const Map& map) {
    QJsonObject object;
    for (auto it = map.begin(); it != map.end(); ++it) {
        const std::optional<QJsonValue> item = toJson(it.value());
        if (!item)
            return std::nullopt;
        object.insert(it.key(), *item);
    }
    return object;
}

std::optional<QJsonValue> toJson(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::QVariantMap:
        return mapToJson(value.toMap());
    case QMetaType::QVariantHash:
        return mapToJson(value.toHash());
    case QMetaType::QVariantList:
    // A QStringList is taken through toList, giving an array of strings.
    case QMetaType::QStringList: {
        QJsonArray array;
        const QVariantList list = value.toList();
        for (const QVariant& item : list) {
            const std::optional<QJsonValue> json = toJson(item);
            if (!json)
                return std::nullopt;
            array.append(*json);
        }
        return array;
    }
    case QMetaType::QString:
        return QJsonValue(value.toString());
    case QMetaType::Bool:
        return QJsonValue(value.toBool());
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::LongLong:
        // Every signed integer kind widens to qint64 and stays an integer in the output.
        return QJsonValue(value.toLongLong());
    case QMetaType::ULong:
    case QMetaType::ULongLong: {
        const qulonglong number = value.toULongLong();
        // Unsigned values that fit in qint64 stay integers. Larger ones become doubles, so
        // 18446744073709551615 is written as about 1.8446744073709552e19 and loses its low digits.
        if (number <= qulonglong(std::numeric_limits<qint64>::max()))
            return QJsonValue(qint64(number));
        return QJsonValue(double(number));
    }
    case QMetaType::Double:
    case QMetaType::Float: {
        const double number = value.toDouble();
        if (!std::isfinite(number))
            return std::nullopt; // JSON has no NaN or infinity
        return QJsonValue(number);
    }
    case QMetaType::Nullptr:
        return QJsonValue(QJsonValue::Null);
    // Any other type has no JSON form, including an invalid QVariant, dates and byte arrays, and
    // fails the whole conversion.
    default:
        return std::nullopt;
    }
}

// Only a map or a list of JSON values makes a JSON document.
std::optional<QJsonDocument> toDocument(const QVariant& value) {
    const std::optional<QJsonValue> json = toJson(value);
    if (json && json->isObject())
        return QJsonDocument(json->toObject());
    if (json && json->isArray())
        return QJsonDocument(json->toArray());
    return std::nullopt;
}

constexpr char kInvalidJSONLine[] = "LOG --> INVALID JSON STRING";

void printBlock(const QVariant& value, bool pretty) {
    const std::optional<QJsonDocument> document = toDocument(value);
    if (!document) {
        platform::log(kInvalidJSONLine);
        return;
    }
    // Qt's writer always sorts object keys, which the raw form asks for anyway.
    QByteArray json = document->toJson(pretty ? QJsonDocument::Indented : QJsonDocument::Compact);
    // The indented form ends with a newline; dropping it keeps the closing rule directly under the
    // last line of JSON.
    if (json.endsWith('\n'))
        json.chop(1);
    // Both rules are 80 dashes, and the whole block goes to standard output in one write, not to
    // the log.
    const QString rule(80, u'-');
    platform::printToStandardOutput(rule + u'\n' + QString::fromUtf8(json) + u'\n' + rule + u'\n');
}

void printText(const QString& text, bool pretty) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    // Text that does not parse gets the same log line as an invalid value. A parsed document that
    // is neither an object nor an array prints nothing.
    if (error.error != QJsonParseError::NoError) {
        platform::log(kInvalidJSONLine);
        return;
    }
    if (document.isObject())
        printBlock(toVariant(document.object()), pretty);
    else if (document.isArray())
        printBlock(toVariant(document.array()), pretty);
}

} // namespace

QVariant qk_parseJSONObject(const std::optional<QString>& string) {
    // Text with an unpaired surrogate is refused before the UTF-8 conversion. That case and empty
    // text both return without a log line; only a parse error is logged.
    if (!string || !QStringView(*string).isValidUtf16())
        return {};
    const QByteArray data = string->toUtf8();
    if (data.isEmpty())
        return {};
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(data, &error);
    if (error.error != QJsonParseError::NoError) {
        // The log line carries the whole input text.
        platform::log(QStringLiteral("Parse JSON ERROR: ") + *string);
        return {};
    }
    // Anything that is not an object goes through the array conversion.
    if (document.isObject())
        return toVariant(document.object());
    return toVariant(document.array());
}

std::optional<QString> qk_parseJSONString(const QVariant& object) {
    // Every value that converts can be written, so the writer has no failure left to report.
    const std::optional<QJsonDocument> document = toDocument(object);
    if (!document)
        return std::nullopt;
    const QByteArray json = document->toJson(QJsonDocument::Compact);
    if (json.isEmpty())
        return std::nullopt;
    return QString::fromUtf8(json);
}

// The text overloads parse first. The map and list overloads go straight to printBlock, where the
// wrapped QVariant's type decides between object and array.
void logJSONPretty(const QString& text) {
    printText(text, true);
}
void logJSONPretty(const QVariantMap& map) {
    printBlock(map, true);
}
void logJSONPretty(const QVariantList& list) {
    printBlock(list, true);
}
void logJSONRaw(const QString& text) {
    printText(text, false);
}
void logJSONRaw(const QVariantMap& map) {
    printBlock(map, false);
}
void logJSONRaw(const QVariantList& list) {
    printBlock(list, false);
}
