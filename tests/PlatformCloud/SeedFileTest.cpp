// Sample data goes into an empty store only, with its value types kept, its files stored and its addresses
// pointing at them; a file the format does not allow writes nothing at all.
#include "CloudTestSupport.h"
#include "Platform/Cloud/DocumentFile.h"
#include "Platform/Cloud/DocumentStore.h"
#include "Platform/Cloud/FileStore.h"
#include "Platform/Cloud/SeedFile.h"
#include "support/TestHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace cloudtest;
using cloud::Fields;
using cloud::SeedFile;
using cloud::Value;

namespace {

// The sample folder is a temporary directory that holds Sample.json and Pictures/a.jpg, apart from
// the store that services keeps.
class SeedFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The folder is made before open, since opening a file for writing does not create missing
        // directories.
        QFile picture(sample.filePath("Pictures/a.jpg"));
        QDir().mkpath(sample.filePath("Pictures"));
        ASSERT_TRUE(picture.open(QIODevice::WriteOnly));
        picture.write("\xFF\xD8\xFF picture");
        // As the bundle ships it: readable by all.
        ASSERT_TRUE(picture.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                           QFile::ReadOther));
    }

    // Truncates, so each load reads only the JSON given, and returns the path for
    // loadIntoEmptyStore or a configuration.
    QString write(const QByteArray& json) {
        QFile file(sample.filePath("Sample.json"));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(json);
        return file.fileName();
    }

    // nullopt means the load went through, or was skipped on a store that was not empty; an error
    // means the file was refused.
    std::optional<cloud::CloudError> load(const QByteArray& json) {
        return SeedFile::loadIntoEmptyStore(write(json), services.console(), services.files());
    }

    Fields stored(const QString& collection, const QString& id) {
        cloud::DocumentSnapshot snapshot;
        services.console().get(collection, id, snapshot);
        return snapshot.data();
    }

    TestHome home;
    QTemporaryDir sample;
    cloud::CloudServices services;
};

// files maps a store path to a file relative to the sample folder. A $fileURL value names a store
// path listed there, $double makes a value floating-point, and $daysAgo gives a time that many
// days before the load.
const QByteArray kSample = R"({
  "files": {"BusinessProfileImages/0A1B2C3D-4E5F-4A6B-8C7D-9E0F1A2B3C4D.jpg": "Pictures/a.jpg"},
  "collections": {
    "Businesses": {
      "b1": {"name": "Trường A", "provinceID": 1, "reviewAvg": 4.5, "rankScore": {"$double": 1},
             "isVerified": false, "website": null, "user": {"userID": "u1", "displayName": "Lan"},
             "createAt": {"$daysAgo": 2},
             "avatarURL": {"$fileURL": "BusinessProfileImages/0A1B2C3D-4E5F-4A6B-8C7D-9E0F1A2B3C4D.jpg"}}
    },
    "Reviews": {"b1_u2": {"rating": 5}}
  }
})";

TEST_F(SeedFileTest, AnEmptyStoreTakesTheSampleWithItsTypesFilesAndAddresses) {
    // Taken before the load, so the $daysAgo time can be measured against it.
    const cloud::Timestamp before = cloud::Timestamp::now();
    ASSERT_FALSE(load(kSample));
    const Fields b1 = stored("Businesses", "b1");
    EXPECT_EQ(b1.at("name").text(), "Trường A");
    EXPECT_EQ(b1.at("provinceID").integer(), 1);
    EXPECT_EQ(b1.at("reviewAvg").doubleValue(), 4.5);
    EXPECT_EQ(b1.at("rankScore").doubleValue(), 1.0); // a whole number tagged as a floating-point one
    // integer() is empty for it, so the value is kept as floating-point only.
    EXPECT_FALSE(b1.at("rankScore").integer());
    EXPECT_EQ(b1.at("isVerified").boolean(), false);
    EXPECT_TRUE(b1.at("website").isNull());
    EXPECT_EQ(b1.at("user").map()->at("displayName").text(), "Lan");
    // Two days in microseconds: 2 × 24 × 3,600 × 1,000,000 = 172,800,000,000.
    const qint64 twoDays = 2LL * 24 * 3600 * 1000000;
    const qint64 age = before.microseconds() - b1.at("createAt").timestamp()->microseconds();
    // One second either way allows for the time that passes between before and the load.
    EXPECT_GE(age, twoDays - 1000000);
    EXPECT_LE(age, twoDays + 1000000);
    EXPECT_EQ(stored("Reviews", "b1_u2").at("rating").integer(), 5);

    // The address is the store's own download address, and the file is there.
    const QUrl avatar(*b1.at("avatarURL").text());
    EXPECT_EQ(avatar,
              services.files().addressOf("BusinessProfileImages/0A1B2C3D-4E5F-4A6B-8C7D-9E0F1A2B3C4D.jpg"));
    // fileOf maps the address back to a local file. An unknown address gives an empty name, and
    // the open below then fails.
    QFile copied(services.files().fileOf(avatar).value_or(QString()));
    ASSERT_TRUE(copied.open(QIODevice::ReadOnly));
    EXPECT_EQ(copied.readAll(), QByteArray("\xFF\xD8\xFF picture"));
    // The learner's alone, as everything under the home.
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(copied.fileName()).constData(), &info), 0);
    // SetUp made the source readable by group and others, yet the copy is 0600, so the source's
    // permissions are not carried over.
    EXPECT_EQ(info.st_mode & 0777, mode_t(0600));
}

TEST_F(SeedFileTest, AStoreWithAnyDocumentIsLeftAsItIs) {
    ASSERT_FALSE(services.console().set("UserFeedbacks", "f1", {{"content", "Góp ý"}}));
    // A store that already holds a document skips the sample without an error.
    ASSERT_FALSE(load(kSample));
    EXPECT_FALSE(services.console().isEmpty());
    // None of the sample went in, not even a collection the store did not hold.
    EXPECT_TRUE(stored("Businesses", "b1").empty());
    EXPECT_EQ(stored("UserFeedbacks", "f1").at("content").text(), "Góp ý");
}

TEST_F(SeedFileTest, AFileTheFormatDoesNotAllowWritesNothing) {
    // Each file breaks one rule. The file cases use the store path a.jpg, so a copy left behind by
    // a refused file would show in the check below.
    const std::vector<std::pair<const char*, QByteArray>> cases = {
        {"not JSON", "{"},
        {"an array value", R"({"collections": {"C": {"d": {"list": [1, 2]}}}})"},
        {"an unknown tag", R"({"collections": {"C": {"d": {"when": {"$now": true}}}}})"},
        {"an address of an unlisted file", R"({"collections": {"C": {"d": {"u": {"$fileURL": "x.jpg"}}}}})"},
        {"a file outside its folder", R"({"files": {"a.jpg": "../a.jpg"}, "collections": {}})"},
        {"a store path that climbs out", R"({"files": {"../a.jpg": "Pictures/a.jpg"}, "collections": {}})"},
        {"a missing file", R"({"files": {"a.jpg": "Pictures/none.jpg"}, "collections": {}})"},
        {"a document that is no object", R"({"collections": {"C": {"d": 3}}})"},
        {"a time beyond any clock", R"({"collections": {"C": {"d": {"when": {"$daysAgo": 1e300}}}}})"},
        {"a time beyond any clock, ahead", R"({"collections": {"C": {"d": {"when": {"$daysAgo": -1e19}}}}})"},
        {"a time beyond the sample's years", R"({"collections": {"C": {"d": {"when": {"$daysAgo": 3650001}}}}})"},
    };
    // Every refusal is InvalidArgument and leaves the store empty, so a refused file writes no
    // document at all.
    for (const auto& [label, json] : cases) {
        const auto error = load(json);
        ASSERT_TRUE(error) << label;
        EXPECT_EQ(error->code(), Code::InvalidArgument) << label;
        EXPECT_TRUE(services.console().isEmpty()) << label;
    }
    // No refused file copied a.jpg into the file store either.
    EXPECT_FALSE(QFileInfo::exists(QDir(services.files().root()).filePath("a.jpg")));
    // A time out of range is named with its place, for the person who wrote the file.
    const auto error = load(R"({"collections": {"C": {"d": {"when": {"$daysAgo": 1e300}}}}})");
    ASSERT_TRUE(error);
    // The message gives the tag, the collection, the document and field path, and the value as
    // read.
    EXPECT_TRUE(error->localizedDescription().contains("the $daysAgo of C/d.when (1e+300)")) << error->localizedDescription().toStdString();
}

// The configured sample is there for the first use of the documents or the files, whichever comes first.
TEST_F(SeedFileTest, TheConfiguredSampleIsThereAtTheFirstUse) {
    const QString path = write(kSample);
    cloud::ServiceConfiguration configuration;
    configuration.seedFile = path;
    {
        // A store built from this configuration has the sample by the time of its first document
        // read.
        cloud::CloudServices started(configuration);
        cloud::DocumentSnapshot snapshot;
        ASSERT_FALSE(started.console().get("Businesses", "b1", snapshot));
        EXPECT_TRUE(snapshot.exists());
    }
    QTemporaryDir otherFolder;
    // A second folder gives an empty store whose first use is files(), and the sample picture is
    // already in it.
    configuration.folder = otherFolder.path();
    cloud::CloudServices started(configuration);
    EXPECT_TRUE(QFileInfo::exists(QDir(started.files().root())
                                      .filePath("BusinessProfileImages/0A1B2C3D-4E5F-4A6B-8C7D-9E0F1A2B3C4D.jpg")));
}

} // namespace
