// What the service itself enforces on a new question comment, whatever the client sends: who may post, the
// author map, the text's size, and the fields the service owns (pin rank and creation time).
#include "CloudTestSupport.h"
#include "Platform/Cloud/DocumentFile.h"
#include "Platform/Cloud/DocumentStore.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

using namespace cloudtest;
using cloud::Fields;
using cloud::Timestamp;
using cloud::Value;

namespace {

// The three service handles are separate callers on the one store. The TestHome is declared first,
// so it exists before they are built. SetUp signs the learner in through Facebook and the
// administrator in as such, and keeps both uids for the author maps the cases send.
class QuestionCommentRulesTest : public ::testing::Test {
protected:
    void SetUp() override {
        me = signInWithFacebook(learner, "fb-learner")->uid();
        adminID = signInAsAdministrator(admin)->uid();
    }

    // Reads the document back through the learner's console, so a check sees what the service
    // stored rather than what was sent. The get's own result is not looked at.
    Fields stored(const QString& id) {
        cloud::DocumentSnapshot snapshot;
        learner.console().get("QuestionComments", id, snapshot);
        return snapshot.data();
    }
    // Builds a comment on question 7 whose author map holds only the userID. Each entry of extra
    // replaces or adds its key, so comment(me, {{"content", 12}}) keeps the question and author
    // but swaps the text for a number.
    static Fields comment(const QString& author, Fields extra = {}) {
        Fields fields{{"questionID", 7}, {"content", "Câu này dễ"}, {"user", Fields{{"userID", author}}}};
        for (auto& [name, value] : extra)
            fields[name] = std::move(value);
        return fields;
    }

    TestHome home;
    cloud::CloudServices guest{withAppRules()}; // made before anyone signs in, so it has no session
    cloud::CloudServices learner{withAppRules()};
    cloud::CloudServices admin{withAppRules()};
    QString me;
    QString adminID;
};

TEST_F(QuestionCommentRulesTest, OnlyTheSignedInAuthorPostsTextOfAtMostFourThousandCharacters) {
    struct Case {
        const char* label;
        cloud::CloudServices* caller;
        Fields fields;
        std::optional<Code> refusal;
    };
    // 4,000 of these make 8,000 UTF-16 units yet still pass, so the cap counts characters, not
    // units.
    const QString smile = QString::fromUtf8("😀"); // one character, two UTF-16 units
    // Each case names its caller, what it sends and the refusal it expects, with nullopt for an
    // accepted post. The guest sends an empty author, having no uid to send.
    const std::vector<Case> cases = {
        {"own comment", &learner, comment(me), std::nullopt},
        {"4,000 characters", &learner, comment(me, {{"content", QString(4000, QChar(u'ệ'))}}), std::nullopt},
        {"4,000 characters of two units each", &learner, comment(me, {{"content", smile.repeated(4000)}}),
         std::nullopt},
        {"4,001 characters", &learner, comment(me, {{"content", QString(4001, 'a')}}), Code::InvalidArgument},
        {"content that is no text", &learner, comment(me, {{"content", 12}}), Code::InvalidArgument},
        {"signed out", &guest, comment(""), Code::PermissionDenied},
        {"as another user", &learner, comment(adminID), Code::PermissionDenied},
        {"author map without an identifier", &learner, comment(me, {{"user", Fields{{"displayName", "An"}}}}),
         Code::PermissionDenied},
        {"no question",
         &learner,
         {{"content", "x"}, {"user", Fields{{"userID", me}}}},
         Code::PermissionDenied},
    };
    for (const auto& c : cases) {
        // Every case must get an answer, refused or not, before its code is compared.
        const auto answer = add(c.caller->documents(), "QuestionComments", c.fields);
        EXPECT_TRUE(answer.arrived) << c.label;
        EXPECT_EQ(answer.code(), c.refusal) << c.label;
    }
    // A refusal says why in words.
    const auto tooLong =
        add(learner.documents(), "QuestionComments", comment(me, {{"content", QString(4001, 'a')}}));
    ASSERT_TRUE(tooLong.error);
    EXPECT_TRUE(tooLong.error->localizedDescription().contains("4000 characters"))
        << tooLong.error->localizedDescription().toStdString();
}

TEST_F(QuestionCommentRulesTest, TheServiceSetsTheTimeAndOnlyAdministratorsPin) {
    // Taken before any post, so each stored creation time must be no earlier, although every case
    // sends an old one.
    const Timestamp before = Timestamp::now();
    struct Case {
        const char* label;
        cloud::CloudServices* caller;
        QString author;
        Fields extra;
        qint64 pinIndex;
    };
    // A learner's pin of 9 is stored as 0 and an administrator's 5 is kept. A pin sent as the text
    // "5" is stored as 0, the same as no pin.
    const std::vector<Case> cases = {
        {"learner asks for a pin", &learner, me, {{"pinIndex", 9}}, 0},
        {"learner sends no pin", &learner, me, {}, 0},
        {"administrator pins", &admin, adminID, {{"pinIndex", 5}}, 5},
        {"administrator sends no pin", &admin, adminID, {}, 0},
        {"administrator sends a pin that is no number", &admin, adminID, {{"pinIndex", "5"}}, 0},
    };
    for (const auto& c : cases) {
        Fields fields = comment(c.author, c.extra);
        fields["createAt"] = Value(cloudtest::at(1)); // an old date the service does not take
        QString id;
        // id receives the identifier the store generated, so the document can be read back.
        ASSERT_TRUE(add(c.caller->documents(), "QuestionComments", fields, &id).ok()) << c.label;
        const Fields document = stored(id);
        // Each stored comment is expected to carry a pinIndex, 0 where none was accepted.
        EXPECT_EQ(document.at("pinIndex").integer(), c.pinIndex) << c.label;
        ASSERT_TRUE(document.at("createAt").timestamp()) << c.label;
        EXPECT_GE(*document.at("createAt").timestamp(), before) << c.label;
        // The text comes through unchanged while the service rewrote the pin and the time around
        // it.
        EXPECT_EQ(document.at("content").text(), "Câu này dễ") << c.label;
    }
}

} // namespace
