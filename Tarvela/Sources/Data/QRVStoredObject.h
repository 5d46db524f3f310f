/*
 * Links stored objects back to their database row and maps a class's members to schema fields
 * through member pointers. A QRVStoredClass is built from Bindings whose order fixes both the
 * schema's field order and the position of each stored value. fromObject fills a fresh T and
 * records its row and database, and toValues writes T back in the same order. Bytes fields bind no
 * member and are fetched later through loadBytes.
 */
#pragma once

#include "Platform/ObjectStore/Database.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>
#include <initializer_list>
#include <optional>
#include <variant>
#include <vector>

// The common base of the stored classes: where an object loaded from a file lives, so that its large
// fields (pictures) are read only when something shows them.
class QRVStoredObject {
public:
    // Virtual, so a derived stored class can be destroyed through a base pointer.
    virtual ~QRVStoredObject() = default;

    // 0 means the object was not loaded from a file, and loadBytes then returns nothing.
    qint64 storedRowId = 0;
    // Not owned; it must outlive the object for lazy Bytes reads to work.
    const platform::store::Database* storedDatabase = nullptr;

protected:
    // Reads one Bytes field of this object from its file; absent for an object that was not loaded from one.
    std::optional<QByteArray> loadBytes(const QString& className, const QString& field) const;
};

// Binds the public fields of a stored class T to the fields of its schema, in declaration order.
// Bytes fields have no member: they are declared here and read on demand through QRVStoredObject::loadBytes.
template <class T>
class QRVStoredClass {
public:
    using Member = std::variant<QString T::*, qint64 T::*, bool T::*, std::optional<QString> T::*,
                                QList<qint64> T::*, std::optional<QDateTime> T::*, std::monostate>;

    // The variant alternative chosen here selects the conversion used in read and write.
    struct Binding {
        platform::store::Field field;
        Member member;
    };

    // The third Field value is true only for optional members and Bytes fields; a plain QString
    // passes false.
    static Binding field(const char* name, QString T::*m, bool indexed = false) {
        return {{name, platform::store::FieldType::Text, false, indexed}, m};
    }
    static Binding field(const char* name, std::optional<QString> T::*m, bool indexed = false) {
        return {{name, platform::store::FieldType::Text, true, indexed}, m};
    }
    static Binding field(const char* name, qint64 T::*m, bool indexed = false) {
        return {{name, platform::store::FieldType::Int, false, indexed}, m};
    }
    static Binding field(const char* name, bool T::*m, bool indexed = false) {
        return {{name, platform::store::FieldType::Bool, false, indexed}, m};
    }
    static Binding field(const char* name, QList<qint64> T::*m, bool indexed = false) {
        return {{name, platform::store::FieldType::IntList, false, indexed}, m};
    }
    static Binding field(const char* name, std::optional<QDateTime> T::*m, bool indexed = false) {
        // Stored as milliseconds since the epoch, as write and read convert it.
        return {{name, platform::store::FieldType::Date, true, indexed}, m};
    }
    // The monostate member matches no branch in read, and write emits an absent value for it.
    static Binding bytesField(const char* name) {
        return {{name, platform::store::FieldType::Bytes, true, false}, std::monostate{}};
    }

    // Appends each binding's field to the schema in list order, so index i lines up across
    // bindings, schema fields and object values.
    QRVStoredClass(const char* className, std::initializer_list<Binding> bindings) : m_bindings(bindings) {
        m_schema.className = className;
        for (const Binding& b : m_bindings)
            m_schema.fields.push_back(b.field);
    }

    const platform::store::Schema& schema() const { return m_schema; }
    const QString& className() const { return m_schema.className; }

    T fromObject(const platform::store::Object& object, const platform::store::Database* db) const {
        T t;
        t.storedRowId = object.rowId;
        t.storedDatabase = db;
        // Stops at the shorter list. For example, 6 bindings and 4 values fill only the first 4
        // members; the rest keep their defaults.
        for (size_t i = 0; i < m_bindings.size() && i < object.values.size(); ++i)
            read(t, m_bindings[i].member, object.values[i]);
        return t;
    }

    std::vector<platform::store::Value> toValues(const T& t) const {
        std::vector<platform::store::Value> values;
        values.reserve(m_bindings.size());
        for (const Binding& b : m_bindings)
            values.push_back(write(t, b.member));
        return values;
    }

private:
    static void read(T& t, const Member& member, const platform::store::Value& v) {
        namespace s = platform::store;
        std::visit(
            [&](auto m) {
                using M = decltype(m);
                if constexpr (std::is_same_v<M, QString T::*>)
                    t.*m = s::toText(v);
                else if constexpr (std::is_same_v<M, qint64 T::*>)
                    t.*m = s::toInt(v);
                else if constexpr (std::is_same_v<M, bool T::*>)
                    t.*m = s::toBool(v);
                else if constexpr (std::is_same_v<M, std::optional<QString> T::*>)
                    t.*m = s::toOptionalText(v);
                else if constexpr (std::is_same_v<M, QList<qint64> T::*>)
                    t.*m = s::toIntList(v);
                else if constexpr (std::is_same_v<M, std::optional<QDateTime> T::*>) {
                    // An absent value gives nullopt; otherwise the integer is taken as
                    // milliseconds, so 0 gives the start of the epoch.
                    if (s::isAbsent(v))
                        t.*m = std::nullopt;
                    else
                        t.*m = QDateTime::fromMSecsSinceEpoch(s::toInt(v));
                }
            },
            member);
    }

    static platform::store::Value write(const T& t, const Member& member) {
        return std::visit(
            [&](auto m) -> platform::store::Value {
                using M = decltype(m);
                if constexpr (std::is_same_v<M, std::monostate>)
                    return std::monostate{};
                else if constexpr (std::is_same_v<M, std::optional<QString> T::*>) {
                    // An empty optional is written as monostate rather than as an empty text.
                    if (!(t.*m))
                        return std::monostate{};
                    return *(t.*m);
                } else if constexpr (std::is_same_v<M, std::optional<QDateTime> T::*>) {
                    if (!(t.*m))
                        return std::monostate{};
                    return qint64((t.*m)->toMSecsSinceEpoch());
                } else
                    return t.*m;
            },
            member);
    }

    std::vector<Binding> m_bindings;
    platform::store::Schema m_schema;
};
