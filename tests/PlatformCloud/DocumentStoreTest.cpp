#include "Platform/Cloud/DocumentStore.h"
#include "CloudTestSupport.h"
#include "Platform/Cloud/AccountService.h"
#include "Platform/Cloud/DocumentFile.h"
#include "Platform/Cloud/FileStore.h"
#include "Platform/Cloud/IdentityProvider.h"
#include "Platform/Cloud/ServiceDatabase.h"
#include "Platform/Cloud/ServiceLimits.h"
#include "Platform/Cloud/ValueCodec.h"
#include "Platform/Foundation/AppNames.h"
#include "Platform/Foundation/Folders.h"
#include "Platform/ObjectStore/Database.h"
#include "Platform/Foundation/ManualClock.h"
#include "support/FullDisk.h"
#include "support/TestHome.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace cloudtest;
using cloud::Fields;
using cloud::Query;
using cloud::Source;
using cloud::Value;

namespace {

// The app's configuration, with indexes for the numbered notifications the tests of sharing write.
cloud::ServiceConfiguration withNumberedNotifications() {
    cloud::ServiceConfiguration configuration;
    configuration.indexes = {
        {"Notifications", {{"n", Query::Direction::Ascending}}},
        {"Notifications", {{"from", Query::Direction::Ascending}, {"n", Query::Direction::Ascending}}}};
    return withAppRules(configuration);
}

TEST(DocumentStoreTest, AddGetUpdateAndDeleteOneDocument) {
    TestHome home;
    cloud::CloudServices services{withAppRules()};
    ASSERT_TRUE(signInAsAdministrator(services));
    auto& documents = services.documents();

    QString id, otherID;
    ASSERT_TRUE(add(documents, "Notifications", {{"title", "Tiêu đề"}, {"message", "Nội dung"}}, &id).ok());
    ASSERT_TRUE(add(documents, "Notifications", {{"title", "Khác"}}, &otherID).ok());
    EXPECT_TRUE(QRegularExpression("^[A-Za-z0-9]{20}$").match(id).hasMatch()) << id.toStdString();
    EXPECT_NE(id, otherID);

    ASSERT_TRUE(update(documents, "Notifications", id, {{"title", "Mới"}}).ok());
    const auto read = get(documents, "Notifications", id, Source::Server);
    ASSERT_TRUE(read.ok() && read.document->exists());
    EXPECT_EQ(read.document->id(), id);
    EXPECT_EQ(read.document->value("title")->text(), "Mới");
    EXPECT_EQ(read.document->value("message")->text(), "Nội dung"); // untouched by the update

    EXPECT_EQ(update(documents, "Notifications", "missing", {{"title", "x"}}).code(), Code::NotFound);
    ASSERT_TRUE(remove(documents, "Notifications", id).ok());
    const auto gone = get(documents, "Notifications", id);
    ASSERT_TRUE(gone.ok());
    EXPECT_FALSE(gone.document->exists());
    EXPECT_TRUE(remove(documents, "Notifications", id).ok()); // deleting a missing document succeeds
    EXPECT_EQ(query(documents, Query("Notifications")).ids(), QStringList{otherID});
}

// A service deployed without rules of its own refuses every client call, the administrators' too; the
// maker's console still reaches the data.
TEST(DocumentStoreTest, AServiceWithoutRulesIsLocked) {
    TestHome home;
    cloud::CloudServices services;
    ASSERT_TRUE(signInAsAdministrator(services));
    ASSERT_FALSE(services.console().set("Notifications", "n1", {{"title", "Tin"}}));
    auto& documents = services.documents();
    EXPECT_EQ(get(documents, "Notifications", "n1").code(), Code::PermissionDenied);
    EXPECT_EQ(query(documents, Query("Notifications")).code(), Code::PermissionDenied);
    EXPECT_EQ(add(documents, "Notifications", {{"title", "Mới"}}).code(), Code::PermissionDenied);
    EXPECT_EQ(update(documents, "Notifications", "n1", {{"title", "Mới"}}).code(), Code::PermissionDenied);
    EXPECT_EQ(remove(documents, "Notifications", "n1").code(), Code::PermissionDenied);
    cloud::DocumentSnapshot stored;
    ASSERT_FALSE(services.console().get("Notifications", "n1", stored));
    EXPECT_EQ(stored.value("title")->text(), "Tin");
}

// A data file another program laid out under the service's name is left alone, and the answers say so
// rather than that the client is offline.
TEST(DocumentStoreTest, ADataFileOfAnotherLayoutIsNamedAsTheCause) {
    TestHome home;
    const QString path = home.filePath("Library/CloudService/cloud.sqlite");
    {
        cloud::ServiceDatabase other(path);
        ASSERT_TRUE(other.statement("DROP TABLE documents")->run());
        ASSERT_TRUE(other.statement("CREATE TABLE documents(collection TEXT, id TEXT, data BLOB)")->run());
    }
    cloud::CloudServices services{withAppRules()};
    EXPECT_FALSE(services.isAvailable());
    const std::vector<WriteAnswer> answers = {
        get(services.documents(), "Offers", "o1"),
        query(services.documents(), Query("QuestionComments").whereEqualTo("questionID", 1))};
    for (const WriteAnswer& answer : answers) {
        EXPECT_EQ(answer.code(), Code::Unavailable);
        const QString description = answer.error->localizedDescription();
        EXPECT_TRUE(description.contains("another shape")) << description.toStdString();
        EXPECT_FALSE(description.contains("offline")) << description.toStdString();
    }
    ASSERT_FALSE(home.logLines().isEmpty());
    EXPECT_TRUE(home.logLines().first().contains(path)) << home.logLines().first().toStdString();
    EXPECT_TRUE(home.logLines().first().contains("no such column: body"))
        << home.logLines().first().toStdString();
}

// A write the disk has no room for says so, whichever way it comes (the maker's console, a client), and
// leaves what was stored before as it was.
TEST(DocumentStoreTest, AWriteOnAFullDiskSaysTheDiskIsFull) {
    TestHome home;
    const QString path = home.filePath("Library/CloudService/cloud.sqlite");
    {
        cloud::CloudServices services{withAppRules()};
        ASSERT_TRUE(signInAsAdministrator(services));
        ASSERT_FALSE(services.console().set("Notifications", "n1", {{"title", "Tin"}}));
    }
    // The log is where a write goes first.
    ASSERT_FALSE(QFile::exists(path + "-wal"));
    if (!fullDiskFor(path + "-wal"))
        GTEST_SKIP() << "no writable /dev/full";
    cloud::CloudServices services{withAppRules()};
    const auto console = services.console().set("Notifications", "n2", {{"title", "Mới"}});
    const WriteAnswer client = add(services.documents(), "Notifications", {{"title", "Mới"}});
    ASSERT_TRUE(console && client.error);
    for (const cloud::CloudError& error : {*console, *client.error}) {
        EXPECT_EQ(error.code(), Code::StorageFull);
        EXPECT_TRUE(error.localizedDescription().contains("the disk is full"))
            << error.localizedDescription().toStdString();
    }
    cloud::DocumentSnapshot stored;
    ASSERT_FALSE(services.console().get("Notifications", "n1", stored));
    EXPECT_EQ(stored.value("title")->text(), "Tin");
}

// A data file that cannot even be laid out for want of room says the disk is full, not that the client is
// offline.
TEST(DocumentStoreTest, AServiceThatCannotStartOnAFullDiskSaysTheDiskIsFull) {
    TestHome home;
    const QString path = home.filePath("Library/CloudService/cloud.sqlite");
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
    if (!fullDiskFor(path))
        GTEST_SKIP() << "no writable /dev/full";
    cloud::CloudServices services{withAppRules()};
    EXPECT_FALSE(services.isAvailable());
    const WriteAnswer answer = get(services.documents(), "Offers", "o1");
    ASSERT_TRUE(answer.error);
    EXPECT_EQ(answer.code(), Code::StorageFull) << answer.error->localizedDescription().toStdString();
}

// Screens set their flags after starting a call and rely on the answer coming later, also for answers
// that need no look-up at all (refusals, missing users).
TEST(DocumentStoreTest, AnswersNeverArriveBeforeTheCallReturns) {
    TestHome home;
    cloud::CloudServices services{withAppRules()};
    const auto user = signInWithFacebook(services, "fb-1");
    ASSERT_TRUE(user);
    const QString token = services.identityProvider().issueFacebookToken({"fb-2", "Hai", ""});
    auto& documents = services.documents();
    using Arrived = std::function<void()>;
    const std::vector<std::pair<const char*, std::function<void(Arrived)>>> calls = {
        {"add",
         [&](Arrived a) {
             documents.addDocument("UserFeedbacks", {{"content", "x"}}, [a](auto) { a(); });
         }},
        {"refused add", [&](Arrived a) { documents.addDocument("Offers", {}, [a](auto) { a(); }); }},
        {"get",
         [&](Arrived a) {
             documents.getDocument("Offers", "o1", Source::Default, [a](auto, auto) { a(); });
         }},
        {"bad identifier",
         [&](Arrived a) { documents.getDocument("Offers", "", Source::Default, [a](auto, auto) { a(); }); }},
        {"update", [&](Arrived a) { documents.updateData("Offers", "o1", {}, [a](auto) { a(); }); }},
        {"delete", [&](Arrived a) { documents.deleteDocument("Offers", "o1", [a](auto) { a(); }); }},
        {"query",
         [&](Arrived a) {
             documents.getDocuments(Query("QuestionComments").whereEqualTo("questionID", 1), Source::Server,
                                    [a](auto, auto) { a(); });
         }},
        {"sign in",
         [&](Arrived a) {
             services.accounts().signIn(cloud::Credential::facebook(token), [a](auto, auto) { a(); });
         }},
        {"display name",
         [&](Arrived a) { services.accounts().updateDisplayName(QString("Tên"), [a](auto) { a(); }); }},
        {"upload",
         [&](Arrived a) {
             services.files().putData(jpegPicture(), "UserFeedbacks/6F1C2B8E-0D3A-4C5B-9E7F-1A2B3C4D5E6F.jpg",
                                      [a](auto, auto) { a(); });
         }},
        {"download address",
         [&](Arrived a) {
             services.files().downloadURL("UserFeedbacks/6F1C2B8E-0D3A-4C5B-9E7F-1A2B3C4D5E6F.jpg",
                                          [a](auto, auto) { a(); });
         }},
        {"file removal",
         [&](Arrived a) {
             services.files().deleteFile("UserFeedbacks/6F1C2B8E-0D3A-4C5B-9E7F-1A2B3C4D5E6F.jpg",
                                         [a](auto) { a(); });
         }},
    };
    for (const auto& [label, call] : calls) {
        bool arrived = false;
        call([&] { arrived = true; });
        EXPECT_FALSE(arrived) << label;
        EXPECT_TRUE(runUntil([&] { return arrived; })) << label;
    }
}

TEST(DocumentStoreTest, DataAndSessionSurviveARestart) {
    TestHome home;
    QString uid, commentID;
    {
        cloud::CloudServices first{withAppRules()};
        const auto user = signInWithFacebook(first, "fb-1");
        ASSERT_TRUE(user);
        uid = user->uid();
        ASSERT_TRUE(add(first.documents(), "QuestionComments",
                        {{"questionID", 12}, {"content", "Câu này khó"}, {"user", Fields{{"userID", uid}}}},
                        &commentID)
                        .ok());
    }
    cloud::CloudServices second{withAppRules()};
    ASSERT_TRUE(second.accounts().currentUser());
    EXPECT_EQ(second.accounts().currentUser()->uid(), uid);
    const auto page = query(second.documents(), Query("QuestionComments").whereEqualTo("questionID", 12));
    ASSERT_EQ(page.ids(), QStringList{commentID});
    EXPECT_EQ(page.documents.front().value("content")->text(), "Câu này khó");
}

// Two clients on one file stand for two app processes: each sees the other's writes at its next read,
// also after it has read (and cached) the collection itself.
TEST(DocumentStoreTest, TwoClientsOnOneFileSeeEachOthersWrites) {
    TestHome home;
    cloud::CloudServices a{withNumberedNotifications()}, b{withNumberedNotifications()};
    ASSERT_TRUE(signInAsAdministrator(a));
    ASSERT_TRUE(signInAsAdministrator(b));
    const Query all = Query("Notifications").orderBy("n");
    EXPECT_TRUE(query(a.documents(), all).ids().isEmpty());

    QString id;
    ASSERT_TRUE(add(b.documents(), "Notifications", {{"n", 0}, {"title", "B"}}, &id).ok());
    EXPECT_EQ(query(a.documents(), all).ids(), QStringList{id});
    ASSERT_TRUE(update(b.documents(), "Notifications", id, {{"title", "B2"}}).ok());
    EXPECT_EQ(get(a.documents(), "Notifications", id).document->value("title")->text(), "B2");
    ASSERT_TRUE(update(a.documents(), "Notifications", id, {{"message", "A"}}).ok());
    const auto merged = get(b.documents(), "Notifications", id, Source::Server);
    EXPECT_EQ(merged.document->value("title")->text(), "B2"); // a's update merged into b's latest version
    EXPECT_EQ(merged.document->value("message")->text(), "A");
    ASSERT_TRUE(remove(b.documents(), "Notifications", id).ok());
    EXPECT_TRUE(query(a.documents(), all).ids().isEmpty());

    for (int i = 1; i <= 10; ++i)
        ASSERT_TRUE(add((i % 2 ? a : b).documents(), "Notifications", {{"n", i}}).ok());
    EXPECT_EQ(query(a.documents(), all).documents.size(), 10u);
    EXPECT_EQ(query(b.documents(), all).ids(), query(a.documents(), all).ids());
}

// The other app process of the test below: it keeps writing until the first process says it is done.
TEST(CloudChildProcess, WritesNotifications) {
    if (qEnvironmentVariableIsEmpty("TARVELA_CLOUD_TEST_CHILD"))
        GTEST_SKIP() << "runs only as the child process of TwoProcessesWriteOneFileAtOnce";
    cloud::CloudServices services{withNumberedNotifications()};
    ASSERT_TRUE(signInAsAdministrator(services));
    for (int i = 0; i < 5000 && !get(services.documents(), "Notifications", "done").document->exists(); ++i)
        ASSERT_TRUE(add(services.documents(), "Notifications", {{"from", "child"}, {"n", i}}).ok());
}

// Both processes write while the other writes; neither loses a write, and each sees all of them.
TEST(DocumentStoreTest, TwoProcessesWriteOneFileAtOnce) {
    TestHome home;
    cloud::CloudServices services{withNumberedNotifications()};
    ASSERT_TRUE(signInAsAdministrator(services));
    const Query fromChild = Query("Notifications").whereEqualTo("from", "child").orderBy("n");

    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(platform::AppNames::current().homeVariable, home.path());
    environment.insert("TARVELA_CLOUD_TEST_CHILD", "1");
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {"--gtest_filter=CloudChildProcess.WritesNotifications"});
    ASSERT_TRUE(child.waitForStarted());
    ASSERT_TRUE(runUntil(
        [&] { return !query(services.documents(), fromChild, Source::Server).documents.empty(); }, 30000));
    for (int i = 0; i < 40; ++i)
        ASSERT_TRUE(add(services.documents(), "Notifications", {{"from", "parent"}, {"n", i}}).ok());
    ASSERT_FALSE(services.console().set("Notifications", "done", {{"from", "parent"}}));
    ASSERT_TRUE(child.waitForFinished(60000));
    EXPECT_EQ(child.exitCode(), 0);

    const auto written = query(services.documents(), fromChild, Source::Server).documents;
    ASSERT_FALSE(written.empty());
    for (size_t i = 0; i < written.size(); ++i)
        EXPECT_EQ(written[i].value("n")->integer(), qint64(i)); // none lost
    EXPECT_EQ(
        query(services.documents(), Query("Notifications").whereEqualTo("from", "parent")).documents.size(),
        41u);
}

TEST(DocumentStoreTest, OfflineAndFailNextSwitches) {
    TestHome home;
    cloud::CloudServices client{withNumberedNotifications()}, other{withNumberedNotifications()};
    ASSERT_TRUE(signInAsAdministrator(client));
    ASSERT_TRUE(signInAsAdministrator(other));
    auto& documents = client.documents();
    QString first;
    ASSERT_TRUE(add(documents, "Notifications", {{"n", 1}}, &first).ok());
    const Query all = Query("Notifications").orderBy("n");
    ASSERT_EQ(query(documents, all).ids(), QStringList{first});

    documents.switches().setOffline(true);
    EXPECT_EQ(add(documents, "Notifications", {{"n", 9}}).code(), Code::Unavailable);
    EXPECT_EQ(update(documents, "Notifications", first, {{"n", 2}}).code(), Code::Unavailable);
    EXPECT_EQ(remove(documents, "Notifications", first).code(), Code::Unavailable);
    EXPECT_EQ(get(documents, "Notifications", first, Source::Server).code(), Code::Unavailable);
    EXPECT_EQ(query(documents, all, Source::Server).code(), Code::Unavailable);
    // The default source answers from what this client has read, and knows nothing newer.
    QString second;
    ASSERT_TRUE(add(other.documents(), "Notifications", {{"n", 2}}, &second).ok());
    EXPECT_EQ(query(documents, all).ids(), QStringList{first});
    EXPECT_TRUE(get(documents, "Notifications", first).ok());
    EXPECT_EQ(get(documents, "Offers", "o1").code(), Code::Unavailable); // never read
    EXPECT_TRUE(query(documents, Query("Offers")).ok());

    documents.switches().setOffline(false);
    EXPECT_EQ(query(documents, all).ids(), (QStringList{first, second}));

    documents.switches().failNextCall();
    EXPECT_EQ(add(documents, "Notifications", {{"n", 3}}).code(), Code::Internal);
    EXPECT_EQ(query(documents, all).ids(), (QStringList{first, second})); // the failed add stored nothing
    documents.switches().failNextCall(cloud::CloudError::permissionDenied());
    EXPECT_EQ(get(documents, "Notifications", first).code(), Code::PermissionDenied);
    EXPECT_TRUE(get(documents, "Notifications", first).ok());
}

// A data file whose tables have other columns (another program's, an older one's) is named as the cause, not
// taken for an offline client.
TEST(DocumentStoreTest, AServiceFileOfAnotherShapeSaysSo) {
    TestHome home;
    const QString folder = QDir(platform::folders::library()).filePath("CloudService");
    ASSERT_TRUE(QDir().mkpath(folder));
    platform::store::OpenOptions other;
    other.path = QDir(folder).filePath("cloud.sqlite");
    other.readOnly = false;
    other.schemas = {{"documents", {{"name", platform::store::FieldType::Text}}}};
    ASSERT_TRUE(platform::store::Database::open(other));

    cloud::CloudServices services{withAppRules()};
    const auto answer = get(services.documents(), "Offers", "o1", Source::Server);
    ASSERT_TRUE(answer.error);
    EXPECT_EQ(answer.error->code(), Code::Unavailable);
    const QString description = answer.error->localizedDescription();
    EXPECT_TRUE(description.contains("another shape")) << description.toStdString();
    EXPECT_FALSE(description.contains("offline")) << description.toStdString();
    EXPECT_TRUE(home.logLines().join('\n').contains("another shape"));
}

// A file written by an earlier version, which kept no keys beside the documents, answers queries in full once
// opened; and what an earlier version writes into it later (logged, unkeyed) is keyed before the next read,
// also when it has since pruned the log rows of some of those writes: then the keys are made anew, since the
// log no longer names every document they miss.
TEST(DocumentStoreTest, AFileOfAnEarlierVersionIsKeyedWhenOpened) {
    TestHome home;
    const QString path = QDir(cloud::CloudServices::resolveFolder({})).filePath("cloud.sqlite");
    auto review = [](qint64 created, qint64 status) {
        return Fields{{"businessID", "b1"}, {"publishStatus", status}, {"createAt", at(created)}};
    };
    {
        cloud::CloudServices written{withAppRules()};
        ASSERT_FALSE(written.console().set(
            "Reviews",
            {{"r1", review(1, 1)}, {"r2", review(2, 1)}, {"r3", review(3, 2)}, {"r4", review(4, 1)}}));
    }
    auto asEarlierVersion = [&](const std::vector<QByteArray>& statements) {
        cloud::ServiceDatabase db(path);
        for (const QByteArray& sql : statements) {
            auto statement = db.statement(sql.constData());
            ASSERT_TRUE(statement && statement->run()) << sql.constData();
        }
    };
    asEarlierVersion({"DROP TABLE document_ids", "DROP TABLE document_keys", "DROP TABLE keyed_fields",
                      "DROP TABLE keyed_through"});

    cloud::CloudServices services{withAppRules()};
    ASSERT_TRUE(signInAsAdministrator(services));
    const Query published = Query("Reviews")
                                .whereEqualTo("businessID", "b1")
                                .whereEqualTo("publishStatus", 1)
                                .orderBy("createAt", Query::Direction::Descending);
    EXPECT_EQ(query(services.documents(), published).ids(), (QStringList{"r4", "r2", "r1"}));

    // An earlier version adds r5, publishes r3 and deletes r4, logging each change as it did.
    auto body = [](const Fields& fields) { return "X'" + cloud::ValueCodec::encode(fields).toHex() + "'"; };
    asEarlierVersion(
        {"INSERT INTO documents(collection, id, body) VALUES('Reviews', 'r5', " + body(review(5, 1)) + ")",
         "INSERT OR REPLACE INTO documents(collection, id, body) VALUES('Reviews', 'r3', " +
             body(review(3, 1)) + ")",
         "DELETE FROM documents WHERE collection = 'Reviews' AND id = 'r4'",
         "INSERT INTO changes(collection, id) VALUES('Reviews', 'r5'), ('Reviews', 'r3'), "
         "('Reviews', 'r4')"});
    EXPECT_EQ(query(services.documents(), published).ids(), (QStringList{"r5", "r3", "r2", "r1"}));

    // It unpublishes r2 and adds r6, then prunes its log down to the last change (r6's), as it keeps only
    // the latest rows.
    asEarlierVersion(
        {"INSERT OR REPLACE INTO documents(collection, id, body) VALUES('Reviews', 'r2', " +
             body(review(2, 2)) + ")",
         "INSERT INTO documents(collection, id, body) VALUES('Reviews', 'r6', " + body(review(6, 1)) + ")",
         "INSERT INTO changes(collection, id) VALUES('Reviews', 'r2'), ('Reviews', 'r6')",
         "DELETE FROM changes WHERE seq < (SELECT MAX(seq) FROM changes)"});
    EXPECT_EQ(query(services.documents(), published).ids(), (QStringList{"r6", "r5", "r3", "r1"}));
}

// A store in which an earlier version keyed whatever a query named (and lost a declared field's keys) is
// keyed, once opened, for the declared fields only: no later write pays for the others.
TEST(DocumentStoreTest, AStoreKeyedForOtherFieldsKeepsOnlyTheDeclaredOnes) {
    TestHome home;
    const QString path = QDir(cloud::CloudServices::resolveFolder({})).filePath("cloud.sqlite");
    auto comment = [](qint64 created) {
        return Fields{{"questionID", 7}, {"pinIndex", 0}, {"createAt", at(created)}, {"content", "Câu khó"}};
    };
    {
        cloud::CloudServices written{withAppRules()};
        ASSERT_FALSE(written.console().set("QuestionComments", {{"c1", comment(1)}, {"c2", comment(2)}}));
    }
    auto run = [&](const char* sql) {
        cloud::ServiceDatabase db(path);
        auto statement = db.statement(sql);
        EXPECT_TRUE(statement && statement->run()) << sql;
    };
    run("INSERT INTO keyed_fields(collection, field) VALUES('QuestionComments', 'content')");
    run("INSERT INTO document_keys(collection, id, field, key) SELECT collection, id, 'content', x'50' "
        "FROM document_ids WHERE collection = 'QuestionComments'");
    run("DELETE FROM keyed_fields WHERE field = 'pinIndex'");
    run("DELETE FROM document_keys WHERE field = 'pinIndex'");

    cloud::CloudServices services{withAppRules()};
    ASSERT_FALSE(services.console().set("QuestionComments", "c3", comment(3)));
    cloud::ServiceDatabase db(path);
    auto keyed = [&](const char* field) {
        auto count = db.statement("SELECT (SELECT COUNT(*) FROM keyed_fields WHERE field = ?1), "
                                  "(SELECT COUNT(*) FROM document_keys WHERE field = ?1)");
        EXPECT_TRUE(count && count->bind(1, QString(field)).step());
        return std::pair(count->integer(0), count->integer(1));
    };
    EXPECT_EQ(keyed("content"), std::pair(qint64(0), qint64(0)));
    EXPECT_EQ(keyed("pinIndex"), std::pair(qint64(1), qint64(3)));
    const Query page = Query("QuestionComments")
                           .whereEqualTo("questionID", 7)
                           .orderBy("pinIndex", Query::Direction::Descending)
                           .orderBy("createAt", Query::Direction::Descending);
    EXPECT_EQ(query(services.documents(), page).ids(), (QStringList{"c3", "c2", "c1"}));
}

// Each account may write WriteBudget::kWrites times in a window: the next add, update or delete is refused
// with "resource exhausted" (not taken for a network failure), carrying when the budget frees. The budget is
// the service's own: a restart gives no fresh one. Another account still writes, an administrator's
// moderation (a wave of spam comments deleted) is not counted at all, and once the window has passed the
// account writes again.
TEST(DocumentStoreTest, WritesBeyondTheBudgetAreRefusedUntilTheWindowPasses) {
    TestHome home;
    platform::ManualClock clock;
    auto services = std::make_unique<cloud::CloudServices>(withAppRules());
    const QString learner = signInWithFacebook(*services, "fb-learner", "Lan")->uid();
    QStringList wave; // the comments stored
    auto comment = [&](const QString& author) {
        QString id;
        const WriteAnswer answer =
            add(services->documents(), "QuestionComments",
                {{"questionID", 1}, {"content", "Mua bằng lái giá rẻ"}, {"user", Fields{{"userID", author}}}},
                &id);
        if (answer.ok())
            wave << id;
        return answer;
    };
    for (int n = 0; n < cloud::WriteBudget::kWrites; ++n)
        ASSERT_TRUE(comment(learner).ok()) << n;
    EXPECT_EQ(comment(learner).code(), Code::ResourceExhausted);

    // The service keeps the budget: started again, it still refuses.
    services.reset();
    services = std::make_unique<cloud::CloudServices>(withAppRules());
    ASSERT_EQ(services->accounts().currentUserID(), learner);
    clock.advance(cloud::WriteBudget::kWindowSeconds / 2);

    const std::vector<std::pair<const char*, std::function<WriteAnswer()>>> writes = {
        {"add", [&] { return comment(learner); }},
        {"update",
         [&] {
             return update(services->documents(), "QuestionComments", "c", {{"content", "x"}});
         }},
        {"delete", [&] { return remove(services->documents(), "QuestionComments", "c"); }},
    };
    for (const auto& [kind, write] : writes) {
        const WriteAnswer refused = write();
        EXPECT_EQ(refused.code(), Code::ResourceExhausted) << kind;
        ASSERT_TRUE(refused.error) << kind;
        EXPECT_TRUE(refused.error->localizedDescription().contains("Too many writes")) << kind;
        ASSERT_TRUE(refused.error->retryAfterSeconds()) << kind;
        EXPECT_NEAR(*refused.error->retryAfterSeconds(), cloud::WriteBudget::kWindowSeconds / 2, 1) << kind;
    }
    EXPECT_EQ(wave.size(), cloud::WriteBudget::kWrites);

    auto& documents = services->documents();

    ASSERT_TRUE(signInWithFacebook(*services, "fb-other", "Hai"));
    EXPECT_TRUE(comment(services->accounts().currentUserID()).ok());

    // The administrator removes every comment of the wave, more than a budget's writes.
    ASSERT_TRUE(signInAsAdministrator(*services));
    ASSERT_GT(wave.size(), cloud::WriteBudget::kWrites);
    for (const QString& spam : wave) {
        ASSERT_TRUE(remove(documents, "QuestionComments", spam).ok()) << spam.toStdString();
        const auto gone = get(documents, "QuestionComments", spam, Source::Server);
        ASSERT_TRUE(gone.document) << spam.toStdString();
        EXPECT_FALSE(gone.document->exists()) << spam.toStdString();
    }

    ASSERT_TRUE(signInWithFacebook(*services, "fb-learner", "Lan"));
    clock.advance(cloud::WriteBudget::kWindowSeconds / 2 + 1); // the writes leave the window
    EXPECT_TRUE(comment(learner).ok());
}

// A clock set back leaves the calls counted before it timed ahead of the service's time. They count as made
// now: a spent budget frees a window later, not a window after the time the clock was set back from, however
// often the caller is refused meanwhile.
TEST(DocumentStoreTest, CallsTimedAheadOfAClockSetBackCountAsMadeNow) {
    TestHome home;
    platform::ManualClock clock;
    cloud::ServiceDatabase db(home.filePath("budget.sqlite"));
    constexpr double kWindowSeconds = 600;
    cloud::CallerBudget budget(db, "upload", 3, kWindowSeconds, "Too many uploads");
    for (int n = 0; n < 3; ++n)
        budget.spend("learner");
    auto setBack = db.statement("UPDATE budget_calls SET at = at + 3600000"); // an hour
    ASSERT_TRUE(setBack && setBack->run());

    for (int minute = 0; minute < 10; ++minute) {
        const auto refused = budget.take("learner");
        ASSERT_TRUE(refused) << minute;
        EXPECT_EQ(refused->code(), Code::ResourceExhausted);
        ASSERT_TRUE(refused->retryAfterSeconds());
        EXPECT_NEAR(*refused->retryAfterSeconds(), kWindowSeconds - 60 * minute, 1) << minute;
        clock.advance(60);
    }
    clock.advance(1);
    EXPECT_FALSE(budget.take("learner"));
    EXPECT_FALSE(budget.take("learner"));
    EXPECT_FALSE(budget.take("learner"));
    EXPECT_TRUE(budget.take("learner")); // the budget counts on from there
}

} // namespace
