/*
 * Converts Fields to a CBOR map and back. toCbor and fromCbor recurse through nested maps.
 * Integers, doubles and booleans keep their own CBOR kinds, and timestamps are wrapped in a
 * private tag. Decoding drops whatever it cannot map, so a round trip of {n:1, d:1.0} returns n as
 * an Integer and d as a Double.
 */
#include "Platform/Cloud/ValueCodec.h"

#include <QCborMap>
#include <QCborValue>

namespace platform::cloud {

namespace {

// A private tag: the standard epoch tag holds seconds, and we keep microseconds exactly.
constexpr QCborTag kTimestampTag = QCborTag(1001001);

// This is a forward declaration, because toCborMap and toCbor call each other.
QCborValue toCbor(const Value& value);

QCborMap toCborMap(const Fields& fields) {
    QCborMap map;
    for (const auto& [name, value] : fields)
        map.insert(name, toCbor(value));
    return map;
}

QCborValue toCbor(const Value& value) {
    switch (value.type()) {
    case Value::Type::Null:
    // A marker still in the fields is written as null and reads back as a null value.
    case Value::Type::ServerTimestamp:
        return QCborValue(nullptr);
    case Value::Type::Boolean:
        return QCborValue(*value.boolean());
    case Value::Type::Integer:
        return QCborValue(*value.integer());
    case Value::Type::Double:
        return QCborValue(*value.doubleValue());
    case Value::Type::Timestamp:
        // The tagged integer holds the exact microsecond count.
        return QCborValue(kTimestampTag, QCborValue(value.timestamp()->microseconds()));
    case Value::Type::Text:
        return QCborValue(*value.text());
    case Value::Type::Map:
        return toCborMap(*value.map());
    }
    return QCborValue(nullptr);
}

// This is a forward declaration, because fromCborMap and fromCbor call each other.
std::optional<Value> fromCbor(const QCborValue& cbor);

Fields fromCborMap(const QCborMap& map) {
    Fields fields;
    for (auto it = map.begin(); it != map.end(); ++it) {
        // Entries with non-string keys are skipped.
        if (!it.key().isString())
            continue;
        // A value fromCbor rejects, such as an array or a byte string, is left out on its own, and
        // the rest of the map is kept.
        if (auto value = fromCbor(it.value()))
            fields.emplace(it.key().toString(), std::move(*value));
    }
    return fields;
}

std::optional<Value> fromCbor(const QCborValue& cbor) {
    switch (cbor.type()) {
    case QCborValue::Null:
        return Value();
    case QCborValue::False:
        return Value(false);
    case QCborValue::True:
        return Value(true);
    case QCborValue::Integer:
        return Value(qint64(cbor.toInteger()));
    case QCborValue::Double:
        return Value(cbor.toDouble());
    case QCborValue::String:
        return Value(cbor.toString());
    case QCborValue::Map:
        return Value(fromCborMap(cbor.toMap()));
    case QCborValue::Tag:
        // A tag with another number, or one whose payload is not an integer, is dropped like any
        // other unknown kind.
        if (cbor.tag() == kTimestampTag && cbor.taggedValue().isInteger())
            return Value(Timestamp::fromMicroseconds(cbor.taggedValue().toInteger()));
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

} // namespace

QByteArray ValueCodec::encode(const Fields& fields) {
    return QCborValue(toCborMap(fields)).toCbor();
}

std::optional<Fields> ValueCodec::decode(const QByteArray& bytes) {
    QCborParserError error;
    const QCborValue cbor = QCborValue::fromCbor(bytes, &error);
    // A parse error or a top-level value that is not a map answers nothing. An empty map decodes
    // to empty Fields.
    if (error.error != QCborError::NoError || !cbor.isMap())
        return std::nullopt;
    return fromCborMap(cbor.toMap());
}

} // namespace platform::cloud
