#include "CloudTestSupport.h"
#include "Platform/Cloud/DocumentFile.h"
#include "Platform/Cloud/DocumentStore.h"
#include "Platform/Cloud/QueryEvaluator.h"
#include "Platform/Cloud/QueryIndex.h"
#include "Platform/Cloud/ServiceDatabase.h"
#include "support/TestHome.h"

#include <QDir>
#include <QFileInfo>

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

using namespace cloudtest;
using cloud::Fields;
using cloud::Query;
using cloud::Source;
using cloud::Timestamp;
using cloud::Value;
using Dir = Query::Direction;

namespace {

Timestamp inOneDay() {
    return Timestamp::fromMicroseconds(Timestamp::now().microseconds() + 86400LL * 1000000);
}

// Two clients on one service folder: a signed-in learner and an administrator. The data is written
// through the maker's console, so that each case states exactly what is stored.
class DocumentQueryTest : public ::testing::Test {
protected:
    void SetUp() override {
        learnerID = signInWithFacebook(learner, "fb-learner")->uid();
        ASSERT_TRUE(signInAsAdministrator(admin));
    }

    void seed(const QString& collection, std::vector<std::pair<QString, Fields>> documents) {
        ASSERT_FALSE(learner.console().set(collection, documents));
    }

    TestHome home;
    cloud::CloudServices learner{withAppRules()};
    cloud::CloudServices admin{withAppRules()};
    QString learnerID;
};

TEST_F(DocumentQueryTest, EveryQueryShapeAnswersInOrder) {
    const QString me = learnerID;
    const QString other = "Zz9OtherUserIdentifier000001";
    auto business = [](QString user, qint64 province, qint64 district, qint64 ward, qint64 status,
                       std::optional<double> rank, qint64 updated, qint64 created) {
        Fields f{{"userID", user},         {"provinceID", province},  {"districtID", district},
                 {"wardID", ward},         {"publishStatus", status}, {"updateAt", at(updated)},
                 {"createAt", at(created)}};
        if (rank)
            f["rankScore"] = *rank;
        return f;
    };
    seed("Businesses", {{"b1", business(me, 1, 10, 100, 1, 1.5, 5, 1)},
                        {"b2", business(other, 1, 10, 101, 1, 1.5, 7, 2)},
                        {"b3", business(me, 1, 11, 110, 1, 0.8, 9, 3)},
                        {"b4", business(other, 2, 20, 200, 1, 2.0, 1, 4)},
                        {"b5", business(me, 1, 10, 100, 2, 1.9, 2, 5)},
                        {"b6", business(me, 1, 10, 100, 11, 1.0, 3, 6)},
                        {"b7", business(other, 1, 10, 100, 1, std::nullopt, 4, 7)},
                        {"b8", business(me, 1, 10, 100, 12, 1.2, 8, 8)}});
    seed("Reviews",
         {{"r1",
           {{"businessID", "b1"},
            {"userID", me},
            {"publishStatus", 1},
            {"createAt", at(10)},
            {"updateAt", at(10)}}},
          {"r2",
           {{"businessID", "b1"},
            {"userID", other},
            {"publishStatus", 1},
            {"createAt", at(12)},
            {"updateAt", at(11)}}},
          {"r3",
           {{"businessID", "b1"},
            {"userID", "u3"},
            {"publishStatus", 2},
            {"createAt", at(13)},
            {"updateAt", at(15)}}},
          {"r4",
           {{"businessID", "b2"},
            {"userID", me},
            {"publishStatus", 1},
            {"createAt", at(11)},
            {"updateAt", at(14)}}},
          {"r5", {{"businessID", "b1"}, {"userID", "u4"}, {"publishStatus", 1}, {"updateAt", at(9)}}}});
    seed("QuestionComments", {{"c1", {{"questionID", 7}, {"pinIndex", 0}, {"createAt", at(1)}}},
                              {"c2", {{"questionID", 7}, {"pinIndex", 0}, {"createAt", at(3)}}},
                              {"c3", {{"questionID", 7}, {"pinIndex", 2}, {"createAt", at(0)}}},
                              {"c4", {{"questionID", 8}, {"pinIndex", 0}, {"createAt", at(5)}}},
                              {"c5", {{"questionID", 7}, {"createAt", at(4)}}}});
    seed("Notifications", {{"n1", {{"publishStatus", 1}, {"isiOS", true}, {"publishAt", at(100)}}},
                           {"n2", {{"publishStatus", 1}, {"isiOS", true}, {"publishAt", at(200)}}},
                           {"n3", {{"publishStatus", 1}, {"isiOS", false}, {"publishAt", at(300)}}},
                           {"n4", {{"publishStatus", 2}, {"isiOS", true}, {"publishAt", at(400)}}},
                           {"n5", {{"publishStatus", 1}, {"isiOS", true}, {"publishAt", inOneDay()}}},
                           {"n6", {{"publishStatus", 1}, {"publishAt", at(500)}}},
                           {"n7", {{"publishStatus", 1}, {"isiOS", true}, {"publishAt", "2020-01-01"}}}});
    seed("PromotionAds", {{"p1", {{"isiOS", true}, {"publishStatus", 1}, {"publishAt", at(300)}}},
                          {"p2", {{"isiOS", true}, {"publishStatus", 1}, {"publishAt", at(100)}}},
                          {"p3", {{"isiOS", true}, {"publishStatus", 2}, {"publishAt", at(50)}}},
                          {"p4", {{"isiOS", false}, {"publishStatus", 1}, {"publishAt", at(10)}}},
                          {"p5", {{"isiOS", true}, {"publishStatus", 11}, {"publishAt", at(20)}}},
                          {"p6", {{"isiOS", true}, {"publishStatus", 12}, {"publishAt", at(30)}}}});
    seed("UserFeedbacks",
         {{"f1", {{"content", "a"}, {"createAt", at(1)}}}, {"f2", {{"content", "b"}, {"createAt", at(2)}}}});

    const Value now = Timestamp::now();
    const Query businesses = Query("Businesses");
    const Query published = businesses.whereEqualTo("publishStatus", 1);
    struct Case {
        const char* read;
        Query query;
        bool asAdmin;
        Source source;
        QStringList expected;
    };
    const std::vector<Case> cases = {
        {"businesses of a province",
         businesses.whereEqualTo("provinceID", 1)
             .whereEqualTo("publishStatus", 1)
             .orderBy("rankScore", Dir::Descending)
             .orderBy("updateAt", Dir::Descending)
             .limit(8),
         false,
         Source::Server,
         {"b2", "b1", "b3"}},
        {"businesses of a ward",
         businesses.whereEqualTo("provinceID", 1)
             .whereEqualTo("districtID", 10)
             .whereEqualTo("wardID", 100)
             .whereEqualTo("publishStatus", 1)
             .orderBy("rankScore", Dir::Descending)
             .orderBy("updateAt", Dir::Descending)
             .limit(8),
         false,
         Source::Server,
         {"b1"}},
        {"businesses of the country",
         published.orderBy("rankScore", Dir::Descending).orderBy("updateAt", Dir::Descending).limit(8),
         false,
         Source::Server,
         {"b4", "b2", "b1", "b3"}},
        {"my business",
         businesses.whereEqualTo("userID", me)
             .whereNotEqualTo("publishStatus", 2)
             .orderBy("publishStatus")
             .orderBy("createAt", Dir::Descending)
             .limit(1),
         false,
         Source::Server,
         {"b3"}},
        {"my businesses, whole order",
         businesses.whereEqualTo("userID", me)
             .whereNotEqualTo("publishStatus", 2)
             .orderBy("publishStatus")
             .orderBy("createAt", Dir::Descending),
         false,
         Source::Server,
         {"b3", "b1", "b6", "b8"}},
        {"reviews of a business",
         Query("Reviews")
             .whereEqualTo("businessID", "b1")
             .whereEqualTo("publishStatus", 1)
             .orderBy("createAt", Dir::Descending)
             .limit(8),
         false,
         Source::Server,
         {"r2", "r1"}},
        {"my review",
         Query("Reviews")
             .whereEqualTo("userID", me)
             .whereEqualTo("businessID", "b1")
             .orderBy("createAt", Dir::Descending)
             .limit(1),
         false,
         Source::Server,
         {"r1"}},
        {"comments of a question",
         Query("QuestionComments")
             .whereEqualTo("questionID", 7)
             .orderBy("pinIndex", Dir::Descending)
             .orderBy("createAt", Dir::Descending)
             .limit(8),
         false,
         Source::Default,
         {"c3", "c2", "c1"}},
        {"published notifications",
         Query("Notifications")
             .whereEqualTo("publishStatus", 1)
             .whereEqualTo("isiOS", true)
             .whereLessThanOrEqualTo("publishAt", now)
             .orderBy("publishAt", Dir::Descending)
             .limit(30),
         false,
         Source::Default,
         {"n2", "n1"}},
        {"published promotions, ordered by the range field",
         Query("PromotionAds")
             .whereEqualTo("isiOS", true)
             .whereEqualTo("publishStatus", 1)
             .whereLessThanOrEqualTo("publishAt", now)
             .limit(100),
         false,
         Source::Default,
         {"p2", "p1"}},
        {"all comments",
         Query("QuestionComments").orderBy("createAt", Dir::Descending).limit(30),
         true,
         Source::Default,
         {"c4", "c5", "c2", "c1", "c3"}},
        {"all businesses",
         businesses.orderBy("createAt", Dir::Descending).limit(12),
         true,
         Source::Server,
         {"b8", "b7", "b6", "b5", "b4", "b3", "b2", "b1"}},
        {"all promotions",
         Query("PromotionAds").orderBy("publishStatus").limit(20),
         true,
         Source::Default,
         {"p1", "p2", "p4", "p3", "p5", "p6"}},
        {"all reviews",
         Query("Reviews").orderBy("updateAt", Dir::Descending).limit(12),
         true,
         Source::Server,
         {"r3", "r4", "r2", "r1", "r5"}},
        {"feedback",
         Query("UserFeedbacks").orderBy("createAt", Dir::Descending).limit(30),
         true,
         Source::Server,
         {"f2", "f1"}},
    };
    for (const auto& c : cases) {
        const auto answer = query(c.asAdmin ? admin.documents() : learner.documents(), c.query, c.source);
        EXPECT_TRUE(answer.ok()) << c.read;
        EXPECT_EQ(answer.ids(), c.expected) << c.read;
    }
}

// Pages of a query whose keys tie across page boundaries: each page starts after the last document of
// the one before, and together the pages are the unlimited answer, each document once.
TEST_F(DocumentQueryTest, CursorPagesNeitherSkipNorRepeatOverTies) {
    std::vector<std::pair<QString, Fields>> listings, promotions;
    for (int i = 0; i < 30; ++i) {
        listings.push_back(
            {QString("t%1").arg(i, 2, 10, QChar('0')),
             {{"publishStatus", 1}, {"rankScore", i % 3 ? 1.0 : 2.0}, {"updateAt", at(i % 2)}}});
        promotions.push_back(
            {QString("p%1").arg(i, 2, 10, QChar('0')), {{"publishStatus", i % 4 ? 1 : 2}, {"isiOS", true}}});
    }
    seed("Businesses", listings);
    seed("PromotionAds", promotions);

    struct Case {
        Query query;
        int pageSize;
        cloud::CloudServices& client;
    };
    const std::vector<Case> cases = {
        {Query("Businesses")
             .whereEqualTo("publishStatus", 1)
             .orderBy("rankScore", Dir::Descending)
             .orderBy("updateAt", Dir::Descending),
         8, learner},
        {Query("PromotionAds").orderBy("publishStatus"), 7, admin},
    };
    for (const auto& c : cases) {
        const QStringList whole = query(c.client.documents(), c.query).ids();
        ASSERT_EQ(whole.size(), 30);
        QStringList paged;
        std::optional<cloud::DocumentSnapshot> last;
        for (int page = 0; page < 10; ++page) {
            const Query q = last ? c.query.limit(c.pageSize).startAfter(*last) : c.query.limit(c.pageSize);
            const auto answer = query(c.client.documents(), q, Source::Server);
            ASSERT_TRUE(answer.ok());
            paged += answer.ids();
            if (answer.documents.size() < size_t(c.pageSize))
                break;
            last = answer.documents.back();
        }
        EXPECT_EQ(paged, whole) << c.query.collection().toStdString();
    }
    // A cursor keeps the values it was read with: moving its document to the end afterwards does not
    // move the next page.
    const Query listingsQuery = cases[0].query;
    const QStringList before = query(learner.documents(), listingsQuery).ids();
    const auto first = query(learner.documents(), listingsQuery.limit(8));
    ASSERT_EQ(first.documents.size(), 8u);
    ASSERT_FALSE(learner.console().update("Businesses", first.documents.back().id(), {{"rankScore", 0.5}}));
    const auto second = query(learner.documents(), listingsQuery.limit(8).startAfter(first.documents.back()));
    EXPECT_EQ(second.ids(), before.mid(8, 8));
}

TEST_F(DocumentQueryTest, TypedValuesReadBackAsTheyWereWritten) {
    QString id;
    ASSERT_TRUE(add(admin.documents(), "Offers",
                    {{"whole", 1},
                     {"big", qint64(9007199254740993)},
                     {"real", 1.0},
                     {"flag", false},
                     {"text", "Ưu đãi"},
                     {"none", Value()},
                     {"when", at(1234)},
                     {"map", Fields{{"count", 2}, {"inner", Fields{{"score", 4.5}}}}}},
                    &id)
                    .ok());
    cloud::CloudServices restarted{withAppRules()}; // read from the file, not from the writer's memory
    const auto answer = get(restarted.documents(), "Offers", id, Source::Server);
    ASSERT_TRUE(answer.ok() && answer.document && answer.document->exists());
    const auto& d = *answer.document;
    EXPECT_EQ(d.value("whole")->integer(), 1);
    EXPECT_FALSE(d.value("whole")->doubleValue());
    EXPECT_EQ(d.value("big")->integer(), qint64(9007199254740993));
    EXPECT_EQ(d.value("real")->doubleValue(), 1.0);
    EXPECT_FALSE(d.value("real")->integer());
    EXPECT_EQ(d.value("flag")->boolean(), false);
    EXPECT_EQ(d.value("text")->text(), "Ưu đãi");
    EXPECT_TRUE(d.value("none")->isNull());
    EXPECT_EQ(d.value("when")->timestamp(), at(1234));
    EXPECT_FALSE(d.value("when")->integer());
    const Fields* map = d.value("map")->map();
    ASSERT_TRUE(map);
    EXPECT_EQ(map->at("count").integer(), 2);
    EXPECT_EQ(map->at("inner").map()->at("score").doubleValue(), 4.5);
    EXPECT_EQ(d.value("missing"), nullptr);

    // Filters compare numbers by value, as the hosted database does.
    cloud::ServiceConfiguration byWhole;
    byWhole.indexes = {{"Offers", {{"whole", Dir::Ascending}}}};
    cloud::CloudServices maker{withAppRules(byWhole)};
    std::vector<cloud::DocumentSnapshot> found;
    ASSERT_FALSE(maker.console().query(Query("Offers").whereEqualTo("whole", 1.0), found));
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found.front().id(), id);
    ASSERT_FALSE(maker.console().query(Query("Offers").whereEqualTo("whole", "1"), found));
    EXPECT_TRUE(found.empty());
}

TEST_F(DocumentQueryTest, ServerTimestampsTakeTheServiceClockWhenWritten) {
    const Timestamp before = Timestamp::now();
    QString id;
    ASSERT_TRUE(add(admin.documents(), "Notifications",
                    {{"publishStatus", 1},
                     {"publishAt", Value::serverTimestamp()},
                     {"meta", Fields{{"at", Value::serverTimestamp()}}}},
                    &id)
                    .ok());
    const Timestamp after = Timestamp::now();
    const auto answer = get(learner.documents(), "Notifications", id);
    ASSERT_TRUE(answer.ok());
    const auto written = answer.document->value("publishAt")->timestamp();
    ASSERT_TRUE(written);
    EXPECT_GE(*written, before);
    EXPECT_LE(*written, after);
    EXPECT_EQ(answer.document->value("meta")->map()->at("at").timestamp(), written);

    // An update resolves its markers at its own time.
    ASSERT_TRUE(
        update(admin.documents(), "Notifications", id, {{"editedAt", Value::serverTimestamp()}}).ok());
    const auto edited =
        get(learner.documents(), "Notifications", id).document->value("editedAt")->timestamp();
    ASSERT_TRUE(edited);
    EXPECT_GE(*edited, *written);
}

TEST_F(DocumentQueryTest, QueriesTheDatabaseWouldRefuseAnswerAnError) {
    seed("Reviews", {{"r1", {{"publishStatus", 1}, {"createAt", at(1)}}}});
    const auto cursorWithoutField = query(admin.documents(), Query("Reviews")).documents.front();
    const Query reviews = Query("Reviews");
    const std::vector<std::pair<const char*, Query>> cases = {
        {"inequalities on two fields",
         reviews.whereNotEqualTo("publishStatus", 2).whereLessThan("createAt", Timestamp::now())},
        {"first ordering not on the inequality field",
         reviews.whereNotEqualTo("publishStatus", 2).orderBy("createAt")},
        {"limit below one", reviews.orderBy("createAt").limit(0)},
        {"cursor lacking the ordered field", reviews.orderBy("rating").startAfter(cursorWithoutField)},
    };
    for (const auto& [label, q] : cases) {
        const auto answer = query(admin.documents(), q);
        EXPECT_TRUE(answer.arrived) << label;
        EXPECT_EQ(answer.code(), Code::InvalidArgument) << label;
        EXPECT_TRUE(answer.documents.empty()) << label;
    }
}

// However many filters a client sends, it is told the truth: a query of more filters and orderings than the
// service takes is refused for that, from the file and from the cache alike (a thousand repeats of one
// filter were refused as the client being offline); one within the bound answers as its filters say.
TEST_F(DocumentQueryTest, AQueryOfTooManyFiltersIsRefusedForWhatItIs) {
    std::vector<std::pair<QString, Fields>> comments;
    for (int i = 0; i < 10; ++i)
        comments.push_back(
            {QString("c%1").arg(i), {{"questionID", 7 + i % 2}, {"pinIndex", 0}, {"createAt", at(i)}}});
    seed("QuestionComments", comments);
    cloud::CloudServices guest{withAppRules()};
    const Query page = Query("QuestionComments")
                           .whereEqualTo("questionID", 7)
                           .orderBy("pinIndex", Dir::Descending)
                           .orderBy("createAt", Dir::Descending);
    const Query everyComment = Query("QuestionComments").orderBy("createAt", Dir::Descending);
    const auto cursor = query(guest.documents(), page.limit(1)).documents;
    ASSERT_EQ(cursor.size(), 1u);
    // The query with `count` more filters, the n-th made by `filter`.
    const auto more = [](Query q, int count, const std::function<Query(const Query&, int)>& filter) {
        for (int n = 0; n < count; ++n)
            q = filter(q, n);
        return q;
    };
    const auto sameQuestion = [](const Query& q, int) { return q.whereEqualTo("questionID", 7); };
    const auto eachQuestion = [](const Query& q, int n) { return q.whereEqualTo("questionID", 7 + n); };
    const auto before = [](const Query& q, int n) { return q.whereLessThan("createAt", at(6 + n)); };
    const int room = cloud::QueryEvaluator::kMaxClauses;
    struct Case {
        const char* what;
        cloud::CloudServices& caller;
        Query query;
        bool offline;
        std::optional<QStringList> ids; // none: refused for its filters
    };
    const Case cases[] = {
        {"a thousand repeats of the page's filter", guest, more(page, 1000, sameQuestion), false, {}},
        {"the same from the cache, offline", guest, more(page, 1000, sameQuestion), true, {}},
        {"a thousand questions at once", guest, more(page, 1000, eachQuestion), false, {}},
        {"one filter past the bound", guest, more(page, room - 2, sameQuestion), false, {}},
        {"the bound, after a cursor", guest,
         more(page, room - 3, sameQuestion).startAfter(cursor[0]).limit(3), false,
         QStringList{"c6", "c4", "c2"}},
        {"an administrator's thousand ranges", admin, more(everyComment, 1000, before), false, {}},
        {"an administrator's ranges to the bound", admin, more(everyComment, room - 1, before), false,
         QStringList{"c5", "c4", "c3", "c2", "c1", "c0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.caller.documents().switches().setOffline(c.offline);
        const auto answer = query(c.caller.documents(), c.query);
        c.caller.documents().switches().setOffline(false);
        ASSERT_TRUE(answer.arrived);
        if (c.ids) {
            EXPECT_FALSE(answer.error) << answer.error->localizedDescription().toStdString();
            EXPECT_EQ(answer.ids(), *c.ids);
        } else {
            EXPECT_EQ(answer.code(), Code::InvalidArgument);
            EXPECT_TRUE(answer.error && answer.error->localizedDescription().contains(
                                            QString("at most %1 filters").arg(room)));
            EXPECT_TRUE(answer.documents.empty());
        }
    }
}

QStringList ids(const std::vector<cloud::DocumentSnapshot>& documents) {
    QStringList list;
    for (const auto& d : documents)
        list << d.id();
    return list;
}

// The store answers every query shape, cursor and limit exactly as the evaluation over the documents in
// memory does, over values of every type: whole numbers beyond a double's precision, 1 beside 1.0, NaN, -0,
// texts beyond the basic plane, maps, null and missing fields, and identifiers that tie in other orders.
TEST_F(DocumentQueryTest, TheStoreAnswersAsTheDocumentsInMemoryDo) {
    const qint64 big = 9007199254740993; // 2^53 + 1: no double holds it
    const std::vector<Value> values = {Value(),
                                       false,
                                       true,
                                       0,
                                       -1,
                                       1,
                                       1.0,
                                       1.5,
                                       -0.0,
                                       0.0,
                                       std::nan(""),
                                       std::numeric_limits<double>::infinity(),
                                       -std::numeric_limits<double>::infinity(),
                                       big,
                                       double(big),
                                       std::numeric_limits<qint64>::max(),
                                       std::numeric_limits<qint64>::min(),
                                       9223372036854775808.0,
                                       at(0),
                                       at(-5),
                                       at(100),
                                       "",
                                       "a",
                                       QString("a") + QChar(0),
                                       "ab",
                                       "b",
                                       QString::fromUtf8("\U0001F600"),
                                       QString(QChar(0xE000)),
                                       "Ư",
                                       Fields{},
                                       Fields{{"a", 1}},
                                       Fields{{"a", 1.0}, {"b", "x"}},
                                       Fields{{"a", Fields{{"c", 2}}}},
                                       Fields{{"b", 0}}};
    const Query mixed("Mixed");
    const QStringList prefixes = {"d", "D", QString(QChar(0xE000)), QString::fromUtf8("\U0001F600")};
    std::vector<std::pair<QString, Fields>> documents;
    cloud::CollectionCache memory;
    memory.reset();
    for (int i = 0; i < 3 * int(values.size()); ++i) {
        Fields f{{"v", values[size_t(i) % values.size()]}, {"g", i % 3}};
        if (i % 5)
            f["w"] = values[size_t(i * 7 + 3) % values.size()];
        const QString id = prefixes[i % 4] + QString::number(i);
        documents.push_back({id, f});
        memory.put(id, std::make_shared<const Fields>(f));
    }
    seed("Mixed", documents);
    const std::vector<Query> shapes = {
        mixed,
        mixed.orderBy("v"),
        mixed.orderBy("v", Dir::Descending),
        mixed.whereEqualTo("g", 0),
        mixed.whereEqualTo("g", 1).orderBy("v", Dir::Descending),
        mixed.whereEqualTo("v", 1),
        mixed.whereEqualTo("v", big),
        mixed.whereEqualTo("v", Value()),
        mixed.whereEqualTo("v", std::nan("")),
        mixed.whereEqualTo("v", Fields{{"a", 1.0}}),
        mixed.whereEqualTo("v", true).whereEqualTo("g", 2),
        mixed.whereNotEqualTo("v", 1),
        mixed.whereNotEqualTo("w", Value()).orderBy("w", Dir::Descending).orderBy("g"),
        mixed.whereLessThan("v", 2),
        mixed.whereLessThan("v", at(50)),
        mixed.whereLessThanOrEqualTo("v", "ab").orderBy("v", Dir::Descending),
        mixed.whereLessThanOrEqualTo("v", Fields{{"a", 1}}),
        mixed.whereLessThanOrEqualTo("v", Value::serverTimestamp()),
        mixed.whereEqualTo("g", 2).whereLessThan("w", 1.5).orderBy("w").orderBy("v", Dir::Descending),
        mixed.orderBy("g").orderBy("w", Dir::Descending),
        mixed.orderBy("w", Dir::Descending).orderBy("v"),
    };
    // The maker's tool declares the index each shape needs.
    cloud::ServiceConfiguration declared;
    for (const Query& shape : shapes)
        declared.indexes.push_back(cloud::QueryIndex::neededBy(shape));
    cloud::CloudServices maker{withAppRules(declared)};
    cloud::DocumentFile& console = maker.console();
    auto inMemory = [&](const Query& q) {
        std::vector<cloud::DocumentSnapshot> found;
        EXPECT_FALSE(cloud::QueryEvaluator::run(q, memory, found));
        return found;
    };
    for (size_t shape = 0; shape < shapes.size(); ++shape) {
        const Query& q = shapes[shape];
        const auto whole = inMemory(q);
        std::vector<cloud::DocumentSnapshot> stored;
        ASSERT_FALSE(console.query(q, stored)) << shape;
        EXPECT_EQ(ids(stored), ids(whole)) << "shape " << shape;
        // Pages of four after a cursor at every place of the order.
        for (size_t after = 0; after < whole.size(); after += 3) {
            const Query page = q.startAfter(whole[after]).limit(4);
            ASSERT_FALSE(console.query(page, stored)) << shape;
            EXPECT_EQ(ids(stored), ids(inMemory(page))) << "shape " << shape << " after " << after;
        }
    }
}

// A page decodes the documents it answers and no other, however many its collection holds.
TEST_F(DocumentQueryTest, APageReadsOnlyTheDocumentsItAnswers) {
    const Query page = Query("QuestionComments")
                           .whereEqualTo("questionID", 7)
                           .orderBy("pinIndex", Dir::Descending)
                           .orderBy("createAt", Dir::Descending)
                           .limit(2);
    cloud::DocumentFile& file = learner.console();
    std::vector<cloud::DocumentSnapshot> found;
    std::vector<std::pair<QString, Fields>> comments;
    for (int i = 0; i < 500; ++i)
        comments.push_back({QString("other%1").arg(i),
                            {{"questionID", 100 + i % 50}, {"pinIndex", 0}, {"createAt", at(i)}}});
    for (int i = 0; i < 3; ++i)
        comments.push_back(
            {QString("mine%1").arg(i), {{"questionID", 7}, {"pinIndex", 0}, {"createAt", at(i)}}});
    seed("QuestionComments", comments);

    const qint64 before = file.documentsDecoded();
    ASSERT_FALSE(file.query(page, found));
    EXPECT_EQ(ids(found), (QStringList{"mine2", "mine1"}));
    EXPECT_EQ(file.documentsDecoded() - before, 2);
    // The same through the service, as the app reads a page.
    EXPECT_EQ(query(learner.documents(), page.startAfter(found.back())).ids(), QStringList{"mine0"});
    EXPECT_EQ(file.documentsDecoded() - before, 3);
}

// A stored document that no longer decodes is left out of a page without shortening it, so that the reader
// does not take the page for the last: the page of 8 is full, the next one holds the rest, and the log names
// the document.
TEST_F(DocumentQueryTest, APageReadsOnPastADocumentThatNoLongerDecodes) {
    std::vector<std::pair<QString, Fields>> comments;
    for (int i = 0; i < 10; ++i)
        comments.push_back(
            {QString("c%1").arg(i), {{"questionID", 7}, {"pinIndex", 0}, {"createAt", at(i)}}});
    seed("QuestionComments", comments);
    {
        cloud::ServiceDatabase db(QDir(learner.folder()).filePath("cloud.sqlite"));
        auto damage = db.statement(
            "UPDATE documents SET body = x'ff00' WHERE collection = 'QuestionComments' AND id = 'c6'");
        ASSERT_TRUE(damage && damage->run());
    }
    const Query page = Query("QuestionComments")
                           .whereEqualTo("questionID", 7)
                           .orderBy("pinIndex", Dir::Descending)
                           .orderBy("createAt", Dir::Descending)
                           .limit(8);
    const auto first = query(learner.documents(), page, Source::Server);
    ASSERT_TRUE(first.ok());
    EXPECT_EQ(first.ids(), (QStringList{"c9", "c8", "c7", "c5", "c4", "c3", "c2", "c1"}));
    ASSERT_FALSE(first.documents.empty());
    const auto next = query(learner.documents(), page.startAfter(first.documents.back()), Source::Server);
    EXPECT_EQ(next.ids(), QStringList{"c0"});
    EXPECT_TRUE(home.logLines().join('\n').contains("QuestionComments/c6"));
}

// The service answers only what its declared indexes serve. Any other query, a guest's or an
// administrator's, is refused as needing an index before the file is touched: answered while another
// process holds the write lock, it keys no field and leaves the file as it was.
TEST_F(DocumentQueryTest, AQueryNoDeclaredIndexServesIsRefusedAndLeavesTheFileAsItWas) {
    std::vector<std::pair<QString, Fields>> comments;
    for (int i = 0; i < 20; ++i)
        comments.push_back(
            {QString("c%1").arg(i),
             {{"questionID", 7}, {"pinIndex", 0}, {"createAt", at(i)}, {"content", "Câu này khó"}}});
    seed("QuestionComments", comments);
    seed("UserFeedbacks", {{"f1", {{"content", "a"}, {"createAt", at(1)}}}});
    cloud::CloudServices guest{withAppRules()};
    const Query ofQuestion = Query("QuestionComments").whereEqualTo("questionID", 7);
    const Query commentPage =
        ofQuestion.orderBy("pinIndex", Dir::Descending).orderBy("createAt", Dir::Descending);
    Query manyFields = ofQuestion;
    for (int i = 0; i < 500; ++i)
        manyFields = manyFields.orderBy(QString("field%1").arg(i));
    Query manyFilters = ofQuestion;
    for (int i = 0; i < 2000; ++i)
        manyFilters = manyFilters.whereEqualTo(QString("field%1").arg(i), i);
    struct Case {
        const char* read;
        cloud::CloudServices& client;
        Query query;
    };
    const std::vector<Case> cases = {
        {"a guest's comments ordered by a field no index names", guest,
         ofQuestion.orderBy("content").limit(8)},
        {"filtered on a field no index names", guest, ofQuestion.whereEqualTo("content", "Câu này khó")},
        {"a declared ordering in the other direction", guest,
         ofQuestion.orderBy("pinIndex").orderBy("createAt", Dir::Descending)},
        {"declared orderings in another order", guest,
         ofQuestion.orderBy("createAt", Dir::Descending).orderBy("pinIndex", Dir::Descending)},
        {"an ordering after the declared ones", guest, commentPage.orderBy("content")},
        {"a range on a declared field", guest, ofQuestion.whereLessThan("createAt", at(5))},
        {"five hundred new fields", guest, manyFields},
        {"two thousand filters", guest, manyFilters},
        {"an administrator's, on a field no index names", admin, Query("UserFeedbacks").orderBy("content")},
        {"an administrator's, fields of two indexes together", admin,
         Query("Businesses").whereEqualTo("wardID", 1).orderBy("createAt", Dir::Descending)},
    };

    const QString path = QDir(learner.folder()).filePath("cloud.sqlite");
    auto fileSizes = [&] { return std::pair(QFileInfo(path).size(), QFileInfo(path + "-wal").size()); };
    cloud::ServiceDatabase otherProcess(path);
    auto keys = [&] {
        QStringList state;
        auto fields = otherProcess.statement("SELECT collection, field FROM keyed_fields ORDER BY 1, 2");
        while (fields && fields->step())
            state << fields->text(0) + "." + fields->text(1);
        auto count = otherProcess.statement("SELECT COUNT(*) FROM document_keys");
        if (count && count->step())
            state << QString::number(count->integer(0));
        return state;
    };
    const QStringList keysBefore = keys();
    ASSERT_TRUE(keysBefore.contains("QuestionComments.pinIndex"));
    const auto sizesBefore = fileSizes();
    {
        cloud::ServiceDatabase::Transaction writing(otherProcess, true);
        ASSERT_TRUE(writing.isActive());
        for (const auto& c : cases) {
            const auto answer = query(c.client.documents(), c.query, Source::Server);
            EXPECT_EQ(answer.code(), Code::FailedPrecondition) << c.read;
            EXPECT_TRUE(answer.error && answer.error->localizedDescription().contains("requires an index"))
                << c.read;
        }
        // The app's own page reads meanwhile, also when it names a filter twice: an index serves the fields
        // a query names, however many filters name them.
        EXPECT_EQ(query(guest.documents(), commentPage.limit(8), Source::Server).documents.size(), 8u);
        EXPECT_EQ(query(guest.documents(), commentPage.whereEqualTo("questionID", 7).limit(8), Source::Server)
                      .documents.size(),
                  8u);
    }
    EXPECT_EQ(keys(), keysBefore);
    EXPECT_EQ(fileSizes(), sizesBefore);
}

} // namespace
