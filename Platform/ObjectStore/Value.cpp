/*
 * Typed reads of a stored Value. Each one uses std::get_if to check whether the variant holds the
 * type it asks for and copies that value out. Any other type gives the fallback, an empty value or
 * nullopt.
 */
#include "Platform/ObjectStore/Value.h"

namespace platform::store {

qint64 toInt(const Value& v, qint64 fallback) {
    // Date fields hold qint64 too, so toInt also reads them as milliseconds.
    const qint64* i = std::get_if<qint64>(&v);
    return i ? *i : fallback;
}

double toDouble(const Value& v, double fallback) {
    const double* d = std::get_if<double>(&v);
    return d ? *d : fallback;
}

bool toBool(const Value& v, bool fallback) {
    const bool* b = std::get_if<bool>(&v);
    return b ? *b : fallback;
}

QString toText(const Value& v) {
    const QString* s = std::get_if<QString>(&v);
    return s ? *s : QString();
}

// An absent value and a value of another type both give nullopt, so the caller cannot tell the two
// apart here.
std::optional<QString> toOptionalText(const Value& v) {
    if (const QString* s = std::get_if<QString>(&v))
        return *s;
    return std::nullopt;
}

std::optional<QByteArray> toOptionalBytes(const Value& v) {
    if (const QByteArray* b = std::get_if<QByteArray>(&v))
        return *b;
    return std::nullopt;
}

IntList toIntList(const Value& v) {
    const IntList* l = std::get_if<IntList>(&v);
    return l ? *l : IntList();
}

} // namespace platform::store
