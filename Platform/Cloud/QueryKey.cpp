#include "Platform/Cloud/QueryKey.h"

#include <bit>
#include <cmath>
#include <cstdint>

namespace platform::cloud::QueryKey {

namespace {

// One byte per type class, in the database's order across types.
enum Tag : char {
    kNull = 0x10,
    kBoolean = 0x20,
    kNumber = 0x30,
    kTimestamp = 0x40,
    kText = 0x50,
    kMap = 0x60,
};

Tag tagOf(Value::Type type) {
    switch (type) {
    case Value::Type::Null:
        return kNull;
    case Value::Type::Boolean:
        return kBoolean;
    case Value::Type::Integer:
    case Value::Type::Double:
        return kNumber;
    case Value::Type::Timestamp:
    case Value::Type::ServerTimestamp:
        return kTimestamp;
    case Value::Type::Text:
        return kText;
    case Value::Type::Map:
        return kMap;
    }
    return kMap;
}

void appendBigEndian(QByteArray& out, std::uint64_t bits) {
    for (int shift = 56; shift >= 0; shift -= 8)
        out.append(char((bits >> shift) & 0xFF));
}

// A signed number whose unsigned bytes keep its order.
std::uint64_t ordered(qint64 value) {
    return std::uint64_t(value) ^ (std::uint64_t(1) << 63);
}

// Doubles in their order: NaN first (as the database puts it), -0 and 0 as one.
std::uint64_t ordered(double value) {
    if (std::isnan(value))
        return 0;
    if (value == 0)
        value = 0.0;
    const auto bits = std::bit_cast<std::uint64_t>(value);
    return (bits >> 63) ? ~bits : bits | (std::uint64_t(1) << 63);
}

// A number as the nearest double, then what the exact value lies above or below it: an integer beyond a
// double's precision keeps its place among its neighbours and still equals the double of the same value.
void appendNumber(QByteArray& out, const Value& value) {
    if (const auto whole = value.integer()) {
        const double nearest = double(*whole);
        // The nearest double of a 64-bit integer is at most 2^63, which __int128 holds.
        const auto offset = qint64(static_cast<__int128>(*whole) - static_cast<__int128>(nearest));
        appendBigEndian(out, ordered(nearest));
        appendBigEndian(out, ordered(offset));
        return;
    }
    appendBigEndian(out, ordered(*value.doubleValue()));
    appendBigEndian(out, ordered(qint64(0)));
}

// UTF-16 code units, big end first, so bytes compare as QString compares; a zero byte is followed by 0xFF
// and the text ends with a lone zero, so that what follows a text in a map cannot change its order.
void appendText(QByteArray& out, const QString& text) {
    for (const QChar unit : text) {
        const char high = char(unit.unicode() >> 8), low = char(unit.unicode() & 0xFF);
        out.append(high);
        if (high == 0)
            out.append(char(0xFF));
        out.append(low);
        if (low == 0)
            out.append(char(0xFF));
    }
    out.append(char(0));
}

void append(QByteArray& out, const Value& value) {
    const Tag tag = tagOf(value.type());
    out.append(char(tag));
    switch (value.type()) {
    case Value::Type::Null:
        return;
    case Value::Type::Boolean:
        out.append(char(*value.boolean() ? 1 : 0));
        return;
    case Value::Type::Integer:
    case Value::Type::Double:
        appendNumber(out, value);
        return;
    case Value::Type::Timestamp:
        appendBigEndian(out, ordered(value.timestamp()->microseconds()));
        return;
    case Value::Type::ServerTimestamp:
        // After every time: one byte longer than the latest.
        out.append(QByteArray(9, char(0xFF)));
        return;
    case Value::Type::Text:
        appendText(out, *value.text());
        return;
    case Value::Type::Map:
        // Entry by entry in name order, each marked 1; the end marked 0 comes before any further entry.
        for (const auto& [name, inner] : *value.map()) {
            out.append(char(1));
            appendText(out, name);
            append(out, inner);
        }
        out.append(char(0));
        return;
    }
}

} // namespace

QByteArray of(const Value& value) {
    QByteArray out;
    append(out, value);
    return out;
}

QByteArray classStart(const Value& value) {
    return QByteArray(1, char(tagOf(value.type())));
}

} // namespace platform::cloud::QueryKey
