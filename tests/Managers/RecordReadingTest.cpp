// How cloud records read their documents: typed keys only, links and enumerations checked, the user map.
#include "Managers/QRVAccountAuthErrorCode.h"
#include "Managers/QRVAdminUserIDs.h"
#include "Managers/QRVCloudDataReader.h"
#include "Managers/QRVUser.h"
#include "Managers/QRVUserFeedback.h"
#include "ServiceRules/QRVServiceRules.h"
#include "support/TestHome.h"

#include <QFile>

#include <gtest/gtest.h>

#include <functional>

namespace cloud = platform::cloud;
using R = QRVCloudDataReader;

namespace {

// Writes a QString as quoted UTF-8 text for gtest's value printing, so a failed comparison shows
// readable Vietnamese text.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

// Markers returned by the reader lambdas below: kWas when the field kept the value it started
// with, kNone when the reader emptied the optional.
const QString kWas = "<as it was>";
const QString kNone = "<none>";

// Builds the timestamp from local wall-clock time. Reading it back with toLocalTime then gives the
// same "05/03/2024 14:07:09" in any time zone.
cloud::Timestamp localTime(int y, int mo, int d, int h, int mi, int s) {
    return cloud::Timestamp::fromDateTime(QDateTime(QDate(y, mo, d), QTime(h, mi, s)));
}

// Each case reads one key with one typed reader. A missing key, or a value of another type, leaves
// the field untouched. Only the link reader can also empty it.
TEST(CloudRecordReading, KeysAreTakenOnlyWithTheExpectedType) {
    const cloud::Timestamp march5 = localTime(2024, 3, 5, 14, 7, 9);
    const cloud::Fields data{
        {"text", "Biển báo cấm"},
        {"whole", qint64(7)},
        {"fraction", 7.0},
        {"flag", true},
        {"map", cloud::Fields{{"userID", "u1"}}},
        {"date", march5},
        {"link", "https://example.com/anh%20dai%20dien.png"},
        {"notALink", "không phải địa chỉ"},
        {"relativeLink", "anh.png"},
        {"status", qint64(2)},
        {"badStatus", qint64(9)},
        {"negativeStatus", qint64(-1)},
    };
    // Each reader starts from a field that already holds a value, so "left as it was" shows.
    auto text = [&](const char* key) {
        // The reader starts from kWas, so a skipped read returns kWas. value_or yields kNone only
        // if the reader reset the optional.
        std::optional<QString> field = kWas;
        R::readText(data, key, field);
        return field.value_or(kNone);
    };
    auto whole = [&](const char* key) {
        // -42 marks the untouched start. "whole" holds qint64(7) and gives "7". "fraction" holds
        // the double 7.0 and leaves -42, so the case shows kWas.
        std::optional<qint64> field = -42;
        R::readInt(data, key, field);
        return *field == -42 ? kWas : QString::number(*field);
    };
    auto flag = [&](const char* key) {
        // Starts empty, so an unread key is reported as kWas.
        std::optional<bool> field;
        R::readBool(data, key, field);
        return field ? QString(*field ? "true" : "false") : kWas;
    };
    auto map = [&](const char* key) {
        std::optional<cloud::Fields> field;
        R::readMap(data, key, field);
        return field ? QString::number(field->size()) + " entries" : kWas;
    };
    auto date = [&](const char* key) {
        std::optional<QDateTime> field;
        R::readDate(data, key, field);
        return field ? field->toLocalTime().toString("dd/MM/yyyy HH:mm:ss") : kWas;
    };
    auto link = [&](const char* key) {
        // Three outcomes. An emptied optional gives kNone, which is what non-address text and a
        // relative path produce. The starting URL gives kWas. Anything else is the new address in
        // encoded form, so "%20" shows as it is stored.
        std::optional<QUrl> field = QUrl("https://example.com/cu.png");
        R::readURL(data, key, field);
        if (!field)
            return kNone;
        return *field == QUrl("https://example.com/cu.png") ? kWas : field->toString(QUrl::FullyEncoded);
    };
    auto status = [&](const char* key) {
        // Raw value 0 is taken as the untouched start. So "status" (2) shows "2", while 9 and -1,
        // which match no case, leave the field as it was.
        std::optional<QRVAccountAuthErrorCode> field = QRVAccountAuthErrorCode::errorGeneral;
        R::readEnum(data, key, field);
        return field->rawValue() == 0 ? kWas : QString::number(field->rawValue());
    };

    // The read is deferred in a std::function, so the loop can run every case and tag each failure
    // with its name.
    struct Case {
        const char* name;
        std::function<QString()> read;
        QString expected;
    };
    const std::vector<Case> cases{
        {"text", [&] { return text("text"); }, "Biển báo cấm"},
        {"number as text", [&] { return text("whole"); }, kWas},
        {"missing text", [&] { return text("missing"); }, kWas},
        {"whole number", [&] { return whole("whole"); }, "7"},
        {"7.0 is no whole number", [&] { return whole("fraction"); }, kWas},
        {"text as number", [&] { return whole("text"); }, kWas},
        {"truth value", [&] { return flag("flag"); }, "true"},
        {"number as truth value", [&] { return flag("whole"); }, kWas},
        {"map", [&] { return map("map"); }, "1 entries"},
        {"text as map", [&] { return map("text"); }, kWas},
        {"timestamp", [&] { return date("date"); }, "05/03/2024 14:07:09"},
        {"text as date", [&] { return date("text"); }, kWas},
        {"address", [&] { return link("link"); }, "https://example.com/anh%20dai%20dien.png"},
        {"text that is no address empties the link", [&] { return link("notALink"); }, kNone},
        {"a relative address empties the link", [&] { return link("relativeLink"); }, kNone},
        {"number as link", [&] { return link("whole"); }, kWas},
        {"missing link", [&] { return link("missing"); }, kWas},
        {"enumeration case", [&] { return status("status"); }, "2"},
        {"raw value of no case", [&] { return status("badStatus"); }, kWas},
        {"negative raw value", [&] { return status("negativeStatus"); }, kWas},
        {"text as enumeration", [&] { return status("text"); }, kWas},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.read(), c.expected) << c.name;
}

// parseData takes displayName and avatarURL only when they have the expected type. A userID in the
// map is not taken. A user built from a map never yields a dictionary.
TEST(CloudRecordReading, AUserReadBackFromADocumentHasNoAccount) {
    struct Case {
        const char* name;
        cloud::Fields map;
        std::optional<QString> displayName;
        std::optional<QUrl> avatarURL;
    };
    const std::vector<Case> cases{
        {"name and photo",
         {{"userID", "ignored"}, {"displayName", "Lan"}, {"avatarURL", "https://example.com/lan.png"}},
         QString("Lan"),
         QUrl("https://example.com/lan.png")},
        {"photo as a number",
         {{"displayName", "Lan"}, {"avatarURL", qint64(12)}},
         QString("Lan"),
         std::nullopt},
        {"photo text that is no address", {{"avatarURL", "ảnh của tôi"}}, std::nullopt, std::nullopt},
        {"name of another type", {{"displayName", true}}, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        QRVUser user;
        // parseData takes a pointer to the map. The last check below shows that a null pointer
        // leaves every field empty.
        user.parseData(&c.map);
        EXPECT_EQ(user.displayName, c.displayName) << c.name;
        EXPECT_EQ(user.avatarURL, c.avatarURL) << c.name;
        // Even the first case, whose map holds a userID, answers no dictionary, because no account
        // stands behind the user.
        EXPECT_FALSE(user.toDictionary()) << c.name;
    }
    QRVUser untouched;
    untouched.parseData(nullptr);
    EXPECT_FALSE(untouched.displayName);
}

// fromFirUser copies the name and photo out of the shared account. toDictionary builds its map
// from that account only while the account exists.
TEST(CloudRecordReading, TheUserMapComesFromTheLiveAccountUntilItGoes) {
    // A null account yields no user at all.
    EXPECT_FALSE(QRVUser::fromFirUser(nullptr));

    auto account = std::make_shared<cloud::User>("Ab3dEf6hIj9kLm2nOp5qRs8tUv1w", "facebook.com",
                                                 QString("Lan"), QUrl("https://example.com/a b.png"));
    const auto user = QRVUser::fromFirUser(account);
    ASSERT_TRUE(user);
    EXPECT_EQ(user->displayName, "Lan");
    EXPECT_EQ(user->avatarURL, QUrl("https://example.com/a b.png"));
    // The photo URL is written encoded: "a b.png" becomes "a%20b.png" in the map.
    EXPECT_EQ(user->toDictionary(), (cloud::Fields{{"userID", "Ab3dEf6hIj9kLm2nOp5qRs8tUv1w"},
                                                   {"displayName", "Lan"},
                                                   {"avatarURL", "https://example.com/a%20b.png"}}));

    auto nameless = std::make_shared<cloud::User>("Zz3dEf6hIj9kLm2nOp5qRs8tUv1w", "apple.com", std::nullopt,
                                                  std::nullopt);
    // An account without name or photo yields only its userID. Absent values get no key.
    EXPECT_EQ(QRVUser::fromFirUser(nameless)->toDictionary(),
              (cloud::Fields{{"userID", "Zz3dEf6hIj9kLm2nOp5qRs8tUv1w"}}));

    // The session ends: the copied values stay, the map is gone.
    account.reset();
    // After the test drops its reference to the account, the copied fields stay but no dictionary
    // is produced. So the user does not keep the account alive.
    EXPECT_FALSE(user->toDictionary());
    EXPECT_EQ(user->displayName, "Lan");
}

TEST(CloudRecordReading, FeedbackDocumentsReadTheirOwnKeys) {
    const cloud::Fields data{
        {"invocationType", "Directly"},
        {"reportType", "Bug"},
        {"systemName", "Linux"},
        {"systemVersion", "6.1"},
        {"screenSize", "1170x2532"},
        {"deviceModel", "iPhone"},
        {"appVersion", qint64(3)}, // of another type: not read
        {"licenseType", "B2"},
        {"content", "   "},
        {"email", ""},
        {"imageURL", "https://example.com/UserFeedbacks/A.jpg"},
        {"createAt", localTime(2024, 12, 31, 23, 59, 58)},
        {"screenName", "Thi thử"}, // a caller attribute no reader takes
    };
    // The feedback is read from the snapshot. documentID comes from the snapshot, not from the
    // fields. appVersion, stored as a number, stays absent.
    const QRVUserFeedback feedback(
        cloud::DocumentSnapshot("UserFeedbacks", "fb1", std::make_shared<cloud::Fields>(data)));
    EXPECT_EQ(feedback.documentID, "fb1");
    ASSERT_TRUE(feedback.documentSnapshot);
    EXPECT_EQ(feedback.reportType, "Bug");
    EXPECT_FALSE(feedback.appVersion);
    EXPECT_EQ(feedback.imageURL, QUrl("https://example.com/UserFeedbacks/A.jpg"));
    // Blank content and an empty e-mail are left out; the date closes the text without a line feed.
    EXPECT_EQ(feedback.adminDescription(), "Invocation: Directly\n"
                                           "Report Type: Bug\n"
                                           "System Name: Linux\n"
                                           "System Version: 6.1\n"
                                           "Screen Size: 1170x2532\n"
                                           "Device Model: iPhone\n"
                                           "License Type: B2\n"
                                           "Create At: 31/12/2024 23:59:58");

    // Without a date the text ends on the last line's line feed. Content keeps its surrounding
    // spaces. An email of only a tab is kept, while content of only spaces above was dropped. An
    // imageURL that is no address stays empty.
    QRVUserFeedback undated(cloud::DocumentSnapshot(
        "UserFeedbacks", "fb2",
        std::make_shared<cloud::Fields>(cloud::Fields{{"content", " Nút \"Nộp bài\" không chạy "},
                                                      {"email", "\t"},
                                                      {"imageURL", "không phải địa chỉ"}})));
    EXPECT_FALSE(undated.imageURL);
    EXPECT_EQ(undated.adminDescription(), "Content:  Nút \"Nộp bài\" không chạy \nEmail: \t\n");
}

// The built-in administrator list is checked against the service rules' default, then replaced
// only by a well-formed non-empty list of strings in the config file.
TEST(AdministratorSetting, TheShippedConfigurationMayReplaceTheBuiltInList) {
    TestHome home;
    // The built-in list is the deployed rules' default, so the app and the service agree.
    EXPECT_EQ(QRVAdminUserIDs::builtIn(),
              QStringList({"Qe4TnRb7YcLw0KxVa9SjHm3UoFz5", "Xn6BvPq1WdKs8ZrTy2GhLc5JfMa0"}));
    EXPECT_EQ(QRVAdminUserIDs::builtIn(), QRVServiceRules::defaultAdministratorIDs());

    struct Case {
        const char* name;
        // An empty byte array means the case writes no file, so read() sees a missing path.
        QByteArray file; // empty: no file
        QStringList expected;
        bool logged;
    };
    const QStringList builtIn = QRVAdminUserIDs::builtIn();
    const std::vector<Case> cases{
        {"no file", {}, builtIn, false},
        {"no key", R"({"databaseKey": "k"})", builtIn, false},
        {"a list", R"({"adminUserIDs": ["A1", "B2", "C3"]})", {"A1", "B2", "C3"}, false},
        {"an empty list", R"({"adminUserIDs": []})", builtIn, true},
        {"a number in the list", R"({"adminUserIDs": ["A1", 7]})", builtIn, true},
        {"a text, not a list", R"({"adminUserIDs": "A1"})", builtIn, true},
    };
    for (const Case& c : cases) {
        // The file name comes from the case's index in the vector (&c - cases.data()). Each case
        // therefore reads its own file and never one left by an earlier case.
        const QString path = home.filePath(QString("config-%1.json").arg(&c - cases.data()));
        if (!c.file.isEmpty()) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.file);
        }
        // The log is compared by line count before and after the read. A missing file or key falls
        // back silently, while a malformed adminUserIDs value falls back and adds a log line.
        const int linesBefore = home.logLines().size();
        EXPECT_EQ(QRVAdminUserIDs::read(path), c.expected) << c.name;
        EXPECT_EQ(home.logLines().size() > linesBefore, c.logged) << c.name;
    }
}

} // namespace
