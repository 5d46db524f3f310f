#include "CloudTestSupport.h"
#include "Platform/Cloud/FileStore.h"
#include "support/TestHome.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace cloudtest;

namespace {

const QByteArray kJpeg = QByteArray("\xFF\xD8\xFF\xE0\x00\x10JFIF", 10) + QByteArray(100, 'p');
const QString kFeedbackPath = "UserFeedbacks/6F1C2B8E-0D3A-4C5B-9E7F-1A2B3C4D5E6F.jpg";
const QString kProfilePath = "BusinessProfileImages/0A1B2C3D-4E5F-4A6B-8C7D-9E0F1A2B3C4D.jpg";

struct PutAnswer {
    bool arrived = false;
    std::optional<cloud::CloudError> error;
    std::optional<cloud::StorageMetadata> metadata;
};

PutAnswer put(cloud::FileStore& files, const QByteArray& bytes, const QString& path) {
    PutAnswer answer;
    files.putData(bytes, path, [&](auto error, auto metadata) {
        answer.arrived = true;
        answer.error = std::move(error);
        answer.metadata = std::move(metadata);
    });
    runUntil([&] { return answer.arrived; });
    return answer;
}

struct URLAnswer {
    bool arrived = false;
    std::optional<cloud::CloudError> error;
    std::optional<QUrl> url;
};

URLAnswer downloadURL(cloud::FileStore& files, const QString& path) {
    URLAnswer answer;
    files.downloadURL(path, [&](auto error, auto url) {
        answer.arrived = true;
        answer.error = std::move(error);
        answer.url = std::move(url);
    });
    runUntil([&] { return answer.arrived; });
    return answer;
}

QByteArray contents(const QUrl& url) {
    QFile file(url.toLocalFile());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(FileStoreTest, UploadThenDownloadAddress) {
    TestHome home;
    cloud::CloudServices services{withAppRules()};
    ASSERT_TRUE(signInWithFacebook(services, "fb-1"));
    for (const QString& path : {kFeedbackPath, kProfilePath}) {
        const auto uploaded = put(services.files(), kJpeg, path);
        ASSERT_TRUE(uploaded.arrived && !uploaded.error) << path.toStdString();
        EXPECT_EQ(uploaded.metadata->path, path);
        EXPECT_EQ(uploaded.metadata->size, kJpeg.size());
        const auto address = downloadURL(services.files(), path);
        ASSERT_TRUE(address.url && !address.error);
        EXPECT_TRUE(address.url->isLocalFile());
        EXPECT_TRUE(address.url->toLocalFile().startsWith(home.path()));
        EXPECT_EQ(contents(*address.url), kJpeg);
    }
    // Another client of the same service finds the file.
    cloud::CloudServices other{withAppRules()};
    EXPECT_TRUE(downloadURL(other.files(), kFeedbackPath).url);
    EXPECT_EQ(
        downloadURL(other.files(), "UserFeedbacks/00000000-0000-4000-8000-000000000000.jpg").error->code(),
        Code::NotFound);
}

TEST(FileStoreTest, RefusedUploads) {
    TestHome home;
    cloud::ServiceConfiguration configuration;
    configuration.maxUploadBytes = 1000;
    cloud::CloudServices signedOut(withAppRules(configuration));
    cloud::CloudServices services(withAppRules(configuration));
    ASSERT_TRUE(signInWithFacebook(services, "fb-1"));
    ASSERT_FALSE(put(services.files(), kJpeg, kFeedbackPath).error);
    const QByteArray png("\x89PNG\r\n\x1a\n0000", 12);
    struct Case {
        const char* label;
        cloud::CloudServices& client;
        QByteArray bytes;
        QString path;
    };
    const std::vector<Case> cases = {
        {"another folder", services, kJpeg, "Avatars/6F1C2B8E-0D3A-4C5B-9E7F-1A2B3C4D5E6F.jpg"},
        {"name not a UUID", services, kJpeg, "UserFeedbacks/photo.jpg"},
        {"not .jpg", services, kJpeg, "UserFeedbacks/6F1C2B8E-0D3A-4C5B-9E7F-1A2B3C4D5E6F.png"},
        {"climbing out", services, kJpeg, "UserFeedbacks/../6F1C2B8E-0D3A-4C5B-9E7F-1A2B3C4D5E6F.jpg"},
        {"trailing line feed", services, kJpeg, "UserFeedbacks/55555555-0D3A-4C5B-9E7F-1A2B3C4D5E6F.jpg\n"},
        {"PNG bytes", services, png, "UserFeedbacks/11111111-0D3A-4C5B-9E7F-1A2B3C4D5E6F.jpg"},
        {"empty", services, QByteArray(), "UserFeedbacks/22222222-0D3A-4C5B-9E7F-1A2B3C4D5E6F.jpg"},
        {"too large", services, kJpeg + QByteArray(1000, 'x'),
         "UserFeedbacks/33333333-0D3A-4C5B-9E7F-1A2B3C4D5E6F.jpg"},
        {"listing image signed out", signedOut, kJpeg, kProfilePath},
        {"over an existing file", services, kJpeg + "other", kFeedbackPath},
    };
    for (const auto& c : cases) {
        const auto answer = put(c.client.files(), c.bytes, c.path);
        ASSERT_TRUE(answer.arrived) << c.label;
        EXPECT_EQ(answer.error ? std::optional(answer.error->code()) : std::nullopt, Code::PermissionDenied)
            << c.label;
    }
    EXPECT_EQ(contents(*downloadURL(services.files(), kFeedbackPath).url), kJpeg);
    EXPECT_FALSE(downloadURL(services.files(), "UserFeedbacks/11111111-0D3A-4C5B-9E7F-1A2B3C4D5E6F.jpg").url);
    EXPECT_EQ(downloadURL(services.files(), kFeedbackPath + "\n").error->code(), Code::PermissionDenied);
    // A feedback picture needs no account.
    EXPECT_FALSE(
        put(signedOut.files(), kJpeg, "UserFeedbacks/44444444-0D3A-4C5B-9E7F-1A2B3C4D5E6F.jpg").error);
}

TEST(FileStoreTest, OfflineAndFailNextSwitches) {
    TestHome home;
    cloud::CloudServices services{withAppRules()};
    services.files().switches().setOffline(true);
    EXPECT_EQ(put(services.files(), kJpeg, kFeedbackPath).error->code(), Code::Unavailable);
    services.files().switches().setOffline(false);
    services.files().switches().failNextCall();
    EXPECT_EQ(put(services.files(), kJpeg, kFeedbackPath).error->code(), Code::Internal);
    EXPECT_FALSE(put(services.files(), kJpeg, kFeedbackPath).error);
    services.files().switches().failNextCall();
    EXPECT_TRUE(downloadURL(services.files(), kFeedbackPath).error);
    EXPECT_TRUE(downloadURL(services.files(), kFeedbackPath).url);
}

} // namespace
