// The salvage of a file that does not read whole: every object that still reads, class by class and past
// each damaged page, and the count of what could not be read, told by the class's indexes
// (Database::addReadableObjects). The repair that puts the salvage in the file's place is in Repair.cpp.
#include "Platform/ObjectStore/Database.h"

#include "Platform/ObjectStore/DatabaseInternal.h"

#include <QHash>
#include <QSet>
#include <QStringList>

#include <algorithm>
#include <limits>

namespace platform::store {

using namespace internal;

namespace {

// How a read of the objects from a row id on begins: with an object, with none left, or failing (the page that
// holds the object, or one on the way to it, does not read).
enum class Probe { Object, Done, Failed };

Probe probe(SqliteStatement& fromRowId, qint64 rowId) {
    fromRowId.reset();
    const bool found = fromRowId.bind(1, rowId).step();
    const Probe result = found ? Probe::Object : fromRowId.failed() ? Probe::Failed : Probe::Done;
    fromRowId.reset();
    return result;
}

// The first row id after `failed` (where reading failed) from which reading begins again, or none. The step
// doubles until a read begins, then halves back to the first row id that reads: a damaged page costs a few
// dozen lookups, however its row ids lie.
std::optional<qint64> firstReadableAfter(SqliteStatement& fromRowId, qint64 failed) {
    constexpr qint64 kLast = std::numeric_limits<qint64>::max();
    qint64 bad = failed;
    qint64 good = kLast;
    const quint64 room = quint64(kLast) - quint64(failed);
    for (quint64 step = 1;; step = step > room / 2 ? room : step * 2) {
        const qint64 at = qint64(quint64(failed) + std::min(step, room));
        if (probe(fromRowId, at) != Probe::Failed) {
            good = at;
            break;
        }
        if (at == kLast)
            return std::nullopt;
        bad = at;
    }
    while (quint64(good) - quint64(bad) > 1) {
        const qint64 middle = qint64(quint64(bad) + (quint64(good) - quint64(bad)) / 2);
        (probe(fromRowId, middle) == Probe::Failed ? bad : good) = middle;
    }
    return good;
}

struct ReadPastDamage {
    std::vector<Object> objects;
    bool damaged = false; // some objects, or the class itself, did not read
};

// The objects of the class that read, in stored order, with every field (pictures included).
ReadPastDamage readPastDamage(sqlite3* db, const Schema& schema) {
    ReadPastDamage read;
    QByteArray sql = "SELECT rowid";
    for (const Field& f : schema.fields)
        sql += ", " + quoted(f.name);
    sql += " FROM " + quoted(schema.className) + " WHERE rowid >= ? ORDER BY rowid";
    SqliteStatement fromRowId(db, sql);
    if (!fromRowId.isValid()) {
        // A class the file lacks holds nothing; a schema that does not read is damage.
        read.damaged = isFileFailure(fromRowId.errorCode());
        return read;
    }
    std::optional<qint64> from = std::numeric_limits<qint64>::min();
    while (from) {
        fromRowId.reset();
        fromRowId.bind(1, *from);
        qint64 failedAt = *from;
        while (fromRowId.step()) {
            Object object;
            object.rowId = fromRowId.integer(0);
            object.values.reserve(schema.fields.size());
            for (size_t i = 0; i < schema.fields.size(); ++i)
                object.values.push_back(readValue(fromRowId, int(i) + 1, schema.fields[i]));
            read.objects.push_back(std::move(object));
            if (read.objects.back().rowId == std::numeric_limits<qint64>::max())
                return read;
            failedAt = read.objects.back().rowId + 1;
        }
        if (!fromRowId.failed())
            break;
        read.damaged = true;
        from = firstReadableAfter(fromRowId, failedAt);
    }
    return read;
}

// What the indexes of a class hold: for each index that reads whole, its row ids with the values of its
// fields.
struct IndexEntries {
    int indexes = 0; // how many the class has, read or not
    std::vector<std::vector<std::pair<qint64, std::vector<Value>>>> read;
    std::vector<std::vector<int>> fields; // per index read: the schema's fields it holds
};

IndexEntries indexEntries(sqlite3* db, const Schema& schema) {
    QStringList names;
    {
        SqliteStatement list(db, "SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = ?");
        list.bind(1, schema.className);
        while (list.step())
            names << list.text(0);
    }
    IndexEntries entries;
    entries.indexes = int(names.size());
    for (const QString& index : names) {
        const QByteArray name = '"' + index.toUtf8().replace('"', "\"\"") + '"';
        std::vector<int> fields;
        QByteArray columns;
        {
            SqliteStatement info(db, "PRAGMA index_info(" + name + ')');
            while (info.step()) {
                const int field = schema.indexOf(info.text(2));
                if (field >= 0) {
                    fields.push_back(field);
                    columns += ", " + quoted(schema.fields[size_t(field)].name);
                }
            }
        }
        // Only the index's own columns: the rows are read from the index, not the table.
        SqliteStatement rows(db, "SELECT rowid" + columns + " FROM " + quoted(schema.className) + " INDEXED BY " +
                                     name);
        std::vector<std::pair<qint64, std::vector<Value>>> held;
        while (rows.step()) {
            std::vector<Value> values;
            for (size_t i = 0; i < fields.size(); ++i)
                values.push_back(readValue(rows, int(i) + 1, schema.fields[size_t(fields[i])]));
            held.emplace_back(rows.integer(0), std::move(values));
        }
        if (rows.isValid() && !rows.failed()) {
            entries.read.push_back(std::move(held));
            entries.fields.push_back(std::move(fields));
        }
    }
    return entries;
}

// How many objects the class held that were not read, as its indexes tell: a page of the table or of an
// index that went back to an earlier state of its own reads without a fault, and only the two side by side
// show it. None when that cannot be told: no index reads, or an object read is not in an index as it was read
// (one of the two is older than the other, and which is not known).
std::optional<qint64> lostByIndexes(sqlite3* db, const Schema& schema, const ReadPastDamage& read) {
    const IndexEntries entries = indexEntries(db, schema);
    if (entries.indexes == 0)
        return read.damaged ? std::nullopt : std::optional<qint64>(0);
    if (entries.read.empty())
        return std::nullopt;
    QHash<qint64, const Object*> byRowId;
    for (const Object& o : read.objects)
        byRowId.insert(o.rowId, &o);
    QSet<qint64> missing;
    for (size_t i = 0; i < entries.read.size(); ++i) {
        qint64 found = 0;
        for (const auto& [rowId, values] : entries.read[i]) {
            const Object* object = byRowId.value(rowId);
            if (!object) {
                missing.insert(rowId);
                continue;
            }
            ++found;
            for (size_t f = 0; f < values.size(); ++f) {
                if (values[f] != object->values[size_t(entries.fields[i][f])])
                    return std::nullopt;
            }
        }
        if (found != byRowId.size())
            return std::nullopt;
    }
    return qint64(missing.size());
}

} // namespace

std::optional<std::vector<Salvaged>> Database::addReadableObjects(const OpenOptions& from) {
    return addReadableObjects(from, nullptr);
}

std::optional<std::vector<Salvaged>> Database::addReadableObjects(const OpenOptions& from, bool* tablesRead) {
    OpenOptions source = from;
    source.readOnly = true;
    StoreError error;
    const ConnectionHandle db = connect(source, true, error);
    // Without the list of its tables nothing of the file reads (a wrong key reads so too).
    const bool readable = !error.isError() && queryInt(db.get(), "SELECT count(*) FROM sqlite_master");
    if (tablesRead)
        *tablesRead = readable;
    std::vector<Salvaged> salvaged;
    std::vector<std::vector<Object>> kept;
    for (const Schema& s : m_schemas) {
        ReadPastDamage read;
        read.damaged = !readable;
        if (readable)
            read = readPastDamage(db.get(), s);
        const std::optional<qint64> lost =
            readable ? lostByIndexes(db.get(), s, read) : std::nullopt;
        // A page back at an earlier state can hold objects out of their stored order, and an object that
        // another page holds too: the objects are put back in order, and the first read of each is kept.
        std::stable_sort(read.objects.begin(), read.objects.end(),
                         [](const Object& a, const Object& b) { return a.rowId < b.rowId; });
        if (hasPrimaryKey(s)) {
            const size_t key = size_t(s.indexOf(s.primaryKey));
            QSet<QString> seen;
            std::erase_if(read.objects, [&](const Object& o) {
                const QString value = toText(o.values[key]);
                const bool again = seen.contains(value);
                seen.insert(value);
                return again;
            });
        }
        salvaged.push_back({s.className, qint64(read.objects.size()), lost});
        kept.push_back(std::move(read.objects));
    }
    const bool written = write([&](WriteTransaction& t) {
        for (size_t i = 0; i < m_schemas.size(); ++i) {
            for (const Object& o : kept[i]) {
                if (!t.add(m_schemas[i].className, o.values))
                    return false;
            }
        }
        return true;
    });
    if (!written)
        return std::nullopt;
    return salvaged;
}

} // namespace platform::store
