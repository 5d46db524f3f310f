#include "Platform/ObjectStore/Database.h"

#include "Platform/Sql/SqliteStatement.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMutex>
#include <QPasswordDigestor>

#include <openssl/evp.h>

#include <sqlite3.h>

#include <algorithm>
#include <limits>

namespace platform::store {

namespace {

// IN lists longer than this are read from a temporary table: SQLite 3.15 allows 999 bound parameters
// per statement, so splitting a list into several IN groups of the same statement would not help.
constexpr size_t kInlineListLimit = 100;

sqlite3* connection(void* db) {
    return static_cast<sqlite3*>(db);
}

struct ConnectionCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using ConnectionHandle = std::unique_ptr<sqlite3, ConnectionCloser>;

QByteArray intListJson(const IntList& list) {
    QByteArray json = "[";
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (i > 0)
            json += ',';
        json += QByteArray::number(list[i]);
    }
    json += ']';
    return json;
}

// Anything but an array of whole numbers reads as an empty list.
IntList parseIntList(const QByteArray& json) {
    const QJsonDocument doc = QJsonDocument::fromJson(json);
    if (!doc.isArray())
        return {};
    IntList list;
    for (const QJsonValue& v : doc.array()) {
        // toInteger answers its fallback for anything that is not a whole number.
        const qint64 n = v.toInteger(0);
        if (n != v.toInteger(1))
            return {};
        list.append(n);
    }
    return list;
}

using platform::sql::SqliteStatement;

// Parameters are numbered from 1.
bool bindValue(SqliteStatement& st, int index, const Value& value) {
    std::visit(
        [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>)
                st.bindNull(index);
            else if constexpr (std::is_same_v<T, qint64> || std::is_same_v<T, double> ||
                               std::is_same_v<T, QString> || std::is_same_v<T, QByteArray>)
                st.bind(index, v);
            else if constexpr (std::is_same_v<T, bool>)
                st.bind(index, qint64(v ? 1 : 0));
            else
                st.bindText(index, intListJson(v));
        },
        value);
    return st.isValid() && !st.failed();
}

bool bindAll(SqliteStatement& st, const std::vector<const Value*>& values) {
    for (size_t i = 0; i < values.size(); ++i) {
        if (!bindValue(st, int(i) + 1, *values[i]))
            return false;
    }
    return true;
}

bool exec(sqlite3* db, const QByteArray& sql) {
    return platform::sql::execute(db, sql.constData()) == SQLITE_OK;
}

std::optional<qint64> queryInt(sqlite3* db, const QByteArray& sql) {
    SqliteStatement st(db, sql);
    if (!st.step())
        return std::nullopt;
    return st.integer(0);
}

// Names come from our own schemas, yet they are spliced into SQL, so only plain identifiers pass.
bool isIdentifier(const QString& name) {
    if (name.isEmpty())
        return false;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t c = name[i].unicode();
        const bool letter = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_';
        const bool digit = c >= u'0' && c <= u'9';
        if (!letter && !(digit && i > 0))
            return false;
    }
    // A field named like the row id would hide the stored order.
    for (const char* reserved : {"rowid", "oid", "_rowid_"}) {
        if (name.compare(QLatin1String(reserved), Qt::CaseInsensitive) == 0)
            return false;
    }
    return !name.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive);
}

// The first name of the schemas that may not be used, or an empty text.
QString invalidName(const std::vector<Schema>& schemas) {
    for (const Schema& s : schemas) {
        if (!isIdentifier(s.className))
            return s.className;
        for (const Field& f : s.fields) {
            if (!isIdentifier(f.name))
                return f.name;
        }
    }
    return {};
}

QByteArray quoted(const QString& identifier) {
    return '"' + identifier.toLatin1() + '"';
}

const char* sqlType(FieldType type) {
    switch (type) {
    case FieldType::Double:
        return "REAL";
    case FieldType::Text:
    case FieldType::IntList:
        return "TEXT";
    case FieldType::Bytes:
        return "BLOB";
    case FieldType::Int:
    case FieldType::Bool:
    case FieldType::Date:
        break;
    }
    return "INTEGER";
}

const char* sqlDefault(FieldType type) {
    switch (type) {
    case FieldType::Double:
        return "0.0";
    case FieldType::Text:
        return "''";
    case FieldType::IntList:
        return "'[]'";
    case FieldType::Bytes:
        return "X''";
    case FieldType::Int:
    case FieldType::Bool:
    case FieldType::Date:
        break;
    }
    return "0";
}

Value defaultValue(FieldType type) {
    switch (type) {
    case FieldType::Int:
    case FieldType::Date:
        return qint64(0);
    case FieldType::Double:
        return 0.0;
    case FieldType::Bool:
        return false;
    case FieldType::Text:
        return QString();
    case FieldType::Bytes:
        return QByteArray();
    case FieldType::IntList:
        return IntList();
    }
    return {};
}

// The value to store in a field, or none when the value's type does not fit the field.
std::optional<Value> storedValue(const Field& field, const Value& value) {
    if (isAbsent(value))
        return field.optional ? Value() : defaultValue(field.type);
    bool fits = false;
    switch (field.type) {
    case FieldType::Int:
    case FieldType::Date:
        fits = std::holds_alternative<qint64>(value);
        break;
    case FieldType::Double:
        fits = std::holds_alternative<double>(value);
        break;
    case FieldType::Bool:
        fits = std::holds_alternative<bool>(value);
        break;
    case FieldType::Text:
        fits = std::holds_alternative<QString>(value);
        break;
    case FieldType::Bytes:
        fits = std::holds_alternative<QByteArray>(value);
        break;
    case FieldType::IntList:
        fits = std::holds_alternative<IntList>(value);
        break;
    }
    return fits ? std::optional<Value>(value) : std::nullopt;
}

Value readValue(const SqliteStatement& st, int column, const Field& field) {
    if (st.isNull(column))
        return field.optional ? Value() : defaultValue(field.type);
    switch (field.type) {
    case FieldType::Int:
    case FieldType::Date:
        return st.integer(column);
    case FieldType::Double:
        return st.real(column);
    case FieldType::Bool:
        return st.integer(column) != 0;
    case FieldType::Text:
        return st.text(column);
    case FieldType::Bytes:
        return st.blob(column);
    case FieldType::IntList:
        // The stored text's bytes as they are: the list is JSON, parsed without a detour through QString.
        return parseIntList(st.blob(column));
    }
    return {};
}

bool hasPrimaryKey(const Schema& schema) {
    return schema.indexOf(schema.primaryKey) >= 0;
}

// Bytes columns go last in the stored row: a row's other columns then sit before its overflow pages, so a
// query that leaves the pictures out never reads (or decrypts) them.
QByteArray createTableSql(const Schema& schema) {
    QByteArray sql = "CREATE TABLE IF NOT EXISTS " + quoted(schema.className) + " (";
    bool first = true;
    for (const bool bytesPass : {false, true}) {
        for (const Field& f : schema.fields) {
            if ((f.type == FieldType::Bytes) != bytesPass)
                continue;
            if (!first)
                sql += ", ";
            first = false;
            sql += quoted(f.name) + ' ' + sqlType(f.type);
            if (f.name == schema.primaryKey)
                sql += " NOT NULL UNIQUE";
            else if (!f.optional)
                sql += QByteArray(" NOT NULL DEFAULT ") + sqlDefault(f.type);
        }
    }
    sql += ')';
    return sql;
}

// Creates what the schemas name and the file lacks, and sets the version of a new file, all or nothing.
bool createTables(sqlite3* db, const std::vector<Schema>& schemas, std::optional<quint64> newVersion) {
    if (!exec(db, "BEGIN IMMEDIATE"))
        return false;
    bool ok = true;
    for (const Schema& s : schemas) {
        ok = ok && exec(db, createTableSql(s));
        for (const Field& f : s.fields) {
            if (!ok || !f.indexed || f.name == s.primaryKey)
                continue;
            // Names hold no dot, so "class.field" cannot collide between classes.
            ok = exec(db, "CREATE INDEX IF NOT EXISTS " + quoted(s.className + '.' + f.name) + " ON " +
                              quoted(s.className) + " (" + quoted(f.name) + ')');
        }
    }
    // PRAGMA takes no parameters; the number is our own option, checked to fit.
    if (ok && newVersion)
        ok = exec(db, "PRAGMA user_version = " + QByteArray::number(*newVersion));
    ok = ok && exec(db, "COMMIT");
    if (!ok)
        exec(db, "ROLLBACK");
    return ok;
}

// Checks an open file and readies it; answers the reason it cannot be used, or an empty text.
QString prepareFile(sqlite3* db, const OpenOptions& options) {
    // SQLCipher accepts any key when opening; the first read tells a wrong key or a damaged file.
    const std::optional<qint64> tables = queryInt(db, "SELECT count(*) FROM sqlite_master");
    if (!tables)
        return QStringLiteral("cannot read the file (wrong key or damaged file)");
    const std::optional<qint64> version = queryInt(db, "PRAGMA user_version");
    if (!version)
        return QStringLiteral("cannot read the schema version");
    const bool fresh = !options.readOnly && *version == 0 && *tables == 0;
    if (!fresh && (*version < 0 || quint64(*version) != options.schemaVersion))
        return QStringLiteral("schema version %1, expected %2").arg(*version).arg(options.schemaVersion);
    if (options.readOnly)
        return {};
    if (!createTables(db, options.schemas,
                      fresh ? std::optional<quint64>(options.schemaVersion) : std::nullopt))
        return QStringLiteral("cannot create the tables");
    if (options.compactOnOpen && !exec(db, "VACUUM"))
        return QStringLiteral("compaction failed");
    return {};
}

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

    bool fill(const std::vector<const std::vector<Value>*>& lists) {
        for (size_t i = 0; i < lists.size(); ++i) {
            const QByteArray name = tempListName(i);
            ++m_created;
            // No declared type: the values keep theirs, and the column's affinity applies as with IN (...).
            if (!exec(m_db, "DROP TABLE IF EXISTS " + name) ||
                !exec(m_db, "CREATE TEMP TABLE " + name + " (v)"))
                return false;
            SqliteStatement insert(m_db, "INSERT INTO " + name + " (v) VALUES (?)");
            for (const Value& v : *lists[i]) {
                if (!bindValue(insert, 1, v) || !insert.run())
                    return false;
                insert.reset();
            }
        }
        return true;
    }

private:
    sqlite3* m_db;
    size_t m_created = 0;
};

} // namespace

QByteArray rawKeyFor(const QByteArray& applicationKey) {
    // Held while deriving, so concurrent first uses of one key still derive it once.
    static QMutex mutex;
    static QHash<QByteArray, QByteArray> keys;
    QMutexLocker lock(&mutex);
    const auto found = keys.constFind(applicationKey);
    if (found != keys.cend())
        return *found;
    // The launch waits on this derivation before its first screen, so it runs on OpenSSL's PBKDF2, which
    // gives the same bytes as Qt's digestor in a fraction of the time.
    static const QByteArray salt = QByteArrayLiteral("tarvela.store.v1");
    QByteArray key(32, Qt::Uninitialized);
    if (PKCS5_PBKDF2_HMAC(applicationKey.constData(), int(applicationKey.size()),
                          reinterpret_cast<const unsigned char*>(salt.constData()), int(salt.size()), 64000,
                          EVP_sha512(), int(key.size()), reinterpret_cast<unsigned char*>(key.data())) != 1)
        key = QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha512, applicationKey, salt, 64000, 32);
    keys.insert(applicationKey, key);
    return key;
}

std::unique_ptr<Database> Database::open(const OpenOptions& options, QString* error) {
    const auto fail = [error](const QString& reason) {
        if (error)
            *error = reason;
        return std::unique_ptr<Database>();
    };
    const QString badName = invalidName(options.schemas);
    if (!badName.isEmpty())
        return fail(QStringLiteral("invalid name in schema: %1").arg(badName));
    if (options.schemaVersion > quint64(std::numeric_limits<int>::max()))
        return fail(QStringLiteral("invalid schema version"));
    if (options.path.isEmpty())
        return fail(QStringLiteral("no file given"));
    const QFileInfo info(options.path);
    const bool existed = info.exists();
    if (existed && !info.isFile())
        return fail(QStringLiteral("not a file"));
    if (!existed && options.readOnly)
        return fail(QStringLiteral("missing file"));
    if (!existed && !info.absoluteDir().exists())
        return fail(QStringLiteral("missing folder"));

    sqlite3* opened = nullptr;
    const int flags = options.readOnly ? SQLITE_OPEN_READONLY : (SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    const int rc = sqlite3_open_v2(QFile::encodeName(options.path).constData(), &opened, flags, nullptr);
    ConnectionHandle db(opened); // SQLite hands out a handle even when opening fails
    QString reason;
    if (rc != SQLITE_OK) {
        reason = QStringLiteral("cannot open the file");
    } else {
        if (!options.key.isEmpty()) {
            QByteArray keySpec = "x'" + rawKeyFor(options.key).toHex() + '\'';
            const int keyed = sqlite3_key(db.get(), keySpec.constData(), int(keySpec.size()));
            keySpec.fill('\0');
            if (keyed != SQLITE_OK)
                reason = QStringLiteral("cannot apply the key");
            // Pages of the usual SQLite size: each page costs a decryption and a MAC check, so fewer pages
            // read make opening and querying cheaper. Not stored in the file: every open must say it.
            else if (sqlite3_exec(db.get(), "PRAGMA cipher_page_size = 4096", nullptr, nullptr, nullptr) !=
                     SQLITE_OK)
                reason = QStringLiteral("cannot set the page size");
        }
        if (reason.isEmpty())
            reason = prepareFile(db.get(), options);
        if (reason.isEmpty() && options.writeAheadLog && !options.readOnly &&
            (sqlite3_exec(db.get(), "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr) != SQLITE_OK ||
             sqlite3_exec(db.get(), "PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr) != SQLITE_OK))
            reason = QStringLiteral("cannot set the journal mode");
    }
    if (!reason.isEmpty()) {
        db.reset();
        if (!existed)
            QFile::remove(options.path);
        return fail(reason);
    }

    std::unique_ptr<Database> database(new Database());
    database->m_path = options.path;
    database->m_db = db.release();
    database->m_readOnly = options.readOnly;
    database->m_schemas = options.schemas;
    return database;
}

Database::~Database() {
    sqlite3_close_v2(connection(m_db));
}

const Schema* Database::schema(const QString& className) const {
    for (const Schema& s : m_schemas) {
        if (s.className == className)
            return &s;
    }
    return nullptr;
}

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
    if (!temps.fill(condition.longLists))
        return {};
    SqliteStatement st(db, sql);
    if (!bindAll(st, condition.binds))
        return {};
    if (query.limit && !bindValue(st, int(condition.binds.size()) + 1, qint64(*query.limit)))
        return {};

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
    if (st.failed())
        return {};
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
    if (!temps.fill(condition.longLists))
        return 0;
    SqliteStatement st(db, sql);
    if (!bindAll(st, condition.binds) || !st.step())
        return 0;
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
    if (!st.bind(1, rowId).step())
        return std::nullopt;
    const Value v = readValue(st, 0, s->fields[size_t(index)]);
    return toOptionalBytes(v);
}

bool Database::write(const std::function<bool(WriteTransaction&)>& work) {
    sqlite3* db = connection(m_db);
    if (!db || m_readOnly || !work)
        return false;
    // Fails inside another write's work, so a nested write is refused.
    if (!exec(db, "BEGIN IMMEDIATE"))
        return false;
    WriteTransaction transaction(*this);
    const bool wanted = work(transaction) && !transaction.m_failed;
    if (wanted && exec(db, "COMMIT"))
        return true;
    exec(db, "ROLLBACK");
    return false;
}

bool WriteTransaction::add(const QString& className, const std::vector<Value>& values) {
    if (m_failed)
        return false;
    const Schema* s = m_db.schema(className);
    bool ok = s && !s->fields.empty() && values.size() <= s->fields.size();
    if (ok) {
        QByteArray columns;
        QByteArray placeholders;
        for (size_t i = 0; i < s->fields.size(); ++i) {
            columns += (i > 0 ? ", " : "") + quoted(s->fields[i].name);
            placeholders += i > 0 ? ", ?" : "?";
        }
        SqliteStatement st(connection(m_db.m_db), "INSERT INTO " + quoted(s->className) + " (" + columns +
                                                      ") VALUES (" + placeholders + ')');
        for (size_t i = 0; ok && i < s->fields.size(); ++i) {
            const std::optional<Value> v = storedValue(s->fields[i], i < values.size() ? values[i] : Value());
            ok = v && bindValue(st, int(i) + 1, *v);
        }
        ok = ok && st.run();
    }
    if (!ok)
        m_failed = true;
    return ok;
}

bool WriteTransaction::update(const QString& className, const QString& primaryKey,
                              const std::vector<std::pair<QString, Value>>& changes) {
    if (m_failed)
        return false;
    sqlite3* db = connection(m_db.m_db);
    const Schema* s = m_db.schema(className);
    bool ok = s && hasPrimaryKey(*s);
    bool found = false;
    if (ok && changes.empty()) {
        SqliteStatement st(db, "SELECT 1 FROM " + quoted(s->className) + " WHERE " + quoted(s->primaryKey) +
                                   " = ?");
        found = st.bind(1, primaryKey).step();
        ok = !st.failed();
    } else if (ok) {
        QByteArray sql = "UPDATE " + quoted(s->className) + " SET ";
        for (size_t i = 0; ok && i < changes.size(); ++i) {
            ok = s->indexOf(changes[i].first) >= 0;
            if (ok)
                sql += (i > 0 ? ", " : "") + quoted(changes[i].first) + " = ?";
        }
        sql += " WHERE " + quoted(s->primaryKey) + " = ?";
        if (ok) {
            SqliteStatement st(db, sql);
            for (size_t i = 0; ok && i < changes.size(); ++i) {
                const std::optional<Value> v =
                    storedValue(s->fields[size_t(s->indexOf(changes[i].first))], changes[i].second);
                ok = v && bindValue(st, int(i) + 1, *v);
            }
            ok = ok && st.bind(int(changes.size()) + 1, primaryKey).run();
            found = ok && sqlite3_changes(db) > 0;
        }
    }
    // A missing object answers false without spoiling the transaction; errors do.
    if (!ok)
        m_failed = true;
    return found;
}

bool WriteTransaction::remove(const QString& className, const QString& primaryKey) {
    if (m_failed)
        return false;
    sqlite3* db = connection(m_db.m_db);
    const Schema* s = m_db.schema(className);
    bool ok = s && hasPrimaryKey(*s);
    if (ok) {
        SqliteStatement st(db, "DELETE FROM " + quoted(s->className) + " WHERE " + quoted(s->primaryKey) +
                                   " = ?");
        ok = st.bind(1, primaryKey).run();
    }
    if (!ok)
        m_failed = true;
    return ok && sqlite3_changes(db) > 0;
}

bool WriteTransaction::removeAll() {
    if (m_failed)
        return false;
    sqlite3* db = connection(m_db.m_db);
    bool ok = true;
    for (const Schema& s : m_db.m_schemas)
        ok = ok && exec(db, "DELETE FROM " + quoted(s.className));
    if (!ok)
        m_failed = true;
    return ok;
}

} // namespace platform::store
