// Queries: a predicate as a WHERE clause with its values bound, long IN lists read from temporary tables, and
// the reads that use them (Database::objects, first, count, bytes).
#include "Platform/ObjectStore/Database.h"

#include "Platform/ObjectStore/DatabaseInternal.h"

#include <algorithm>

namespace platform::store {

using namespace internal;

namespace {

// IN lists longer than this are read from a temporary table: SQLite 3.15 allows 999 bound parameters
// per statement, so splitting a list into several IN groups of the same statement would not help.
constexpr size_t kInlineListLimit = 100;

// The parts of one WHERE clause: SQL with '?' placeholders, the values bound to them in order, and
// the long IN lists that are read from temporary tables (named by their position here).
struct Condition {
    QByteArray sql;
    std::vector<const Value*> binds;
    std::vector<const std::vector<Value>*> longLists;
    bool valid = true;
};

QByteArray tempListName(size_t index) {
    return "temp.\"in_list_" + QByteArray::number(quint64(index)) + '"';
}

const char* compareSql(Predicate::Op op) {
    switch (op) {
    case Predicate::Op::Equal:
        return " = ?";
    case Predicate::Op::NotEqual:
        // IS NOT: an absent value differs from every value but absent.
        return " IS NOT ?";
    case Predicate::Op::Less:
        return " < ?";
    case Predicate::Op::LessOrEqual:
        return " <= ?";
    case Predicate::Op::Greater:
        return " > ?";
    case Predicate::Op::GreaterOrEqual:
        return " >= ?";
    }
    return " = ?";
}

void appendPredicate(const Schema& schema, const Predicate& p, Condition& c) {
    switch (p.kind()) {
    case Predicate::Kind::Compare:
        if (schema.indexOf(p.field()) < 0) {
            c.valid = false;
            return;
        }
        if (p.op() == Predicate::Op::Equal && isAbsent(p.value())) {
            c.sql += quoted(p.field()) + " IS NULL";
            return;
        }
        c.sql += quoted(p.field()) + compareSql(p.op());
        c.binds.push_back(&p.value());
        return;
    case Predicate::Kind::In:
        if (schema.indexOf(p.field()) < 0) {
            c.valid = false;
            return;
        }
        if (p.values().empty()) {
            c.sql += '0';
            return;
        }
        if (p.values().size() > kInlineListLimit) {
            c.sql += quoted(p.field()) + " IN (SELECT v FROM " + tempListName(c.longLists.size()) + ')';
            c.longLists.push_back(&p.values());
            return;
        }
        c.sql += quoted(p.field()) + " IN (";
        for (size_t i = 0; i < p.values().size(); ++i) {
            c.sql += i > 0 ? ",?" : "?";
            c.binds.push_back(&p.values()[i]);
        }
        c.sql += ')';
        return;
    case Predicate::Kind::And:
    case Predicate::Kind::Or: {
        const bool all = p.kind() == Predicate::Kind::And;
        if (p.parts().empty()) {
            c.sql += all ? '1' : '0';
            return;
        }
        c.sql += '(';
        for (size_t i = 0; i < p.parts().size(); ++i) {
            if (i > 0)
                c.sql += all ? " AND " : " OR ";
            appendPredicate(schema, p.parts()[i], c);
        }
        c.sql += ')';
        return;
    }
    case Predicate::Kind::Not:
        // SQL keeps "unknown" (a comparison with an absent value) unknown under NOT; here it counts as false
        // first, so NOT(name == "x") matches objects without a name.
        c.sql += "NOT coalesce(";
        if (p.parts().empty())
            c.sql += '1';
        else
            appendPredicate(schema, p.parts().front(), c);
        c.sql += ", 0)";
        return;
    }
}

// Appends the WHERE clause of the predicate; false when it names a field the class does not have.
bool appendWhere(const Schema& schema, const std::optional<Predicate>& where, QByteArray& sql, Condition& c) {
    if (!where)
        return true;
    appendPredicate(schema, *where, c);
    sql += " WHERE " + c.sql;
    return c.valid;
}

// The temporary tables of one query's long IN lists; dropped when the query is done.
class TempLists {
public:
    explicit TempLists(sqlite3* db) : m_db(db) {}
    ~TempLists() {
        for (size_t i = 0; i < m_created; ++i)
            exec(m_db, "DROP TABLE IF EXISTS " + tempListName(i));
    }
    TempLists(const TempLists&) = delete;
    TempLists& operator=(const TempLists&) = delete;

    // Answers SQLite's result code.
    int fill(const std::vector<const std::vector<Value>*>& lists) {
        int code = SQLITE_OK;
        for (size_t i = 0; i < lists.size(); ++i) {
            const QByteArray name = tempListName(i);
            ++m_created;
            // No declared type: the values keep theirs, and the column's affinity applies as with IN (...).
            if (!exec(m_db, "DROP TABLE IF EXISTS " + name, &code) ||
                !exec(m_db, "CREATE TEMP TABLE " + name + " (v)", &code))
                return code;
            SqliteStatement insert(m_db, "INSERT INTO " + name + " (v) VALUES (?)");
            for (const Value& v : *lists[i]) {
                if (!bindValue(insert, 1, v) || !insert.run())
                    return insert.errorCode() != SQLITE_OK ? insert.errorCode() : SQLITE_ERROR;
                insert.reset();
            }
        }
        return code;
    }

private:
    sqlite3* m_db;
    size_t m_created = 0;
};

} // namespace

std::vector<Object> Database::objects(const Query& query) const {
    const Schema* s = schema(query.className);
    if (!s || !m_db || (query.limit && *query.limit <= 0))
        return {};
    sqlite3* db = connection(m_db);

    QByteArray sql = "SELECT rowid";
    for (const Field& f : s->fields)
        sql += ", " + (f.type == FieldType::Bytes && !query.withBytes ? QByteArray("NULL") : quoted(f.name));
    sql += " FROM " + quoted(s->className);
    Condition condition;
    if (!appendWhere(*s, query.where, sql, condition))
        return {};
    if (query.sort) {
        if (s->indexOf(query.sort->field) < 0)
            return {};
        sql += " ORDER BY " + quoted(query.sort->field) + (query.sort->ascending ? " ASC" : " DESC") +
               ", rowid ASC";
    } else {
        sql += " ORDER BY rowid";
    }
    if (query.limit)
        sql += " LIMIT ?";

    TempLists temps(db); // outlives the statement that reads them
    if (const int code = temps.fill(condition.longLists); code != SQLITE_OK) {
        readFailed(code);
        return {};
    }
    SqliteStatement st(db, sql);
    if (!bindAll(st, condition.binds) ||
        (query.limit && !bindValue(st, int(condition.binds.size()) + 1, qint64(*query.limit)))) {
        readFailed(st.errorCode());
        return {};
    }

    std::vector<Object> result;
    while (st.step()) {
        Object object;
        object.rowId = st.integer(0);
        object.values.reserve(s->fields.size());
        for (size_t i = 0; i < s->fields.size(); ++i) {
            const Field& f = s->fields[i];
            object.values.push_back(
                f.type == FieldType::Bytes && !query.withBytes ? Value() : readValue(st, int(i) + 1, f));
        }
        result.push_back(std::move(object));
    }
    // A read that fails midway answers nothing rather than a part.
    if (st.failed()) {
        readFailed(st.errorCode());
        return {};
    }
    return result;
}

std::optional<Object> Database::first(const Query& query) const {
    Query one = query;
    one.limit = std::min(query.limit.value_or(1), 1);
    std::vector<Object> found = objects(one);
    if (found.empty())
        return std::nullopt;
    return std::move(found.front());
}

qint64 Database::count(const QString& className, const std::optional<Predicate>& where) const {
    const Schema* s = schema(className);
    if (!s || !m_db)
        return 0;
    sqlite3* db = connection(m_db);
    QByteArray sql = "SELECT count(*) FROM " + quoted(s->className);
    Condition condition;
    if (!appendWhere(*s, where, sql, condition))
        return 0;
    TempLists temps(db);
    if (const int code = temps.fill(condition.longLists); code != SQLITE_OK) {
        readFailed(code);
        return 0;
    }
    SqliteStatement st(db, sql);
    if (!bindAll(st, condition.binds) || !st.step()) {
        readFailed(st.errorCode());
        return 0;
    }
    return st.integer(0);
}

std::optional<QByteArray> Database::bytes(const QString& className, qint64 rowId,
                                          const QString& field) const {
    const Schema* s = schema(className);
    const int index = s ? s->indexOf(field) : -1;
    if (index < 0 || s->fields[size_t(index)].type != FieldType::Bytes || !m_db)
        return std::nullopt;
    SqliteStatement st(connection(m_db),
                       "SELECT " + quoted(field) + " FROM " + quoted(s->className) + " WHERE rowid = ?");
    if (!st.bind(1, rowId).step()) {
        readFailed(st.errorCode());
        return std::nullopt;
    }
    const Value v = readValue(st, 0, s->fields[size_t(index)]);
    return toOptionalBytes(v);
}

} // namespace platform::store
