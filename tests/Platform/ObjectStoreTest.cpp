#include "Platform/Foundation/AppNames.h"
#include "Platform/ObjectStore/Database.h"
#include "Platform/Sql/SqliteStatement.h"
#include "support/EarlierFileKey.h"
#include "support/FullDisk.h"
#include "support/ReadOnlyPath.h"
#include "support/TestHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageAuthenticationCode>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QtEndian>

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <atomic>
#include <cerrno>
#include <functional>
#include <iostream>
#include <thread>

namespace store = platform::store;
using store::Database;
using store::FieldType;
using store::IntList;
using store::Predicate;
using store::StoreError;
using store::Value;

namespace {

const QByteArray kKey = "Yq4Lm8Tz2Rw6Kd0Fs3Hv7Bn1Pc5Xg9J";

// Item fields, in order: objectID, number (indexed), score, flag, name (optional), picture (bytes),
// createAt (optional date), answers.
enum ItemField { ObjectID, Number, Score, Flag, Name, Picture, CreateAt, Answers };

store::Schema itemSchema() {
    return {"Item",
            {{"objectID", FieldType::Text},
             {"number", FieldType::Int, false, true},
             {"score", FieldType::Double},
             {"flag", FieldType::Bool},
             {"name", FieldType::Text, true},
             {"picture", FieldType::Bytes, true},
             {"createAt", FieldType::Date, true},
             {"answers", FieldType::IntList}}};
}

store::Schema tagSchema() {
    return {"Tag", {{"objectID", FieldType::Text}, {"label", FieldType::Text}}};
}

store::OpenOptions options(const QString& path, bool readOnly = false, quint64 version = 2,
                           std::vector<store::Schema> schemas = {itemSchema(), tagSchema()}) {
    store::OpenOptions o;
    o.path = path;
    o.key = kKey;
    o.readOnly = readOnly;
    o.schemaVersion = version;
    o.schemas = std::move(schemas);
    return o;
}

std::unique_ptr<Database> openOrFail(const store::OpenOptions& o) {
    QString error;
    auto db = Database::open(o, &error);
    EXPECT_TRUE(db) << error.toStdString();
    return db;
}

QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

struct Item {
    Item(const char* id, qint64 number, bool flag = false, std::optional<QString> name = std::nullopt)
        : id(id), number(number), flag(flag), name(std::move(name)) {}
    const char* id;
    qint64 number;
    bool flag;
    std::optional<QString> name;
};

store::Query query(const QString& className) {
    store::Query q;
    q.className = className;
    return q;
}

std::vector<Value> itemValues(const Item& item) {
    return {QString(item.id), item.number, double(item.number) / 2, item.flag,
            item.name ? Value(*item.name) : Value()};
}

void addItems(Database& db, const std::vector<Item>& items) {
    ASSERT_TRUE(db.write([&](store::WriteTransaction& t) {
        for (const Item& item : items) {
            if (!t.add("Item", itemValues(item)))
                return false;
        }
        return true;
    }));
}

QStringList ids(const std::vector<store::Object>& objects) {
    QStringList result;
    for (const store::Object& o : objects)
        result << store::toText(o.values[ObjectID]);
    return result;
}

QStringList ids(const Database& db, const store::Query& query) {
    return ids(db.objects(query));
}

} // namespace

TEST(ObjectStore, NewFileIsEncryptedVersionedAndReopens) {
    TestHome home;
    const QString path = home.filePath("history.db");
    {
        auto db = openOrFail(options(path));
        ASSERT_TRUE(db);
        addItems(*db, {{"a", 1}});
    }
    EXPECT_NE(fileBytes(path).left(16), QByteArray("SQLite format 3\0", 16));

    auto reopened = openOrFail(options(path, true));
    ASSERT_TRUE(reopened);
    EXPECT_EQ(reopened->count("Item"), 1);
    EXPECT_FALSE(reopened->write([](store::WriteTransaction&) { return true; }));

    // The same check tells a plain file, so the encryption assertion above means something.
    store::OpenOptions plain = options(home.filePath("plain.db"));
    plain.key.clear();
    ASSERT_TRUE(openOrFail(plain));
    EXPECT_EQ(fileBytes(plain.path).left(16), QByteArray("SQLite format 3\0", 16));
}

TEST(ObjectStore, RefusedOpensLeaveFilesAsTheyWere) {
    TestHome home;
    const QString existing = home.filePath("existing.db");
    {
        auto db = openOrFail(options(existing));
        ASSERT_TRUE(db);
        addItems(*db, {{"a", 1}, {"b", 2}});
        db->write([](store::WriteTransaction& t) { return t.remove("Item", "b"); }); // leaves free pages
    }
    const QString damaged = home.filePath("damaged.db");
    {
        QFile f(damaged);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        QByteArray noise(8192, '\0');
        QRandomGenerator(7).fillRange(reinterpret_cast<quint32*>(noise.data()), noise.size() / 4);
        f.write(noise);
    }
    const QString plainFile = home.filePath("plain.db");
    {
        store::OpenOptions o = options(plainFile);
        o.key.clear();
        ASSERT_TRUE(openOrFail(o));
    }

    struct Case {
        const char* name;
        store::OpenOptions options;
        const char* reason;
    };
    std::vector<Case> cases;
    store::OpenOptions wrongKey = options(existing);
    wrongKey.key = "another-key";
    wrongKey.compactOnOpen = true;
    cases.push_back({"wrong key", wrongKey, "wrong key"});
    store::OpenOptions newerVersion = options(existing, false, 3);
    newerVersion.compactOnOpen = true;
    cases.push_back({"schema version mismatch", newerVersion, "schema version 2, expected 3"});
    cases.push_back(
        {"schema version mismatch, read-only", options(existing, true, 1), "schema version 2, expected 1"});
    cases.push_back({"damaged file", options(damaged), "damaged"});
    cases.push_back({"plain file opened with a key", options(plainFile), "wrong key"});
    cases.push_back({"missing read-only file", options(home.filePath("none.db"), true), "missing"});
    cases.push_back({"missing folder", options(home.filePath("no/such/folder/new.db")), "missing folder"});
    // SQLite refuses two columns whose names differ only in case, after the file has been created.
    store::Schema clash{"Clash",
                        {{"objectID", FieldType::Text}, {"size", FieldType::Int}, {"Size", FieldType::Int}}};
    cases.push_back({"new file whose tables cannot be made",
                     options(home.filePath("clash.db"), false, 2, {clash}), "tables"});
    cases.push_back({"unsafe class name", options(home.filePath("bad.db"), false, 2, {{"Item\"; --", {}}}),
                     "invalid name"});

    const QString keyHex = QString::fromLatin1(store::rawKeyFor(kKey).toHex());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool existed = QFile::exists(c.options.path);
        const QByteArray before = fileBytes(c.options.path);
        QString error;
        EXPECT_EQ(Database::open(c.options, &error), nullptr);
        EXPECT_TRUE(error.contains(QLatin1String(c.reason))) << error.toStdString();
        EXPECT_FALSE(error.contains(QString::fromLatin1(c.options.key)) && !c.options.key.isEmpty());
        EXPECT_FALSE(error.contains(keyHex, Qt::CaseInsensitive));
        EXPECT_EQ(QFile::exists(c.options.path), existed);
        EXPECT_EQ(fileBytes(c.options.path), before);
    }
    EXPECT_FALSE(QDir(home.filePath("no")).exists());
    EXPECT_EQ(openOrFail(options(existing, true))->count("Item"), 1);
}

TEST(ObjectStore, TablesMissingFromAFile) {
    TestHome home;
    const QString path = home.filePath("items.db");
    ASSERT_TRUE(openOrFail(options(path, false, 2, {itemSchema()})));

    auto readOnly = openOrFail(options(path, true));
    ASSERT_TRUE(readOnly);
    EXPECT_TRUE(readOnly->objects(query("Tag")).empty());
    EXPECT_FALSE(readOnly->first(query("Tag")));
    EXPECT_EQ(readOnly->count("Tag"), 0);
    readOnly.reset();

    // A writable open adds the tables the file lacks.
    auto writable = openOrFail(options(path));
    ASSERT_TRUE(writable);
    EXPECT_TRUE(writable->write([](store::WriteTransaction& t) {
        return t.add("Tag", {QString("t1"), QString("x")});
    }));
    EXPECT_EQ(writable->count("Tag"), 1);
    EXPECT_TRUE(writable->objects(query("Unknown")).empty());
    EXPECT_EQ(writable->count("Unknown"), 0);
}

TEST(ObjectStore, StoredOrderSortLimitAndFirst) {
    TestHome home;
    auto db = openOrFail(options(home.filePath("items.db")));
    ASSERT_TRUE(db);
    addItems(*db, {{"c", 3}, {"a1", 1}, {"b", 2}, {"a2", 1}, {"c2", 3}});

    struct Case {
        const char* name;
        std::optional<store::Sort> sort;
        std::optional<int> limit;
        QStringList expected;
    };
    const std::vector<Case> cases = {
        {"stored order", std::nullopt, std::nullopt, {"c", "a1", "b", "a2", "c2"}},
        {"ascending, ties in stored order",
         store::Sort{"number", true},
         std::nullopt,
         {"a1", "a2", "b", "c", "c2"}},
        {"descending, ties in stored order",
         store::Sort{"number", false},
         std::nullopt,
         {"c", "c2", "b", "a1", "a2"}},
        {"descending with limit", store::Sort{"number", false}, 3, {"c", "c2", "b"}},
        {"stored order with limit", std::nullopt, 2, {"c", "a1"}},
        {"limit 0", std::nullopt, 0, {}},
        {"unknown sort field", store::Sort{"nope", true}, std::nullopt, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store::Query q = query("Item");
        q.sort = c.sort;
        q.limit = c.limit;
        EXPECT_EQ(ids(*db, q), c.expected);
        const std::optional<store::Object> first = db->first(q);
        EXPECT_EQ(first ? store::toText(first->values[ObjectID]) : QString(), c.expected.value(0));
    }

    const std::vector<store::Object> all = db->objects(query("Item"));
    for (size_t i = 1; i < all.size(); ++i)
        EXPECT_LT(all[i - 1].rowId, all[i].rowId);
    EXPECT_EQ(db->count("Item"), 5);
    EXPECT_EQ(db->count("Item", Predicate::equal("number", qint64(1))), 2);
}

TEST(ObjectStore, Predicates) {
    TestHome home;
    auto db = openOrFail(options(home.filePath("items.db")));
    ASSERT_TRUE(db);
    addItems(*db,
             {{"a", 1, true, "x"}, {"b", 2, false, std::nullopt}, {"c", 3, true, "y"}, {"d", 4, false, "x"}});
    using Op = Predicate::Op;

    struct Case {
        const char* name;
        Predicate where;
        QStringList expected;
    };
    const std::vector<Case> cases = {
        {"equal", Predicate::equal("number", qint64(2)), {"b"}},
        {"not equal", Predicate::notEqual("number", qint64(2)), {"a", "c", "d"}},
        {"not equal keeps absent values", Predicate::notEqual("name", QString("x")), {"b", "c"}},
        {"equal absent", Predicate::equal("name", Value()), {"b"}},
        {"not equal absent", Predicate::notEqual("name", Value()), {"a", "c", "d"}},
        {"less", Predicate::compare("number", Op::Less, qint64(2)), {"a"}},
        {"less or equal", Predicate::compare("number", Op::LessOrEqual, qint64(2)), {"a", "b"}},
        {"greater", Predicate::compare("number", Op::Greater, qint64(3)), {"d"}},
        {"greater or equal", Predicate::compare("number", Op::GreaterOrEqual, qint64(3)), {"c", "d"}},
        {"double", Predicate::compare("score", Op::Greater, 1.25), {"c", "d"}},
        {"bool", Predicate::equal("flag", true), {"a", "c"}},
        {"in integers", Predicate::in("number", IntList{4, 1, 9}), {"a", "d"}},
        {"in texts", Predicate::in("objectID", QList<QString>{"c", "b", "zz"}), {"b", "c"}},
        {"in empty list", Predicate::in("number", IntList{}), {}},
        {"not in", Predicate::negate(Predicate::in("number", IntList{1, 2})), {"c", "d"}},
        {"not in empty list", Predicate::negate(Predicate::in("number", IntList{})), {"a", "b", "c", "d"}},
        {"not in keeps absent values",
         Predicate::negate(Predicate::in("name", QList<QString>{"x"})),
         {"b", "c"}},
        {"not equal via negate keeps absent",
         Predicate::negate(Predicate::equal("name", QString("y"))),
         {"a", "b", "d"}},
        {"and of nothing", Predicate::allOf({}), {"a", "b", "c", "d"}},
        {"or of nothing", Predicate::anyOf({}), {}},
        {"and",
         Predicate::allOf({Predicate::equal("flag", false), Predicate::equal("name", QString("x"))}),
         {"d"}},
        {"or",
         Predicate::anyOf({Predicate::equal("number", qint64(1)), Predicate::equal("name", Value())}),
         {"a", "b"}},
        {"not of and",
         Predicate::negate(
             Predicate::allOf({Predicate::equal("flag", true), Predicate::equal("name", QString("x"))})),
         {"b", "c", "d"}},
        {"double negation",
         Predicate::negate(Predicate::negate(Predicate::equal("name", QString("x")))),
         {"a", "d"}},
        {"or with an empty and",
         Predicate::anyOf({Predicate::allOf({}), Predicate::equal("number", qint64(9))}),
         {"a", "b", "c", "d"}},
        {"unknown field", Predicate::equal("nope", qint64(1)), {}},
        {"unknown field inside or",
         Predicate::anyOf({Predicate::allOf({}), Predicate::in("nope", IntList{1})}),
         {}},
        {"value that looks like SQL", Predicate::equal("name", QString("x' OR '1'='1")), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store::Query q = query("Item");
        q.where = c.where;
        EXPECT_EQ(ids(*db, q), c.expected);
        EXPECT_EQ(db->count("Item", c.where), c.expected.size());
    }
}

TEST(ObjectStore, InListsLongerThanTheParameterLimit) {
    TestHome home;
    const QString path = home.filePath("items.db");
    {
        auto db = openOrFail(options(path));
        ASSERT_TRUE(db);
        std::vector<Item> items;
        std::vector<QByteArray> names;
        names.reserve(1200);
        for (int i = 0; i < 1200; ++i)
            names.push_back("id" + QByteArray::number(i));
        for (int i = 0; i < 1200; ++i)
            items.push_back({names[size_t(i)].constData(), i});
        addItems(*db, items);
    }
    // Read-only files too: the long lists must not need a writable file.
    for (bool readOnly : {false, true}) {
        SCOPED_TRACE(readOnly ? "read-only" : "writable");
        auto db = openOrFail(options(path, readOnly));
        ASSERT_TRUE(db);
        IntList even;
        for (qint64 i = 0; i < 2400; i += 2)
            even << i;
        QList<QString> firstThousand;
        for (int i = 0; i < 1000; ++i)
            firstThousand << QStringLiteral("id%1").arg(i);

        EXPECT_EQ(db->count("Item", Predicate::in("number", even)), 600);
        EXPECT_EQ(db->count("Item", Predicate::negate(Predicate::in("number", even))), 600);
        EXPECT_EQ(db->count("Item", Predicate::in("objectID", firstThousand)), 1000);
        // Two long lists and a short one in one statement.
        const Predicate both =
            Predicate::allOf({Predicate::in("number", even), Predicate::in("objectID", firstThousand),
                              Predicate::in("number", IntList{0, 1, 2, 998, 1000})});
        store::Query q = query("Item");
        q.where = both;
        EXPECT_EQ(ids(*db, q), QStringList({"id0", "id2", "id998"}));
        EXPECT_EQ(ids(*db, q), QStringList({"id0", "id2", "id998"})); // the temporary lists were cleaned up
    }
}

TEST(ObjectStore, ValuesRoundTripAndBytesLoadOnDemand) {
    TestHome home;
    const QString path = home.filePath("items.db");
    const QByteArray picture("\x89PNG\0\x01\x02", 7);
    const IntList answers{3, -1, 9007199254740993LL};
    {
        auto db = openOrFail(options(path));
        ASSERT_TRUE(db);
        ASSERT_TRUE(db->write([&](store::WriteTransaction& t) {
            return t.add("Item", {QString("full"), qint64(-7), 2.5, true, QString("Biển báo cấm"), picture,
                                  qint64(1700000000123), answers}) &&
                   t.add("Item", {QString("empty-bytes"), qint64(0), 0.0, false, Value(), QByteArray()}) &&
                   t.add("Item", {QString("defaults")});
        }));
    }
    auto db = openOrFail(options(path, true));
    ASSERT_TRUE(db);

    const std::vector<store::Object> plain = db->objects(query("Item"));
    ASSERT_EQ(plain.size(), 3u);
    const std::vector<Value>& full = plain[0].values;
    EXPECT_EQ(std::get<qint64>(full[Number]), -7);
    EXPECT_EQ(std::get<double>(full[Score]), 2.5);
    EXPECT_EQ(std::get<bool>(full[Flag]), true);
    EXPECT_EQ(std::get<QString>(full[Name]), QString("Biển báo cấm"));
    EXPECT_TRUE(store::isAbsent(full[Picture]));
    EXPECT_EQ(std::get<qint64>(full[CreateAt]), 1700000000123);
    EXPECT_EQ(std::get<IntList>(full[Answers]), answers);

    const std::vector<Value>& defaults = plain[2].values;
    EXPECT_EQ(std::get<qint64>(defaults[Number]), 0);
    EXPECT_EQ(std::get<double>(defaults[Score]), 0.0);
    EXPECT_EQ(std::get<bool>(defaults[Flag]), false);
    EXPECT_TRUE(store::isAbsent(defaults[Name]));
    EXPECT_TRUE(store::isAbsent(defaults[CreateAt]));
    EXPECT_EQ(std::get<IntList>(defaults[Answers]), IntList());

    store::Query withBytes = query("Item");
    withBytes.withBytes = true;
    const std::vector<store::Object> loaded = db->objects(withBytes);
    ASSERT_EQ(loaded.size(), 3u);
    EXPECT_EQ(store::toOptionalBytes(loaded[0].values[Picture]), picture);
    EXPECT_EQ(store::toOptionalBytes(loaded[1].values[Picture]), QByteArray());
    EXPECT_TRUE(store::isAbsent(loaded[2].values[Picture]));

    EXPECT_EQ(db->bytes("Item", plain[0].rowId, "picture"), picture);
    EXPECT_EQ(db->bytes("Item", plain[1].rowId, "picture"), QByteArray());
    EXPECT_EQ(db->bytes("Item", plain[2].rowId, "picture"), std::nullopt);
    EXPECT_EQ(db->bytes("Item", plain[0].rowId, "name"), std::nullopt);
    EXPECT_EQ(db->bytes("Item", 999, "picture"), std::nullopt);
    EXPECT_EQ(db->bytes("Nope", plain[0].rowId, "picture"), std::nullopt);
}

TEST(ObjectStore, WriteTransactions) {
    TestHome home;
    auto db = openOrFail(options(home.filePath("items.db")));
    ASSERT_TRUE(db);
    addItems(*db, {{"a", 1}, {"b", 2}});
    ASSERT_TRUE(db->write([](store::WriteTransaction& t) {
        return t.add("Tag", {QString("t"), QString("x")});
    }));
    const auto snapshot = [&] {
        return ids(*db, query("Item")).join(',') + '|' + QString::number(db->count("Tag"));
    };

    struct Failing {
        const char* name;
        std::function<bool(store::WriteTransaction&)> work;
    };
    const std::vector<Failing> failing = {
        {"duplicate primary key",
         [](store::WriteTransaction& t) {
             EXPECT_TRUE(t.add("Item", {QString("c")}));
             EXPECT_FALSE(t.add("Item", {QString("a")}));
             EXPECT_FALSE(t.add("Item", {QString("d")})); // after a failure nothing runs
             EXPECT_FALSE(t.remove("Item", "b"));
             return true;
         }},
        {"work answers false",
         [](store::WriteTransaction& t) {
             t.add("Item", {QString("c")});
             t.removeAll();
             return false;
         }},
        {"value of the wrong type",
         [](store::WriteTransaction& t) {
             return t.remove("Item", "a") && t.add("Item", {QString("c"), QString("1")});
         }},
        {"too many values",
         [](store::WriteTransaction& t) {
             return t.add("Tag", {QString("u"), QString("x"), QString("extra")});
         }},
        {"update of an unknown field",
         [](store::WriteTransaction& t) {
             return t.update("Item", "a", {{"number", qint64(5)}}) &&
                    t.update("Item", "a", {{"nope", qint64(1)}});
         }},
        {"update to a primary key in use, after other changes",
         [](store::WriteTransaction& t) {
             EXPECT_TRUE(t.remove("Tag", "t"));
             EXPECT_TRUE(t.update("Item", "a", {{"number", qint64(5)}}));
             EXPECT_FALSE(t.update("Item", "b", {{"number", qint64(6)}, {"objectID", QString("a")}}));
             return true;
         }},
        {"unknown class",
         [](store::WriteTransaction& t) { return t.removeAll() && t.add("Nope", {QString("x")}); }},
    };
    for (const Failing& f : failing) {
        SCOPED_TRACE(f.name);
        const QString before = snapshot();
        EXPECT_FALSE(db->write(f.work));
        EXPECT_EQ(snapshot(), before);
    }

    EXPECT_TRUE(db->write([](store::WriteTransaction& t) {
        EXPECT_TRUE(t.update("Item", "a",
                             {{"number", qint64(10)}, {"answers", IntList{2, 1}}, {"name", QString("n")}}));
        EXPECT_TRUE(t.update("Item", "a", {{"name", Value()}})); // an optional field can be cleared
        EXPECT_TRUE(t.update("Item", "b", {}));
        // Missing objects answer false but do not spoil the transaction.
        EXPECT_FALSE(t.update("Item", "zz", {{"number", qint64(1)}}));
        EXPECT_FALSE(t.remove("Item", "zz"));
        EXPECT_TRUE(t.remove("Item", "b"));
        return true;
    }));
    const std::optional<store::Object> a = db->first(query("Item"));
    ASSERT_TRUE(a);
    EXPECT_EQ(store::toInt(a->values[Number]), 10);
    EXPECT_EQ(store::toIntList(a->values[Answers]), IntList({2, 1}));
    EXPECT_TRUE(store::isAbsent(a->values[Name]));
    EXPECT_EQ(snapshot(), "a|1");

    // A nested write would end the outer transaction early.
    EXPECT_TRUE(db->write([&](store::WriteTransaction& t) {
        EXPECT_FALSE(db->write([](store::WriteTransaction&) { return true; }));
        return t.add("Item", {QString("e")});
    }));
    EXPECT_TRUE(db->write([](store::WriteTransaction& t) { return t.removeAll(); }));
    EXPECT_EQ(snapshot(), "|0");
}

// Writes of one kind in one transaction share a prepared statement; each still stores its own values, and
// another field list or order is another statement.
TEST(ObjectStore, LikeWritesInOneTransactionKeepTheirOwnValues) {
    TestHome home;
    auto db = openOrFail(options(home.filePath("items.db")));
    ASSERT_TRUE(db);
    addItems(*db, {{"a", 1}, {"b", 2}, {"c", 3}});
    ASSERT_TRUE(db->write([](store::WriteTransaction& t) {
        EXPECT_TRUE(t.add("Item", {QString("d"), qint64(4), 0.5, true, QString("dee")}));
        EXPECT_TRUE(t.add("Item", {QString("e")})); // the values of the add before do not carry over
        EXPECT_TRUE(t.update("Item", "a", {{"number", qint64(10)}, {"score", 1.5}}));
        EXPECT_TRUE(t.update("Item", "b", {{"score", 2.5}, {"number", qint64(20)}}));
        EXPECT_TRUE(t.update("Item", "c", {{"number", qint64(30)}, {"score", 3.5}}));
        EXPECT_TRUE(t.update("Item", "d", {{"name", Value()}}));
        EXPECT_TRUE(t.update("Item", "e", {{"name", QString("ee")}, {"answers", IntList{3}}}));
        EXPECT_FALSE(t.update("Item", "zz", {{"number", qint64(1)}, {"score", 9.0}}));
        EXPECT_TRUE(t.update("Item", "a", {{"number", qint64(11)}, {"score", 1.25}}));
        EXPECT_TRUE(t.remove("Item", "c"));
        EXPECT_FALSE(t.remove("Item", "c"));
        return true;
    }));
    QStringList rows;
    for (const store::Object& o : db->objects(query("Item")))
        rows.append(QStringLiteral("%1 %2 %3 %4 %5 [%6]")
                        .arg(store::toText(o.values[ObjectID]))
                        .arg(store::toInt(o.values[Number]))
                        .arg(store::toDouble(o.values[Score]))
                        .arg(store::toBool(o.values[Flag]))
                        .arg(store::isAbsent(o.values[Name]) ? "-" : store::toText(o.values[Name]))
                        .arg(store::toIntList(o.values[Answers]).size()));
    EXPECT_EQ(rows.join(" | ").toStdString(),
              "a 11 1.25 0 - [0] | b 20 2.5 0 - [0] | d 4 0.5 1 - [0] | e 0 0 0 ee [1]");
}

TEST(ObjectStore, CompactionOnOpenKeepsTheData) {
    TestHome home;
    const QString path = home.filePath("items.db");
    {
        auto db = openOrFail(options(path));
        ASSERT_TRUE(db);
        ASSERT_TRUE(db->write([](store::WriteTransaction& t) {
            bool ok = true;
            for (int i = 0; ok && i < 200; ++i)
                ok = t.add("Item",
                           {QString::number(i), qint64(i), 0.0, false, Value(), QByteArray(4000, char(i))});
            return ok;
        }));
        ASSERT_TRUE(db->write([](store::WriteTransaction& t) {
            bool ok = true;
            for (int i = 0; ok && i < 190; ++i)
                ok = t.remove("Item", QString::number(i));
            return ok;
        }));
    }
    const qint64 before = QFileInfo(path).size();
    store::OpenOptions compact = options(path);
    compact.compactOnOpen = true;
    {
        auto db = openOrFail(compact);
        ASSERT_TRUE(db);
        EXPECT_EQ(db->count("Item"), 10);
    }
    EXPECT_LT(QFileInfo(path).size(), before / 4);
    auto db = openOrFail(options(path, true));
    ASSERT_TRUE(db);
    store::Query q = query("Item");
    q.sort = store::Sort{"number", false};
    const std::optional<store::Object> last = db->first(q);
    ASSERT_TRUE(last);
    EXPECT_EQ(db->bytes("Item", last->rowId, "picture"), QByteArray(4000, char(199)));
}

TEST(ObjectStore, WriteAheadLogKeepsCommitsEncryptedAndVisible) {
    TestHome home;
    const QString path = home.filePath("history.db");
    store::OpenOptions logged = options(path);
    logged.writeAheadLog = true;
    {
        auto db = openOrFail(logged);
        ASSERT_TRUE(db);
        addItems(*db, {{"a", 1, false, QStringLiteral("PLAINMARKER")}});
        // The commit sits in the log while the file is open: it must be encrypted there as well, and other
        // connections must read it.
        const QByteArray log = fileBytes(path + "-wal");
        EXPECT_FALSE(log.isEmpty());
        EXPECT_FALSE(log.contains("PLAINMARKER"));
        auto reader = openOrFail(options(path, true));
        ASSERT_TRUE(reader);
        EXPECT_EQ(reader->count("Item"), 1);
    }
    auto reopened = openOrFail(logged);
    ASSERT_TRUE(reopened);
    EXPECT_EQ(reopened->count("Item"), 1);
    EXPECT_FALSE(fileBytes(path).contains("PLAINMARKER"));
}

// The content builder, the app and the sqlcipher shell recipe all rely on this exact derivation: one
// HKDF-SHA256 (RFC 5869, computed here with Qt's HMAC) of the application key, salted with the app's store
// salt, info "object store file key", 32 bytes; the README's line for it gives the same. Another salt gives
// another key, even for a key already derived once.
TEST(ObjectStore, FileKeyIsTheDocumentedDerivation) {
    const auto hkdf = [](const QByteArray& applicationKey, const QByteArray& salt) {
        const QByteArray extracted =
            QMessageAuthenticationCode::hash(applicationKey, salt, QCryptographicHash::Sha256);
        return QMessageAuthenticationCode::hash(QByteArray("object store file key\x01"), extracted,
                                                QCryptographicHash::Sha256);
    };
    const platform::AppNames given = platform::AppNames::current();
    platform::AppNames other = given;
    other.storeKeySalt = "another.app.salt";
    for (const platform::AppNames& names : {given, other}) {
        platform::AppNames::set(names);
        for (const QByteArray& applicationKey : {kKey, QByteArray("x"), QByteArray(200, 'k')})
            EXPECT_EQ(store::rawKeyFor(applicationKey).toHex(),
                      hkdf(applicationKey, names.storeKeySalt).toHex())
                << applicationKey.toStdString();
    }
    platform::AppNames::set(given);

    const QString python = QStandardPaths::findExecutable("python3");
    if (python.isEmpty())
        GTEST_SKIP() << "no python3 installed";
    QFile readme(QStringLiteral(TARVELA_SOURCE_DIR "/README.md"));
    ASSERT_TRUE(readme.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(readme.readAll());
    const qsizetype start = text.indexOf("python3 -c \"");
    ASSERT_GE(start, 0);
    QString line = text.mid(start, text.indexOf('\n', start) - start);
    ASSERT_TRUE(line.contains("<databaseKey>"));
    line.replace("<databaseKey>", QString::fromLatin1(kKey));
    QProcess shell;
    shell.start("/bin/sh", {"-c", line});
    ASSERT_TRUE(shell.waitForFinished());
    EXPECT_EQ(shell.readAllStandardOutput().trimmed(), store::rawKeyFor(kKey).toHex())
        << shell.readAllStandardError().toStdString();
}

namespace {

// A history in write-ahead-log mode holding the items, still open: its log stays beside the file until the
// answer is dropped.
std::unique_ptr<Database> loggedHistory(const QString& path, const std::vector<Item>& items) {
    store::OpenOptions o = options(path);
    o.writeAheadLog = true;
    auto db = openOrFail(o);
    if (db)
        addItems(*db, items);
    return db;
}

bool copyFile(const QString& from, const QString& to) {
    QFile::remove(to);
    return QFile::copy(from, to);
}

} // namespace

// A log left beside a history is replayed when it belongs to the file (a crash left it) and set aside, kept,
// when it does not (an older log of the same file, another history's log); a file that does not verify is
// left as it was.
TEST(ObjectStore, LeftoverLogsAreVerifiedBeforeTheyTouchTheFile) {
    TestHome home;
    const QString path = home.filePath("history.db");
    const QString log = path + "-wal";

    // What a crash leaves: the file and its log as they were while the history was open.
    const QString crashed = home.filePath("crashed.db");
    // An older log of the history: taken while it was open, before two more answers and a clean exit.
    const QString staleLog = home.filePath("stale.log");
    // Another history's log, under the same key.
    const QString foreignLog = home.filePath("foreign.log");
    {
        auto db = loggedHistory(path, {{"a", 1}, {"b", 2}});
        ASSERT_TRUE(db);
        ASSERT_TRUE(copyFile(path, crashed));
        ASSERT_TRUE(copyFile(log, crashed + "-wal"));
        ASSERT_TRUE(copyFile(log, staleLog));
        addItems(*db, {{"c", 3}});
        db->write([](store::WriteTransaction& t) { return t.remove("Item", "a"); });
    }
    {
        auto other = loggedHistory(home.filePath("other.db"), {{"x", 7}, {"y", 8}, {"z", 9}});
        ASSERT_TRUE(other);
        ASSERT_TRUE(copyFile(home.filePath("other.db-wal"), foreignLog));
    }
    const QString pristine = home.filePath("pristine.db");
    ASSERT_TRUE(copyFile(path, pristine));

    const auto itemsOf = [](const QString& file) {
        auto db = openOrFail(options(file, true));
        return db ? ids(*db, query("Item")) : QStringList{"<not open>"};
    };
    const auto asideLogs = [&home] { return QDir(home.path()).entryList({"history.db-wal.*"}, QDir::Files); };

    {
        SCOPED_TRACE("a crash's log is replayed");
        store::OpenOptions o = options(crashed);
        o.writeAheadLog = true;
        ASSERT_TRUE(openOrFail(o));
        EXPECT_EQ(itemsOf(crashed), QStringList({"a", "b"}));
        EXPECT_TRUE(QDir(home.path()).entryList({"crashed.db-wal.*"}, QDir::Files).isEmpty());
    }

    struct Case {
        const char* name;
        QString logFile;
    };
    for (const Case& c :
         {Case{"older log of the same file", staleLog}, Case{"another history's log", foreignLog}}) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(copyFile(pristine, path));
        ASSERT_TRUE(copyFile(c.logFile, log));
        const QByteArray logBytes = fileBytes(log);

        // Under the wrong key nothing can be verified: both files stay exactly as they were.
        store::OpenOptions wrongKey = options(path);
        wrongKey.key = "another-key";
        wrongKey.writeAheadLog = true;
        EXPECT_EQ(Database::open(wrongKey), nullptr);
        EXPECT_EQ(fileBytes(path), fileBytes(pristine));
        EXPECT_EQ(fileBytes(log), logBytes);
        EXPECT_TRUE(asideLogs().isEmpty());

        store::OpenOptions o = options(path);
        o.writeAheadLog = true;
        {
            auto db = openOrFail(o);
            ASSERT_TRUE(db);
            EXPECT_EQ(ids(*db, query("Item")), QStringList({"b", "c"}));
            addItems(*db, {{"d", 4}});
        }
        EXPECT_EQ(itemsOf(path), QStringList({"b", "c", "d"}));
        const QStringList aside = asideLogs();
        ASSERT_EQ(aside.size(), 1);
        EXPECT_EQ(fileBytes(home.filePath(aside.front())), logBytes);
        EXPECT_TRUE(home.logLines().join('\n').contains(aside.front()));
        QFile::remove(home.filePath(aside.front()));
    }
}

namespace {

QString integrity(const Database& db) {
    platform::sql::SqliteStatement check(static_cast<sqlite3*>(db.nativeHandle()), "PRAGMA integrity_check");
    QStringList verdict;
    while (check.step())
        verdict << check.text(0);
    return verdict.join('\n');
}

// Writes the log into the file, as SQLite does when the log grows long; the log goes on from there.
void checkpoint(Database& db) {
    ASSERT_EQ(
        platform::sql::execute(static_cast<sqlite3*>(db.nativeHandle()), "PRAGMA wal_checkpoint(TRUNCATE)"),
        0);
}

// Makes the file as an earlier version left it: its commits counted, but not tied to its log.
void untie(Database& db) {
    for (const char* sql :
         {"CREATE TABLE \"store.untied\" (n INTEGER NOT NULL)",
          "INSERT INTO \"store.untied\" SELECT n FROM \"store.commits\"", "DROP TABLE \"store.commits\"",
          "ALTER TABLE \"store.untied\" RENAME TO \"store.commits\""})
        ASSERT_EQ(platform::sql::execute(static_cast<sqlite3*>(db.nativeHandle()), sql), 0) << sql;
}

// A history of a and b, copied to `backup`; then a session that takes a away and adds c, has its log written
// into the file, adds d and e and takes b away: the history holds c, d and e, the last of them only in the log
// beside it while the answer lives (a crash now leaves that log).
std::unique_ptr<Database> sessionAfterABackup(const QString& path, const QString& backup) {
    if (!loggedHistory(path, {{"a", 1}, {"b", 2}})) // closed before it is copied
        return nullptr;
    if (!copyFile(path, backup))
        return nullptr;
    auto db = loggedHistory(path, {{"c", 3}});
    if (!db)
        return db;
    db->write([](store::WriteTransaction& t) { return t.remove("Item", "a"); });
    checkpoint(*db);
    addItems(*db, {{"d", 4}, {"e", 5}});
    db->write([](store::WriteTransaction& t) { return t.remove("Item", "b"); });
    return db;
}

} // namespace

// A log is written only into the very file it was written for. The log of a session that crashed after the
// log had been written into the file once is set aside beside an earlier copy of the file (a backup put
// back), which stays whole; beside the file as the crash left it, it is replayed. A file of an earlier
// version, not yet tied to its log, still has its crash's log replayed, and is tied from then on.
TEST(ObjectStore, ALogIsWrittenOnlyIntoTheFileItWasWrittenFor) {
    TestHome home;
    const QString path = home.filePath("history.db");
    const QString log = path + "-wal";
    const QString backup = home.filePath("backup.db");
    const QString crashedFile = home.filePath("crashed.db");
    const QString crashedLog = home.filePath("crashed.log");
    {
        auto db = sessionAfterABackup(path, backup);
        ASSERT_TRUE(db);
        ASSERT_TRUE(copyFile(path, crashedFile));
        ASSERT_TRUE(copyFile(log, crashedLog));
    }
    store::OpenOptions o = options(path);
    o.writeAheadLog = true;
    const auto asideLogs = [&home] { return QDir(home.path()).entryList({"history.db-wal.*"}, QDir::Files); };

    {
        SCOPED_TRACE("an earlier copy of the file put back beside the later log");
        ASSERT_TRUE(copyFile(backup, path));
        ASSERT_TRUE(copyFile(crashedLog, log));
        auto db = openOrFail(o);
        ASSERT_TRUE(db);
        EXPECT_EQ(ids(*db, query("Item")), QStringList({"a", "b"}));
        EXPECT_EQ(integrity(*db), "ok");
        addItems(*db, {{"f", 6}});
        db.reset();
        EXPECT_EQ(ids(*openOrFail(options(path, true)), query("Item")), QStringList({"a", "b", "f"}));
        const QStringList aside = asideLogs();
        ASSERT_EQ(aside.size(), 1);
        EXPECT_EQ(fileBytes(home.filePath(aside.front())), fileBytes(crashedLog));
        const QString lines = home.logLines().join('\n');
        EXPECT_TRUE(lines.contains(aside.front()) && lines.contains("another copy of the file"))
            << lines.toStdString();
        QFile::remove(home.filePath(aside.front()));
    }
    {
        SCOPED_TRACE("the file as the crash left it");
        ASSERT_TRUE(copyFile(crashedFile, path));
        ASSERT_TRUE(copyFile(crashedLog, log));
        auto db = openOrFail(o);
        ASSERT_TRUE(db);
        EXPECT_EQ(ids(*db, query("Item")), QStringList({"c", "d", "e"}));
        EXPECT_EQ(integrity(*db), "ok");
        EXPECT_TRUE(asideLogs().isEmpty());
    }
    {
        SCOPED_TRACE("a file of an earlier version");
        QFile::remove(path);
        {
            auto db = loggedHistory(path, {{"a", 1}});
            ASSERT_TRUE(db);
            untie(*db);
        }
        {
            auto db = loggedHistory(path, {{"b", 2}});
            ASSERT_TRUE(db);
            ASSERT_TRUE(copyFile(path, crashedFile));
            ASSERT_TRUE(copyFile(log, crashedLog));
        }
        ASSERT_TRUE(copyFile(crashedFile, path));
        ASSERT_TRUE(copyFile(crashedLog, log));
        auto db = openOrFail(o);
        ASSERT_TRUE(db);
        EXPECT_EQ(ids(*db, query("Item")), QStringList({"a", "b"}));
        EXPECT_TRUE(asideLogs().isEmpty());
        platform::sql::SqliteStatement tie(
            static_cast<sqlite3*>(db->nativeHandle()),
            "SELECT file IS NOT NULL AND state IS NOT NULL FROM \"store.commits\"");
        ASSERT_TRUE(tie.step());
        EXPECT_EQ(tie.integer(0), 1);
    }
}

// Only a log written on the file's very state is merged. A copy of the file that went its own way (a sibling
// put back as a backup) is not given the log, even when its count of commits lies within the log's; the file
// that the log was written into (a crash after a checkpoint, before the log started over) is, with or
// without a temporary folder. A log not merged is kept.
TEST(ObjectStore, ALogIsMergedOnlyOnTheStateItWasWrittenOn) {
    TestHome home;
    const QString path = home.filePath("history.db");
    const QString log = path + "-wal";
    const QString sibling = home.filePath("sibling.db");
    const QString crashedFile = home.filePath("crashed.db");
    const QString crashedLog = home.filePath("crashed.log");
    const QString notAFolder = home.filePath("not-a-folder");
    ASSERT_TRUE(loggedHistory(path, {{"a", 1}}));
    ASSERT_TRUE(copyFile(path, sibling));
    {
        auto db = loggedHistory(sibling, {{"s", 10}});
        ASSERT_TRUE(db);
        addItems(*db, {{"t", 11}});
    }
    {
        auto db = loggedHistory(path, {{"b", 2}});
        ASSERT_TRUE(db);
        addItems(*db, {{"c", 3}});
        // The log is written into the file and goes on until the next commit starts it over: a crash now
        // leaves a log that begins before the file's state and holds it.
        ASSERT_EQ(platform::sql::execute(static_cast<sqlite3*>(db->nativeHandle()),
                                         "PRAGMA wal_checkpoint(PASSIVE)"),
                  0);
        ASSERT_TRUE(copyFile(path, crashedFile));
        ASSERT_TRUE(copyFile(log, crashedLog));
    }
    {
        QFile file(notAFolder);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const std::optional<QByteArray> temporaryFolder =
        qEnvironmentVariableIsSet("TMPDIR") ? std::optional<QByteArray>(qgetenv("TMPDIR")) : std::nullopt;
    const auto useTemporaryFolder = [](const std::optional<QByteArray>& folder) {
        if (folder)
            qputenv("TMPDIR", *folder);
        else
            qunsetenv("TMPDIR");
    };

    struct Case {
        const char* name;
        QString file;
        std::optional<QByteArray> temporaryFolder;
        QStringList items;
        bool merged;
    };
    for (const Case& c : {
             Case{"a sibling whose count lies within the log's", sibling, temporaryFolder, {"a", "s", "t"}, false},
             Case{"the file the log was written into", crashedFile, temporaryFolder, {"a", "b", "c"}, true},
             Case{"no temporary folder", crashedFile, notAFolder.toUtf8(), {"a", "b", "c"}, true},
         }) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(copyFile(c.file, path));
        ASSERT_TRUE(copyFile(crashedLog, log));
        QFile::remove(path + "-shm");
        useTemporaryFolder(c.temporaryFolder);
        store::OpenOptions o = options(path);
        o.writeAheadLog = true;
        auto db = openOrFail(o);
        useTemporaryFolder(temporaryFolder);
        ASSERT_TRUE(db);
        EXPECT_EQ(ids(*db, query("Item")), c.items);
        EXPECT_EQ(integrity(*db), "ok");
        db.reset();
        const QStringList aside = QDir(home.path()).entryList({"history.db-wal.*"}, QDir::Files);
        ASSERT_EQ(aside.size(), c.merged ? 0 : 1);
        if (!c.merged) {
            EXPECT_EQ(fileBytes(home.filePath(aside.front())), fileBytes(crashedLog));
            QFile::remove(home.filePath(aside.front()));
        }
    }
}

// Whether a log is the file's own is told where the two lie, with no room on any disk and no temporary folder
// to use: the log a crash left beside the file is merged, every commit of it there; a later log beside an
// earlier copy of the file (a backup put back) never is, and is kept as it was.
TEST(ObjectStore, ALogIsJudgedWithoutRoomOnAnyDisk) {
    TestHome home;
    const QString made = home.filePath("made.db");
    const QString backup = home.filePath("backup.db");
    const QString crashed = home.filePath("crashed.db"); // with -wal and -shm as the crash left them
    {
        auto db = sessionAfterABackup(made, backup);
        ASSERT_TRUE(db);
        for (const char* suffix : {"", "-wal", "-shm"})
            ASSERT_TRUE(copyFile(made + suffix, crashed + suffix));
    }
    const QByteArray crashLog = fileBytes(crashed + "-wal");
    const QString notAFolder = home.filePath("not-a-folder");
    {
        QFile file(notAFolder);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    SmallDisk disk(home.filePath("disk"), "1m");
    const QByteArray temporaryFolder = qgetenv("TMPDIR");

    struct Where {
        const char* name;
        QString folder;
        QString temporaryFolder;
        bool fill;
    };
    struct Log {
        const char* name;
        QString file;
        QStringList items;
    };
    for (const Where& where : {Where{"no temporary folder", home.filePath("here"), notAFolder, false},
                               Where{"no free space at all", disk.mounted() ? home.filePath("disk") : QString(),
                                     home.filePath("disk/tmp"), true}}) {
        if (where.folder.isEmpty()) {
            std::cout << "This process may not mount a file system, skipped: " << where.name << '\n';
            continue;
        }
        for (const Log& log : {Log{"the log the crash left", crashed, {"c", "d", "e"}},
                               Log{"a later log beside a backup", backup, {"a", "b"}}}) {
            SCOPED_TRACE(std::string(where.name) + ", " + log.name);
            disk.free();
            QDir(where.folder).removeRecursively();
            ASSERT_TRUE(QDir().mkpath(where.folder));
            QDir().mkpath(home.filePath("disk/tmp"));
            const QString path = where.folder + "/history.db";
            ASSERT_TRUE(copyFile(log.file, path));
            for (const char* suffix : {"-wal", "-shm"})
                ASSERT_TRUE(copyFile(crashed + suffix, path + suffix));
            if (where.fill)
                disk.fill();
            qputenv("TMPDIR", where.temporaryFolder.toUtf8());
            store::OpenOptions o = options(path);
            o.writeAheadLog = true;
            auto db = openOrFail(o);
            qputenv("TMPDIR", temporaryFolder);
            ASSERT_TRUE(db);
            EXPECT_EQ(ids(*db, query("Item")), log.items);
            EXPECT_EQ(integrity(*db), "ok");
            db.reset();
            disk.free();
            auto reader = openOrFail(options(path, true));
            ASSERT_TRUE(reader);
            EXPECT_EQ(ids(*reader, query("Item")), log.items);
            const QStringList aside = QDir(where.folder).entryList({"history.db-wal.*"}, QDir::Files);
            if (log.file == crashed) {
                EXPECT_TRUE(aside.isEmpty()) << aside.join(", ").toStdString();
            } else {
                ASSERT_EQ(aside.size(), 1);
                EXPECT_EQ(fileBytes(where.folder + "/" + aside.front()), crashLog);
            }
        }
    }
}

// A crashed session's log with one damaged page is read as SQLite reads it: up to the commit that holds the
// damaged page. The commits before it are kept, that commit and every later one are lost, and what is left reads
// whole. (What the README tells the learner of a damaged log.)
TEST(ObjectStore, ADamagedPageInACrashedLogEndsTheLogThere) {
    TestHome home;
    const QString made = home.filePath("made.db");
    const QString crashed = home.filePath("crashed.db"); // with -wal and -shm as the crash left them
    const QStringList later = {"b", "c", "d"};           // one commit each, only in the log
    {
        auto db = loggedHistory(made, {{"a", 1}});
        ASSERT_TRUE(db);
        checkpoint(*db);
        for (int i = 0; i < later.size(); ++i)
            addItems(*db, {Item(qPrintable(later[i]), i + 2)});
        for (const char* suffix : {"", "-wal", "-shm"})
            ASSERT_TRUE(copyFile(made + suffix, crashed + suffix));
    }
    const QByteArray log = fileBytes(crashed + "-wal");
    constexpr qint64 kLogHeader = 32;
    constexpr qint64 kFrameHeader = 24;
    constexpr qint64 kFrame = kFrameHeader + 4096;
    const qint64 frames = (log.size() - kLogHeader) / kFrame;
    ASSERT_GT(frames, 0);
    // The commit each frame belongs to: a frame that gives the file's size in pages ends its commit.
    std::vector<int> commitOf;
    int commits = 0;
    for (qint64 f = 0; f < frames; ++f) {
        commitOf.push_back(commits);
        const auto* header = reinterpret_cast<const uchar*>(log.constData() + kLogHeader + f * kFrame);
        if (qFromBigEndian<quint32>(header + 4) != 0)
            ++commits;
    }
    ASSERT_GE(commits, later.size()); // the checkpoint's restart may add none, the items one each

    const QString path = home.filePath("history.db");
    for (qint64 f = 0; f < frames; ++f) {
        SCOPED_TRACE("a byte flipped in the page of frame " + std::to_string(f + 1));
        for (const char* suffix : {"", "-wal", "-shm"})
            ASSERT_TRUE(copyFile(crashed + suffix, path + suffix));
        QByteArray damaged = log;
        const qint64 at = kLogHeader + f * kFrame + kFrameHeader + 2000;
        damaged[at] = char(damaged[at] ^ 0x21);
        {
            QFile file(path + "-wal");
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            ASSERT_EQ(file.write(damaged), damaged.size());
        }
        store::OpenOptions o = options(path);
        o.writeAheadLog = true;
        auto db = openOrFail(o);
        ASSERT_TRUE(db);
        const int kept = std::max(0, commitOf[f] - (commits - int(later.size())));
        EXPECT_EQ(ids(*db, query("Item")), QStringList{"a"} + later.mid(0, kept));
        EXPECT_EQ(integrity(*db), "ok");
        db.reset();
        for (const char* suffix : {"", "-wal", "-shm"})
            QFile::remove(path + suffix);
    }
}

// A history an earlier version wrote under its file key opens under that key once and is rekeyed in place,
// whether that version exited cleanly or a crash left its last commit in the log: every item is kept, later
// opens (read-only ones too) use the current key, no log is set aside and no key is logged. A read-only
// open does not rekey.
TEST(ObjectStore, HistoriesUnderTheEarlierKeyAreRekeyedOnce) {
    TestHome home;
    const QString closed = home.filePath("closed.db");
    const QString crashed = home.filePath("crashed.db");
    {
        auto db = loggedHistory(closed, {{"a", 1}, {"b", 2}});
        ASSERT_TRUE(db);
        putUnderEarlierFileKey(*db, kKey);
        addItems(*db, {{"c", 3}});
        ASSERT_TRUE(copyFile(closed, crashed));
        ASSERT_TRUE(copyFile(closed + "-wal", crashed + "-wal"));
    }
    const auto rekeyed = [&home] { return home.logLines().filter("file key of an earlier version").size(); };

    for (const QString& path : {closed, crashed}) {
        SCOPED_TRACE(QFileInfo(path).fileName().toStdString());
        const qsizetype rekeyedBefore = rekeyed();
        const QByteArray before = fileBytes(path);
        StoreError error;
        EXPECT_EQ(Database::open(options(path, true), error), nullptr);
        EXPECT_EQ(error.cause, StoreError::Cause::Unreadable) << error.message.toStdString();
        EXPECT_EQ(fileBytes(path), before);

        store::OpenOptions o = options(path);
        o.writeAheadLog = true;
        {
            auto db = openOrFail(o);
            ASSERT_TRUE(db);
            EXPECT_EQ(ids(*db, query("Item")), QStringList({"a", "b", "c"}));
            addItems(*db, {{"d", 4}});
        }
        EXPECT_EQ(rekeyed(), rekeyedBefore + 1);
        auto reader = openOrFail(options(path, true));
        ASSERT_TRUE(reader);
        EXPECT_EQ(ids(*reader, query("Item")), QStringList({"a", "b", "c", "d"}));
        reader.reset();
        EXPECT_TRUE(openOrFail(o));
        EXPECT_EQ(rekeyed(), rekeyedBefore + 1);
    }
    EXPECT_TRUE(QDir(home.path()).entryList({"*-wal.*"}, QDir::Files).isEmpty());
    const QString lines = home.logLines().join('\n');
    for (const QByteArray& key : {store::rawKeyFor(kKey), earlierFileKey(kKey)})
        EXPECT_FALSE(lines.contains(QString::fromLatin1(key.toHex()), Qt::CaseInsensitive));
}

// A change of key that cannot be written (the disk is full) leaves the file as it was, open under its earlier
// key for the session, and logged; the next open makes the change.
TEST(ObjectStore, AFailedRekeyKeepsTheEarlierKeyForTheSession) {
    TestHome home;
    const QString path = home.filePath("history.db");
    {
        auto db = loggedHistory(path, {{"a", 1}, {"b", 2}});
        ASSERT_TRUE(db);
        putUnderEarlierFileKey(*db, kKey);
    }
    const QByteArray before = fileBytes(path);
    if (!fullDiskFor(path + "-wal"))
        GTEST_SKIP() << "no writable /dev/full";
    store::OpenOptions o = options(path);
    o.writeAheadLog = true;
    {
        auto db = openOrFail(o);
        ASSERT_TRUE(db);
        EXPECT_EQ(ids(*db, query("Item")), QStringList({"a", "b"}));
    }
    const QString lines = home.logLines().join('\n');
    EXPECT_TRUE(lines.contains("cannot be changed now")) << lines.toStdString();
    EXPECT_EQ(fileBytes(path), before);
    EXPECT_EQ(Database::open(options(path, true)), nullptr);

    QFile::remove(path + "-wal");
    EXPECT_TRUE(openOrFail(o));
    auto reader = openOrFail(options(path, true));
    ASSERT_TRUE(reader);
    EXPECT_EQ(ids(*reader, query("Item")), QStringList({"a", "b"}));
}

// Each failure names its own cause: a folder or file that cannot be written and a full disk are not taken for
// a wrong key or a damaged file.
TEST(ObjectStore, RefusedOpensNameTheRealCause) {
    TestHome home;
    struct Case {
        const char* name;
        // Answers whether the case can be made here; a read-only path lives as long as the case.
        std::function<bool(const QString& path, std::unique_ptr<ReadOnlyPath>& readOnly)> arrange;
        StoreError::Cause cause;
        const char* says;
        const char* misleads; // what an earlier message said instead
    };
    const auto readOnlyHistory = [](const QString& path, const QString& unwritable,
                                    std::unique_ptr<ReadOnlyPath>& readOnly) {
        if (!loggedHistory(path, {{"a", 1}}))
            return false;
        readOnly = std::make_unique<ReadOnlyPath>(unwritable);
        return readOnly->isActive();
    };
    const std::vector<Case> cases = {
        {"folder that cannot be written",
         [&](const QString& path, std::unique_ptr<ReadOnlyPath>& readOnly) {
             return readOnlyHistory(path, QFileInfo(path).absolutePath(), readOnly);
         },
         StoreError::Cause::NotWritable, "cannot be written", "wrong key"},
        {"file that cannot be written",
         [&](const QString& path, std::unique_ptr<ReadOnlyPath>& readOnly) {
             return readOnlyHistory(path, path, readOnly);
         },
         StoreError::Cause::NotWritable, "read-only", "cannot create the tables"},
        {"full disk while creating the file",
         [](const QString& path, std::unique_ptr<ReadOnlyPath>&) { return fullDiskFor(path + "-journal"); },
         StoreError::Cause::DiskFull, "disk is full", "wrong key"},
    };
    int folder = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(home.path()).mkdir(QString::number(++folder));
        const QString path = home.filePath(QString::number(folder) + "/history.db");
        std::unique_ptr<ReadOnlyPath> readOnly;
        if (!c.arrange(path, readOnly)) {
            std::cout << "Cannot be made here, skipped: " << c.name << '\n';
            continue;
        }
        store::OpenOptions o = options(path);
        o.writeAheadLog = true;
        StoreError error;
        EXPECT_EQ(Database::open(o, error), nullptr);
        EXPECT_EQ(error.cause, c.cause) << error.message.toStdString();
        EXPECT_TRUE(error.message.contains(QLatin1String(c.says))) << error.message.toStdString();
        EXPECT_FALSE(error.message.contains(QLatin1String(c.misleads))) << error.message.toStdString();
    }
}

namespace {

// The system's file layer, on a disk too full for a log's shared-memory index: SQLite makes the index 32 KB
// at once, and the system refuses it with "no space left on the device" (as with some 24 KB free), which
// SQLite reports as failed input or output. The default file layer while the object lives.
class IndexOutOfRoom {
public:
    IndexOutOfRoom() : m_system(sqlite3_vfs_find(nullptr)) {
        s_system = m_system;
        m_layer = *m_system;
        m_layer.zName = "index-out-of-room";
        m_layer.xOpen = open;
        sqlite3_vfs_register(&m_layer, 1);
    }
    ~IndexOutOfRoom() {
        sqlite3_vfs_register(m_system, 1);
        sqlite3_vfs_unregister(&m_layer);
    }
    IndexOutOfRoom(const IndexOutOfRoom&) = delete;
    IndexOutOfRoom& operator=(const IndexOutOfRoom&) = delete;

private:
    static int open(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
        const int rc = s_system->xOpen(s_system, name, file, flags, outFlags);
        if (rc != SQLITE_OK || !file->pMethods || file->pMethods->iVersion < 2)
            return rc;
        static sqlite3_io_methods methods = *file->pMethods;
        methods.xShmMap = [](sqlite3_file*, int, int, int, void volatile**) {
            errno = ENOSPC;
            return SQLITE_IOERR_SHMSIZE;
        };
        file->pMethods = &methods;
        return rc;
    }
    static inline sqlite3_vfs* s_system = nullptr;
    sqlite3_vfs* m_system;
    sqlite3_vfs m_layer;
};

} // namespace

// A disk too full for the log's index is a full disk, as the learner is told, not a failure to read or write:
// on opening an existing history, and on making a new one.
TEST(ObjectStore, ADiskTooFullForTheLogsIndexIsAFullDisk) {
    TestHome home;
    const QString existing = home.filePath("history.db");
    ASSERT_TRUE(loggedHistory(existing, {{"a", 1}}));
    const QByteArray before = fileBytes(existing);
    const IndexOutOfRoom full;
    for (const QString& path : {existing, home.filePath("new.db")}) {
        SCOPED_TRACE(path.toStdString());
        store::OpenOptions o = options(path);
        o.writeAheadLog = true;
        StoreError error;
        EXPECT_EQ(Database::open(o, error), nullptr);
        EXPECT_EQ(error.cause, StoreError::Cause::DiskFull) << error.message.toStdString();
        EXPECT_TRUE(error.message.contains("the disk is full")) << error.message.toStdString();
    }
    EXPECT_EQ(fileBytes(existing), before);
}

// The only connection to a file (one program per home) opens it where there is no room for its log's index,
// with the index in memory: it reads and writes, and closing it writes its log into the file. (Without that
// option such an open is refused, see above.)
TEST(ObjectStore, TheOnlyConnectionOpensAFileWithNoRoomForItsLogsIndex) {
    TestHome home;
    const QString path = home.filePath("history.db");
    ASSERT_TRUE(loggedHistory(path, {{"a", 1}}));
    store::OpenOptions only = options(path);
    only.writeAheadLog = true;
    only.onlyConnection = true;
    {
        const IndexOutOfRoom full;
        auto db = openOrFail(only);
        ASSERT_TRUE(db);
        EXPECT_TRUE(db->logIndexInMemory());
        EXPECT_EQ(ids(*db, query("Item")), QStringList({"a"}));
        addItems(*db, {{"b", 2}});
        EXPECT_EQ(ids(*db, query("Item")), QStringList({"a", "b"}));
    }
    EXPECT_EQ(QFileInfo(path + "-wal").size(), 0);
    auto db = openOrFail(only);
    ASSERT_TRUE(db);
    EXPECT_FALSE(db->logIndexInMemory());
    EXPECT_EQ(ids(*db, query("Item")), QStringList({"a", "b"}));
}

// A write that does not commit answers false, is logged with its cause and handed to the handler, and leaves
// nothing behind: with the disk full, and with another connection holding the file past the busy timeout.
TEST(ObjectStore, WritesThatDoNotCommitAreReported) {
    TestHome home;
    const QString path = home.filePath("history.db");
    ASSERT_TRUE(loggedHistory(path, {{"a", 1}}));
    store::OpenOptions o = options(path);
    o.writeAheadLog = true;

    {
        SCOPED_TRACE("another connection holds the file");
        auto holder = openOrFail(o);
        store::OpenOptions impatient = o;
        impatient.busyTimeoutMilliseconds = 0;
        auto db = openOrFail(impatient);
        ASSERT_TRUE(holder && db);
        std::vector<StoreError> handed;
        db->setErrorHandler([&handed](const StoreError& e) { handed.push_back(e); });
        ASSERT_TRUE(holder->write([&](store::WriteTransaction& t) {
            EXPECT_FALSE(
                db->write([](store::WriteTransaction& inner) { return inner.add("Item", {QString("b")}); }));
            return t.add("Item", {QString("c")});
        }));
        ASSERT_EQ(handed.size(), 1u);
        EXPECT_EQ(handed.front().cause, StoreError::Cause::Busy);
        EXPECT_EQ(db->lastError().cause, StoreError::Cause::Busy);
        EXPECT_EQ(ids(*db, query("Item")), QStringList({"a", "c"}));
    }
    {
        SCOPED_TRACE("the disk is full");
        if (!fullDiskFor(path + "-wal"))
            GTEST_SKIP() << "no writable /dev/full";
        auto db = openOrFail(o);
        ASSERT_TRUE(db);
        int handed = 0;
        db->setErrorHandler([&handed](const StoreError&) { ++handed; });
        EXPECT_FALSE(db->write([](store::WriteTransaction& t) { return t.add("Item", {QString("d")}); }));
        EXPECT_EQ(handed, 1);
        EXPECT_EQ(db->lastError().cause, StoreError::Cause::DiskFull);
        EXPECT_TRUE(home.logLines().join('\n').contains("the disk is full"))
            << home.logLines().join('\n').toStdString();
    }
    QFile::remove(path + "-wal");
    EXPECT_EQ(ids(*openOrFail(options(path, true)), query("Item")), QStringList({"a", "c"}));
}

// Two threads writing `each` items into the logged file at once, each through one connection or through a
// connection opened for every write; every connection opened and every write committed is counted. The
// second names the file by `otherPath` when it is given.
struct TwoWriters {
    int opened = 0;
    int committed = 0;
};
TwoWriters writeFromTwoThreads(const QString& path, int each, bool connectionPerWrite,
                               const QString& otherPath = {}) {
    std::atomic<int> opened = 0;
    std::atomic<int> committed = 0;
    const auto writer = [&](const QString& name, const QString& prefix) {
        store::OpenOptions o = options(name);
        o.writeAheadLog = true;
        std::unique_ptr<Database> db;
        for (int i = 0; i < each; ++i) {
            if (!db || connectionPerWrite) {
                db.reset();
                db = Database::open(o);
                if (!db)
                    continue;
                ++opened;
            }
            if (db->write([&](store::WriteTransaction& t) { return t.add("Item", {prefix + QString::number(i)}); }))
                ++committed;
        }
    };
    std::thread first(writer, path, QStringLiteral("x"));
    std::thread second(writer, otherPath.isEmpty() ? path : otherPath, QStringLiteral("y"));
    first.join();
    second.join();
    return {opened, committed};
}

// Two connections writing at once wait for each other's lock: none of their writes is lost.
TEST(ObjectStore, ConcurrentWritersWaitForEachOther) {
    TestHome home;
    const QString path = home.filePath("history.db");
    ASSERT_TRUE(loggedHistory(path, {}));
    constexpr int kWritesEach = 200;
    const TwoWriters wrote = writeFromTwoThreads(path, kWritesEach, false);
    EXPECT_EQ(wrote.opened, 2);
    EXPECT_EQ(wrote.committed, 2 * kWritesEach);
    EXPECT_EQ(openOrFail(options(path, true))->count("Item"), 2 * kWritesEach);
}

// Connections that open and close while another writes: each open finds the log the open connection is
// writing and keeps it. Judged as one left behind, it was read while a closing connection wrote it into the
// file, taken for another copy's and set aside, or the open failed: the commits in it were lost. A file named
// two ways (through a linked folder) is one file, also when the writers make it.
TEST(ObjectStore, OpeningBesideAWritingConnectionKeepsItsLog) {
    TestHome home;
    ASSERT_TRUE(QDir().mkpath(home.filePath("files")));
    ASSERT_TRUE(QFile::link(home.filePath("files"), home.filePath("linked")));
    struct Case {
        const char* naming;
        QString name;
        bool linked; // the second writer names it through the linked folder
        bool made;   // the file is there before the writers open it
    };
    const Case cases[] = {
        {"one name", "history.db", false, true},
        {"through a linked folder", "linked.db", true, true},
        {"through a linked folder, made by the writers", "new.db", true, false},
    };
    constexpr int kRounds = 150;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.naming);
        const QString path = home.filePath("files/" + c.name);
        if (c.made) {
            ASSERT_TRUE(loggedHistory(path, {}));
        }
        const TwoWriters wrote =
            writeFromTwoThreads(path, kRounds, true, c.linked ? home.filePath("linked/" + c.name) : path);
        EXPECT_EQ(wrote.opened, 2 * kRounds);
        EXPECT_EQ(wrote.committed, 2 * kRounds);
        EXPECT_EQ(openOrFail(options(path, true))->count("Item"), 2 * kRounds);
    }
    EXPECT_EQ(QDir(home.filePath("files")).entryList({"*set-aside*"}).size(), 0);
}

// A compaction that fails (the disk is full) leaves the file open as it was, with a log line.
TEST(ObjectStore, FailedCompactionLeavesTheFileOpen) {
    TestHome home;
    const QString path = home.filePath("history.db");
    ASSERT_TRUE(loggedHistory(path, {{"a", 1}, {"b", 2}}));
    if (!fullDiskFor(path + "-wal"))
        GTEST_SKIP() << "no writable /dev/full";
    store::OpenOptions o = options(path);
    o.writeAheadLog = true;
    o.compactOnOpen = true;
    auto db = openOrFail(o);
    ASSERT_TRUE(db);
    EXPECT_EQ(ids(*db, query("Item")), QStringList({"a", "b"}));
    EXPECT_TRUE(home.logLines().join('\n').contains("compaction failed"))
        << home.logLines().join('\n').toStdString();
}

// Flipped bytes in a page: a file read through on opening is refused at once; otherwise the reads that meet
// the page fail with a logged cause rather than answering a list that is silently short.
TEST(ObjectStore, DamagedPagesAreRefusedOrReported) {
    TestHome home;
    const QString path = home.filePath("content.db");
    {
        auto db = openOrFail(options(path));
        ASSERT_TRUE(db);
        ASSERT_TRUE(db->write([](store::WriteTransaction& t) {
            bool ok = true;
            for (int i = 0; ok && i < 300; ++i)
                ok = t.add("Item", {QString::number(i), qint64(i), 0.0, false, QString(200, QChar('n'))});
            return ok;
        }));
    }
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        const qint64 pages = f.size() / 4096;
        ASSERT_GE(pages, 8);
        for (const qint64 page : {pages / 3, pages / 2, 2 * pages / 3}) {
            f.seek(page * 4096 + 2000);
            const QByteArray byte = f.peek(1);
            f.write(QByteArray(1, char(byte.at(0) ^ 0x5a)));
        }
    }

    store::OpenOptions verified = options(path, true);
    verified.verifyEveryPage = true;
    StoreError error;
    EXPECT_EQ(Database::open(verified, error), nullptr);
    EXPECT_EQ(error.cause, StoreError::Cause::Unreadable);
    EXPECT_TRUE(error.message.contains("damaged")) << error.message.toStdString();

    auto db = openOrFail(options(path, true));
    ASSERT_TRUE(db);
    EXPECT_TRUE(db->objects(query("Item")).empty());
    EXPECT_EQ(db->lastError().cause, StoreError::Cause::Unreadable);
    EXPECT_TRUE(home.logLines().join('\n').contains("cannot read"))
        << home.logLines().join('\n').toStdString();
    db.reset();

    // Once a read of a writable file has met the damage, nothing more is written into it.
    const QByteArray damaged = fileBytes(path);
    auto writable = openOrFail(options(path));
    ASSERT_TRUE(writable);
    EXPECT_TRUE(writable->objects(query("Item")).empty());
    int handed = 0;
    writable->setErrorHandler([&handed](const StoreError&) { ++handed; });
    EXPECT_FALSE(writable->write([](store::WriteTransaction& t) { return t.add("Item", {QString("new")}); }));
    EXPECT_EQ(handed, 1);
    EXPECT_EQ(writable->lastError().cause, StoreError::Cause::Unreadable);
    writable.reset();
    EXPECT_EQ(fileBytes(path), damaged);
}

namespace {

// The identifiers of the items that read one by one, by their row ids 1 to `count`, in that order.
QStringList itemsReadOneByOne(const QString& path, int count) {
    auto db = Database::open(options(path, true));
    QStringList read;
    if (!db)
        return read;
    platform::sql::SqliteStatement byRowId(static_cast<sqlite3*>(db->nativeHandle()),
                                           "SELECT objectID FROM Item WHERE rowid = ?");
    for (qint64 rowId = 1; rowId <= count; ++rowId) {
        byRowId.reset();
        if (byRowId.bind(1, rowId).step())
            read << byRowId.text(0);
    }
    return read;
}

} // namespace

// A byte flipped in any one page of a file, or a page put back to an earlier state of its own: every object
// that still reads is added to a new file once, in stored order; with a flipped byte, exactly those that read
// one by one (only the damaged page's are missing), the reading going on past a damaged page in the middle of
// a class. What could not be read is counted by the class's indexes; "none lost" is told only when every
// object is there as last written. The damaged file is not changed.
TEST(ObjectStore, EveryObjectThatStillReadsIsAddedToANewFile) {
    TestHome home;
    const QString path = home.filePath("damaged.db");
    QStringList all;
    {
        auto db = openOrFail(options(path));
        ASSERT_TRUE(db);
        ASSERT_TRUE(db->write([&all](store::WriteTransaction& t) {
            bool ok = t.add("Tag", {QString("tag"), QString("label")});
            for (int i = 0; ok && i < 600; ++i) {
                all << QStringLiteral("item-%1").arg(i, 4, 10, QLatin1Char('0'));
                ok = t.add("Item", {all.back(), qint64(i), 0.0, false, QString(40, QChar('n'))});
            }
            return ok;
        }));
    }
    const QByteArray earlier = fileBytes(path);
    {
        // Longer names split the pages: an earlier copy of a page then holds objects that now lie on another
        // page too, with their earlier numbers.
        auto db = openOrFail(options(path));
        ASSERT_TRUE(db);
        ASSERT_TRUE(db->write([&all](store::WriteTransaction& t) {
            bool ok = true;
            for (int i = 0; ok && i < all.size(); ++i)
                ok = t.update("Item", all[i], {{"number", qint64(i + 1000)}, {"name", QString(120, QChar('m'))}});
            return ok;
        }));
    }
    const QByteArray whole = fileBytes(path);
    constexpr qint64 kPage = 4096;
    struct Damage {
        QString name;
        QByteArray bytes;
        bool flipped;
    };
    std::vector<Damage> damages;
    for (qint64 page = 0; page < whole.size() / kPage; ++page) {
        QByteArray flipped = whole;
        flipped[page * kPage + 1500] = char(flipped[page * kPage + 1500] ^ 0x21);
        damages.push_back({QStringLiteral("a byte flipped in page %1").arg(page + 1), flipped, true});
        if (page > 0 && (page + 1) * kPage <= earlier.size() &&
            earlier.mid(page * kPage, kPage) != whole.mid(page * kPage, kPage)) {
            QByteArray rolledBack = whole;
            rolledBack.replace(page * kPage, kPage, earlier.mid(page * kPage, kPage));
            damages.push_back({QStringLiteral("page %1 as it was before").arg(page + 1), rolledBack, false});
        }
    }
    int damagedInTheMiddle = 0;
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.name.toStdString());
        QFile::remove(path);
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly) && out.write(damage.bytes) == damage.bytes.size());
        out.close();
        const QString into = home.filePath("new.db");
        QFile::remove(into);
        auto fresh = openOrFail(options(into));
        ASSERT_TRUE(fresh);

        const std::optional<std::vector<store::Salvaged>> salvaged =
            fresh->addReadableObjects(options(path, true));
        ASSERT_TRUE(salvaged);
        ASSERT_EQ(salvaged->size(), 2u);
        const store::Salvaged& items = salvaged->front();
        EXPECT_EQ(items.className, "Item");
        const std::vector<store::Object> keptObjects = fresh->objects(query("Item"));
        const QStringList kept = ids(keptObjects);
        EXPECT_EQ(kept.size(), items.kept);
        // In stored order, each one once, none made up.
        qsizetype at = -1;
        for (const QString& id : kept) {
            const qsizetype next = all.indexOf(id, at + 1);
            EXPECT_GT(next, at) << id.toStdString();
            at = next;
        }
        if (damage.flipped) {
            EXPECT_EQ(kept, itemsReadOneByOne(path, int(all.size())));
        }
        if (items.lost) {
            EXPECT_EQ(items.kept + *items.lost, all.size());
        }
        if (items.lost == 0) {
            ASSERT_EQ(kept, all);
            for (qsizetype i = 0; i < all.size(); ++i)
                EXPECT_EQ(keptObjects[size_t(i)].values[Number], Value(qint64(i + 1000))) << i;
        }
        if (damage.name == "a byte flipped in page 1") {
            EXPECT_EQ(items.kept, 0);
            EXPECT_FALSE(items.lost);
        }
        if (!kept.isEmpty() && kept.size() < all.size() && kept.front() == all.front() &&
            kept.back() == all.back())
            ++damagedInTheMiddle;
        EXPECT_EQ(fileBytes(path), damage.bytes);
    }
    EXPECT_GT(damagedInTheMiddle, 0);
}

// The README's recipe for the sqlcipher shell opens a file as the store writes it, with and without a log.
TEST(ObjectStore, ReadmeShellRecipeOpensTheFiles) {
    const QString shell = QStandardPaths::findExecutable("sqlcipher");
    if (shell.isEmpty())
        GTEST_SKIP() << "no sqlcipher shell installed";
    QFile readme(QStringLiteral(TARVELA_SOURCE_DIR "/README.md"));
    ASSERT_TRUE(readme.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(readme.readAll());
    const qsizetype start = text.indexOf("```sql\n", text.indexOf("`sqlcipher` shell"));
    ASSERT_GE(start, 0);
    const qsizetype end = text.indexOf("```", start + 7);
    QString recipe = text.mid(start + 7, end - start - 7);
    ASSERT_TRUE(recipe.contains("<hex of the derived key>"));
    recipe.replace("<hex of the derived key>", QString::fromLatin1(store::rawKeyFor(kKey).toHex()));

    TestHome home;
    for (const bool logged : {false, true}) {
        SCOPED_TRACE(logged ? "history with a log" : "content file");
        const QString path = home.filePath(logged ? "history.db" : "content.db");
        store::OpenOptions o = options(path);
        o.writeAheadLog = logged;
        auto db = openOrFail(o);
        ASSERT_TRUE(db);
        addItems(*db, {{"a", 1}, {"b", 2}});
        db.reset();

        QProcess sqlcipher;
        sqlcipher.start(shell, {path});
        ASSERT_TRUE(sqlcipher.waitForStarted());
        sqlcipher.write((recipe + "SELECT group_concat(objectID) FROM Item;\n").toUtf8());
        sqlcipher.closeWriteChannel();
        ASSERT_TRUE(sqlcipher.waitForFinished());
        EXPECT_EQ(sqlcipher.exitCode(), 0) << sqlcipher.readAllStandardError().toStdString();
        EXPECT_EQ(sqlcipher.readAllStandardOutput().trimmed(), "a,b");
    }
}
