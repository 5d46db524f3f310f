#pragma once

#include <QString>

#include <vector>

namespace platform::store {

enum class FieldType {
    Int,      // signed 64-bit integer
    Double,   // floating point
    Bool,     // truth value
    Text,     // text; absent only when the field is optional
    Bytes,    // binary data; loaded only when a query asks for it (see Query::withBytes)
    Date,     // milliseconds since the epoch
    IntList,  // ordered list of integers
};

struct Field {
    QString name;
    FieldType type = FieldType::Int;
    bool optional = false; // may hold no value; non-optional fields read their default when unset
    bool indexed = false;
};

// One stored class: its stored class name (the table), its fields in declaration order and its text primary key.
struct Schema {
    QString className;
    std::vector<Field> fields;
    QString primaryKey = QStringLiteral("objectID");

    // -1 when the class has no such field.
    int indexOf(const QString& fieldName) const;
};

} // namespace platform::store
