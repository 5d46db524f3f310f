// The comment record (made for posting, written, read back) and its two cloud operations: the add with the
// server's time and the paged read in the thread's order.
#include "CloudManagersTestSupport.h"
#include "Data/QRVQuestion.h"
#include "Managers/QRVComment.h"
#include "Managers/QRVDataProviderManager.h"
#include "Managers/QRVUser.h"
#include "Platform/Cloud/AccountService.h"
#include "Platform/Cloud/DocumentFile.h"
#include "Platform/Cloud/DocumentStore.h"

namespace cloud = platform::cloud;
using cloud::Fields;
using cloud::Value;
using Comments = std::vector<std::shared_ptr<QRVComment>>;

namespace {

// Instants a whole number of seconds after a fixed base, in microseconds, so at(5) is newer than
// at(3) and ordering by createAt follows the argument.
cloud::Timestamp at(qint64 seconds) {
    return cloud::Timestamp::fromMicroseconds(1700000000000000LL + seconds * 1000000LL);
}

class QuestionCommentsTest : public CloudManagersTest {
protected:
    // Only the question ID is set; the comment reads need nothing else from the question.
    std::shared_ptr<QRVQuestion> question(qint64 id) {
        auto q = std::make_shared<QRVQuestion>();
        q->questionID = id;
        return q;
    }

    struct Page {
        bool arrived = false;
        bool success = false;
        // std::nullopt marks a failed read, while an empty list is a successful read past the last
        // comment.
        std::optional<Comments> comments;
        QStringList contents() const {
            QStringList list;
            if (comments)
                for (const auto& c : *comments)
                    list << c->content.value_or("?");
            return list;
        }
    };
    Page read(const QRVQuestion* q, const QRVComment* after, int limit) {
        Page page;
        // The callback fills a local captured by reference, so read waits for it before returning
        // the copy; if it never comes, the page returns with arrived false.
        QRVDataProviderManager::getQuestionComments(q, after, limit, [&](bool success, auto comments) {
            page.arrived = true;
            page.success = success;
            page.comments = std::move(comments);
        });
        EXPECT_TRUE(waitFor([&] { return page.arrived; }));
        return page;
    }

    struct Posted {
        int calls = 0;
        bool success = false;
        std::shared_ptr<QRVComment> comment;
    };
    Posted post(const std::shared_ptr<QRVComment>& comment) {
        Posted posted;
        QRVDataProviderManager::addQuestionComment(comment,
                                                   [&](bool success, std::shared_ptr<QRVComment> c, auto) {
                                                       ++posted.calls;
                                                       posted.success = success;
                                                       posted.comment = std::move(c);
                                                   });
        EXPECT_TRUE(waitFor([&] { return posted.calls > 0; }));
        // After the first answer, a 20 ms wait leaves room for a second callback, which must not
        // come.
        QTest::qWait(20); // a second answer would come now
        EXPECT_EQ(posted.calls, 1);
        return posted;
    }
};

TEST_F(QuestionCommentsTest, ACommentNeedsItsQuestionAuthorAndTextAndIsWrittenAsTyped) {
    const auto author = QRVUser::fromFirUser(signIn("1000000000000001", "Lan"));
    ASSERT_TRUE(author);
    // A comment needs a question ID, an author and content; a missing one gives no comment.
    EXPECT_FALSE(QRVComment::make(std::nullopt, author, QString("x")));
    EXPECT_FALSE(QRVComment::make(7, nullptr, QString("x")));
    EXPECT_FALSE(QRVComment::make(7, author, std::nullopt));

    // The content keeps its spaces and line break, and the pin rank, date and document ID stay
    // empty until posting.
    const auto comment = QRVComment::make(7, author, QString("  Đáp án 2\nvì sao? "));
    ASSERT_TRUE(comment);
    EXPECT_FALSE(comment->pinIndex);
    EXPECT_FALSE(comment->createAt);
    EXPECT_FALSE(comment->documentID);
    // The map for creating has pin rank 0, a server-timestamp placeholder for createAt, and the
    // author's account ID and display name under "user".
    const std::optional<Fields> map = comment->dictionaryForCreate();
    ASSERT_TRUE(map);
    EXPECT_EQ(map->at("questionID").integer(), 7);
    EXPECT_EQ(map->at("pinIndex").integer(), 0);
    EXPECT_EQ(map->at("content").text(), "  Đáp án 2\nvì sao? ");
    EXPECT_EQ(map->at("createAt").type(), Value::Type::ServerTimestamp);
    ASSERT_TRUE(map->at("user").map());
    EXPECT_EQ(map->at("user").map()->at("userID").text(), services->accounts().currentUserID());
    EXPECT_EQ(map->at("user").map()->at("displayName").text(), "Lan");

    // Once the account is gone the comment cannot be written.
    ASSERT_FALSE(services->accounts().signOut());
    EXPECT_FALSE(comment->dictionaryForCreate());
}

TEST_F(QuestionCommentsTest, ReadingADocumentTakesOnlyValuesOfTheRightType) {
    struct Case {
        const char* name;
        Fields data;
        std::optional<qint64> questionID;
        std::optional<qint64> pinIndex;
        std::optional<QString> content;
        std::optional<QString> author;
        bool dated;
    };
    // Each value of the wrong type is left empty while the rest of the document is still read: a
    // question number as text, a user that is not a map, a date that is not a timestamp, and a
    // fractional pin rank.
    const std::vector<Case> cases = {
        {"every field",
         {{"questionID", 7},
          {"pinIndex", 2},
          {"content", "Hay"},
          {"user", Fields{{"displayName", "An"}, {"avatarURL", "https://example.com/a.png"}}},
          {"createAt", at(1)}},
         7,
         2,
         "Hay",
         "An",
         true},
        {"question number as text", {{"questionID", "7"}, {"content", "Hay"}}, {}, {}, "Hay", {}, false},
        {"a user that is no map", {{"questionID", 7}, {"user", "An"}}, 7, {}, {}, {}, false},
        {"a date that is no timestamp", {{"questionID", 7}, {"createAt", "hôm qua"}}, 7, {}, {}, {}, false},
        {"a pin rank that is no whole number", {{"questionID", 7}, {"pinIndex", 1.5}}, 7, {}, {}, {}, false},
    };
    for (const auto& c : cases) {
        const QRVComment comment(
            cloud::DocumentSnapshot("QuestionComments", "c1", std::make_shared<const Fields>(c.data)));
        // The identifier and snapshot come from the document itself, whatever its fields hold.
        EXPECT_EQ(comment.documentID, "c1") << c.name;
        EXPECT_TRUE(comment.documentSnapshot) << c.name;
        EXPECT_EQ(comment.questionID, c.questionID) << c.name;
        EXPECT_EQ(comment.pinIndex, c.pinIndex) << c.name;
        EXPECT_EQ(comment.content, c.content) << c.name;
        EXPECT_EQ(comment.user ? comment.user->displayName : std::nullopt, c.author) << c.name;
        EXPECT_EQ(comment.createAt.has_value(), c.dated) << c.name;
        // A user read back has no account, so it never writes a map.
        if (comment.user) {
            EXPECT_FALSE(comment.user->toDictionary()) << c.name;
        }
    }
}

TEST_F(QuestionCommentsTest, PagesComePinnedFirstThenNewestAndFollowTheCursor) {
    // Two threads side by side; ties on both orderings are broken by identifier, never skipped.
    ASSERT_FALSE(services->console().set(
        "QuestionComments",
        {{"a", {{"questionID", 7}, {"pinIndex", 0}, {"content", "cũ"}, {"createAt", at(1)}}},
         {"b", {{"questionID", 7}, {"pinIndex", 0}, {"content", "mới"}, {"createAt", at(5)}}},
         {"c", {{"questionID", 7}, {"pinIndex", 1}, {"content", "ghim cũ"}, {"createAt", at(0)}}},
         {"d", {{"questionID", 7}, {"pinIndex", 3}, {"content", "ghim cao"}, {"createAt", at(0)}}},
         {"e", {{"questionID", 7}, {"pinIndex", 0}, {"content", "giữa"}, {"createAt", at(3)}}},
         {"f", {{"questionID", 7}, {"pinIndex", 0}, {"content", "giữa 2"}, {"createAt", at(3)}}},
         {"x", {{"questionID", 8}, {"pinIndex", 9}, {"content", "câu khác"}, {"createAt", at(9)}}}}));
    const auto q = question(7);
    const Page first = read(q.get(), nullptr, 4);
    ASSERT_TRUE(first.success);
    EXPECT_EQ(first.contents(), QStringList({"ghim cao", "ghim cũ", "mới", "giữa 2"}));
    const Page second = read(q.get(), first.comments->back().get(), 4);
    EXPECT_EQ(second.contents(), QStringList({"giữa", "cũ"}));
    const Page end = read(q.get(), second.comments->back().get(), 4);
    EXPECT_TRUE(end.success);
    // A read past the last comment succeeds with an empty list rather than failing.
    EXPECT_EQ(end.comments, std::optional(Comments{}));

    // No question: failure without a read. A service error: failure, logged.
    EXPECT_FALSE(read(nullptr, nullptr, 4).success);
    // The next store call fails; the read reports failure with no list and writes a log line.
    services->documents().switches().failNextCall();
    const Page failed = read(q.get(), nullptr, 4);
    EXPECT_FALSE(failed.success);
    EXPECT_FALSE(failed.comments);
    EXPECT_FALSE(home.logLines().isEmpty());
}

TEST_F(QuestionCommentsTest, APostedCommentComesBackWithItsIdentifierAndTheDevicesTime) {
    const auto author = QRVUser::fromFirUser(signIn("1000000000000002", "Minh"));
    const auto comment = QRVComment::make(7, author, QString(" An "));
    const QDateTime before = QDateTime::currentDateTime();
    const Posted posted = post(comment);
    ASSERT_TRUE(posted.success) << home.logLines().join("\n").toStdString();
    // The callback hands back the same object, now holding the new document's ID and a createAt
    // from the device's clock. The stored document holds a real timestamp.
    EXPECT_EQ(posted.comment, comment);
    ASSERT_TRUE(comment->documentID);
    ASSERT_TRUE(comment->createAt);
    // Allows one millisecond below the time taken before posting.
    EXPECT_GE(*comment->createAt, before.addMSecs(-1));
    EXPECT_EQ(home.logLines().last(), "DOCUMENTSTORE --> Create comment success " + *comment->documentID);
    const auto stored = documents("QuestionComments");
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].id(), *comment->documentID);
    EXPECT_EQ(stored[0].data().at("content").text(), " An ");
    EXPECT_EQ(stored[0].data().at("pinIndex").integer(), 0);
    EXPECT_TRUE(stored[0].data().at("createAt").timestamp());

    // No comment, a comment whose author has signed out, a refusal: (false, none).
    EXPECT_FALSE(post(nullptr).success);
    services->documents().switches().failNextCall();
    const Posted refused = post(QRVComment::make(7, author, QString("x")));
    EXPECT_FALSE(refused.success);
    EXPECT_FALSE(refused.comment);
    ASSERT_FALSE(services->accounts().signOut());
    EXPECT_FALSE(post(QRVComment::make(7, author, QString("x"))).success);
    // Only the first post reached the store: the refused post and the one after sign-out wrote
    // nothing.
    EXPECT_EQ(documents("QuestionComments").size(), 1u);
}

} // namespace
