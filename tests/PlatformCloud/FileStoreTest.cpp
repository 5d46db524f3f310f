#include "Platform/Cloud/FileStore.h"
#include "CloudTestSupport.h"
#include "Platform/Cloud/ServiceDatabase.h"
#include "Platform/Cloud/ValueCodec.h"
#include "Platform/Foundation/Folders.h"
#include "Platform/Foundation/SafeFile.h"
#include "Platform/Net/JpegLayout.h"
#include "Platform/Foundation/ManualClock.h"
#include "support/JpegBytes.h"
#include "support/TestHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <sys/inotify.h>
#include <unistd.h>

using namespace cloudtest;

namespace {

// Made once the application exists: the JPEG writer is a plug-in.
const QByteArray& jpeg() {
    static const QByteArray bytes = jpegPicture();
    return bytes;
}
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

WriteAnswer removeFile(cloud::FileStore& files, const QString& path) {
    return waitWrite([&](auto completion) { files.deleteFile(path, std::move(completion)); });
}

QByteArray contents(const cloud::FileStore& files, const QUrl& url) {
    QFile file(files.fileOf(url).value_or(QString()));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QSize pictureSize(const QByteArray& bytes) {
    return QImage::fromData(bytes, "JPG").size();
}

TEST(FileStoreTest, UploadThenDownloadAddress) {
    TestHome home;
    cloud::CloudServices services{withAppRules()};
    ASSERT_TRUE(signInWithFacebook(services, "fb-1"));
    for (const QString& path : {kFeedbackPath, kProfilePath}) {
        const auto uploaded = put(services.files(), jpeg(), path);
        ASSERT_TRUE(uploaded.arrived && !uploaded.error) << path.toStdString();
        EXPECT_EQ(uploaded.metadata->path, path);
        // The uploader has the address with the answer, whoever may ask for it later.
        const QUrl address = uploaded.metadata->downloadURL;
        // The store's address, which names no folder of the home.
        EXPECT_EQ(address, services.files().addressOf(path));
        EXPECT_FALSE(address.toString().contains(home.path()));
        // The store keeps its own encoding of the picture.
        EXPECT_EQ(uploaded.metadata->size, contents(services.files(), address).size());
        EXPECT_EQ(pictureSize(contents(services.files(), address)), pictureSize(jpeg()));
    }
    // Another client of the same service finds the file.
    cloud::CloudServices other{withAppRules()};
    EXPECT_TRUE(downloadURL(other.files(), kProfilePath).url);
    EXPECT_EQ(downloadURL(other.files(), "BusinessProfileImages/00000000-0000-4000-8000-000000000000.jpg")
                  .error->code(),
              Code::NotFound);
}

// An address of the store names a stored path, not a place on the disk: the store's own form, and the file
// addresses earlier versions handed out (the home's full path, whatever home that was), are read against this
// store's folder. No address leads outside it: not by a step back, an escape, a host, nor a link.
TEST(FileStoreTest, AnAddressNamesAStoredPathWhereverTheHomeIs) {
    TestHome home;
    QTemporaryDir outside;
    cloud::CloudServices services{withAppRules()};
    const cloud::FileStore& files = services.files();
    const QString root = files.root();
    const QString banner = "PromotionAds/Khuyến mãi 1.png";
    for (const QString& path : {banner, QString("PromotionAds/x.png")}) {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(QDir(root).filePath(path)).path()));
        QFile file(QDir(root).filePath(path));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    {
        QFile secret(outside.filePath("secret.png"));
        ASSERT_TRUE(secret.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(QFile::link(outside.filePath("secret.png"), QDir(root).filePath("PromotionAds/link.png")));
    ASSERT_TRUE(QFile::link(outside.path(), QDir(root).filePath("Linked")));
    const QString earlierHome = "/home/người khác/Library/CloudService/Files/";
    struct Case {
        const char* label;
        QUrl address;
        std::optional<QString> path;
        bool readable;
    };
    const std::vector<Case> cases = {
        {"the store's address", files.addressOf(banner), banner, true},
        {"the store's address as stored", QUrl(files.addressOf(banner).toString(QUrl::FullyEncoded)), banner,
         true},
        {"an earlier version's, this home", QUrl::fromLocalFile(QDir(root).filePath(banner)), banner, true},
        {"an earlier version's, another home", QUrl::fromLocalFile(earlierHome + banner), banner, true},
        {"an earlier version's as stored",
         QUrl(QUrl::fromLocalFile(earlierHome + banner).toString(QUrl::FullyEncoded)), banner, true},
        {"an earlier version's, a step back inside",
         QUrl::fromLocalFile(earlierHome + "Offers/../PromotionAds/x.png"), "PromotionAds/x.png", true},
        {"an absolute path is one of the store's", QUrl("filestore:///etc/passwd"), "etc/passwd", false},
        {"a file the store does not hold", files.addressOf("PromotionAds/none.png"), "PromotionAds/none.png",
         false},
        {"a link to a file outside", files.addressOf("PromotionAds/link.png"), "PromotionAds/link.png",
         false},
        {"a linked folder outside", files.addressOf("Linked/secret.png"), "Linked/secret.png", false},
        {"steps back", QUrl("filestore:/PromotionAds/../../cloud.sqlite"), std::nullopt, false},
        {"steps back, escaped", QUrl("filestore:/PromotionAds/%2E%2E/%2E%2E/cloud.sqlite"), std::nullopt,
         false},
        {"an empty step", QUrl("filestore:///PromotionAds//x.png"), std::nullopt, false},
        {"a host", QUrl("filestore://PromotionAds/x.png"), std::nullopt, false},
        {"a query", QUrl("filestore:/PromotionAds/x.png?v=2"), std::nullopt, false},
        {"no path", QUrl("filestore:/"), std::nullopt, false},
        {"an earlier version's, stepping out", QUrl::fromLocalFile(QDir(root).filePath("../cloud.sqlite")),
         std::nullopt, false},
        {"an earlier version's, stepping out of another home",
         QUrl::fromLocalFile(earlierHome + "../cloud.sqlite"), std::nullopt, false},
        {"an earlier version's folder itself", QUrl::fromLocalFile(earlierHome), std::nullopt, false},
        {"a file of the machine", QUrl::fromLocalFile("/etc/passwd"), std::nullopt, false},
        {"a web address", QUrl("https://tarvela.app/PromotionAds/x.png"), std::nullopt, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(files.pathOf(c.address), c.path) << c.label;
        EXPECT_EQ(files.isDownloadURL(c.address), c.path.has_value()) << c.label;
        const std::optional<QString> file = files.fileOf(c.address);
        EXPECT_EQ(file.has_value(), c.readable) << c.label;
        if (file && c.path) {
            EXPECT_EQ(*file, QFileInfo(QDir(root).filePath(*c.path)).canonicalFilePath()) << c.label;
        }
    }
}

// An upload is written aside before it takes its name. Killed in between, it leaves that temporary (up to a
// picture's size) among the store's files, which the store itself never names: it has the shape of the
// program's temporaries, which the walk of the next start removes, and nothing else of the store goes.
TEST(FileStoreTest, AKilledUploadsTemporaryIsRemovedByTheNextStart) {
    TestHome home;
    cloud::CloudServices services{withAppRules()};
    ASSERT_TRUE(signInWithFacebook(services, "fb-1"));
    ASSERT_FALSE(put(services.files(), jpeg(), kProfilePath).error);
    const QString stored = QDir(services.files().root()).filePath(kProfilePath);
    const QString folder = QFileInfo(stored).absolutePath();

    // The names the next upload makes in the folder, as the system tells them.
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(::inotify_add_watch(watch, QFile::encodeName(folder).constData(), IN_CREATE), 0);
    const QString next = "BusinessProfileImages/0A1B2C3D-4E5F-4A6B-8C7D-9E0F1A2B3C4E.jpg";
    ASSERT_FALSE(put(services.files(), jpeg(), next).error);
    QStringList made;
    alignas(inotify_event) char events[4096];
    const ssize_t length = ::read(watch, events, sizeof events);
    for (ssize_t at = 0; at < length;) {
        const auto* event = reinterpret_cast<const inotify_event*>(events + at);
        if (event->len > 0)
            made << QFile::decodeName(event->name);
        at += ssize_t(sizeof(inotify_event) + event->len);
    }
    ::close(watch);
    ASSERT_EQ(made.size(), 1) << made.join(", ").toStdString();
    const QString temporary = QDir(folder).filePath(made.first());
    EXPECT_NE(temporary, QDir(services.files().root()).filePath(next));

    // Left by a kill, with a person's own file of a like name beside it.
    for (const QString& path : {temporary, stored + ".before"}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(jpeg());
    }
    platform::folders::keepLibraryPrivate(platform::safefile::removeIfLeftover);
    EXPECT_FALSE(QFileInfo::exists(temporary)) << temporary.toStdString();
    for (const QString& path : {stored, stored + ".before", QDir(services.files().root()).filePath(next)})
        EXPECT_TRUE(QFileInfo::exists(path)) << path.toStdString();
}

// Who may ask for a stored picture's address: a listing's is public, a learner's feedback picture (often a
// screenshot) is for administrators only, also for a modified client that knows its name.
TEST(FileStoreTest, FeedbackPicturesAreForAdministratorsOnly) {
    TestHome home;
    cloud::CloudServices guest{withAppRules()};
    cloud::CloudServices learner{withAppRules()};
    ASSERT_TRUE(signInWithFacebook(learner, "fb-learner"));
    const auto sent = put(guest.files(), jpeg(), kFeedbackPath);
    ASSERT_TRUE(sent.metadata) << "a guest sends feedback with a picture";
    EXPECT_FALSE(sent.metadata->downloadURL.isEmpty());
    ASSERT_FALSE(put(learner.files(), jpeg(), kProfilePath).error);
    cloud::CloudServices administrator{withAppRules()};
    ASSERT_TRUE(signInAsAdministrator(administrator));
    struct Case {
        const char* caller;
        cloud::CloudServices& client;
        QString path;
        bool allowed;
    };
    const std::vector<Case> cases = {
        {"guest", guest, kFeedbackPath, false},
        {"signed-in learner", learner, kFeedbackPath, false},
        {"administrator", administrator, kFeedbackPath, true},
        {"guest", guest, kProfilePath, true},
        {"signed-in learner", learner, kProfilePath, true},
        {"administrator", administrator, kProfilePath, true},
    };
    for (const auto& c : cases) {
        const auto answer = downloadURL(c.client.files(), c.path);
        EXPECT_EQ(bool(answer.url), c.allowed) << c.caller << " " << c.path.toStdString();
        if (!c.allowed) {
            EXPECT_EQ(answer.error->code(), Code::PermissionDenied) << c.caller;
        }
    }
}

TEST(FileStoreTest, RefusedUploads) {
    TestHome home;
    cloud::ServiceConfiguration configuration;
    configuration.maxUploadBytes = 1000;
    cloud::CloudServices signedOut(withAppRules(configuration));
    cloud::CloudServices services(withAppRules(configuration));
    ASSERT_TRUE(signInWithFacebook(services, "fb-1"));
    const auto first = put(services.files(), jpeg(), kFeedbackPath);
    ASSERT_TRUE(first.metadata);
    const QByteArray firstStored = contents(services.files(), first.metadata->downloadURL);
    const QByteArray png("\x89PNG\r\n\x1a\n0000", 12);
    struct Case {
        const char* label;
        cloud::CloudServices& client;
        QByteArray bytes;
        QString path;
    };
    const std::vector<Case> cases = {
        {"another folder", services, jpeg(), "Avatars/6F1C2B8E-0D3A-4C5B-9E7F-1A2B3C4D5E6F.jpg"},
        {"name not a UUID", services, jpeg(), "UserFeedbacks/photo.jpg"},
        {"not .jpg", services, jpeg(), "UserFeedbacks/6F1C2B8E-0D3A-4C5B-9E7F-1A2B3C4D5E6F.png"},
        {"climbing out", services, jpeg(), "UserFeedbacks/../6F1C2B8E-0D3A-4C5B-9E7F-1A2B3C4D5E6F.jpg"},
        {"trailing line feed", services, jpeg(), "UserFeedbacks/55555555-0D3A-4C5B-9E7F-1A2B3C4D5E6F.jpg\n"},
        {"PNG bytes", services, png, "UserFeedbacks/11111111-0D3A-4C5B-9E7F-1A2B3C4D5E6F.jpg"},
        {"empty", services, QByteArray(), "UserFeedbacks/22222222-0D3A-4C5B-9E7F-1A2B3C4D5E6F.jpg"},
        {"too large", services, jpeg() + QByteArray(1000, 'x'),
         "UserFeedbacks/33333333-0D3A-4C5B-9E7F-1A2B3C4D5E6F.jpg"},
        {"listing image signed out", signedOut, jpeg(), kProfilePath},
        {"over an existing file", services, jpeg() + "other", kFeedbackPath},
    };
    for (const auto& c : cases) {
        const auto answer = put(c.client.files(), c.bytes, c.path);
        ASSERT_TRUE(answer.arrived) << c.label;
        EXPECT_EQ(answer.error ? std::optional(answer.error->code()) : std::nullopt, Code::PermissionDenied)
            << c.label;
    }
    EXPECT_EQ(contents(services.files(), first.metadata->downloadURL), firstStored);
    EXPECT_FALSE(QFileInfo::exists(
        QDir(services.files().root()).filePath("UserFeedbacks/11111111-0D3A-4C5B-9E7F-1A2B3C4D5E6F.jpg")));
    EXPECT_EQ(downloadURL(services.files(), kFeedbackPath + "\n").error->code(), Code::PermissionDenied);
    // A feedback picture needs no account.
    EXPECT_FALSE(
        put(signedOut.files(), jpeg(), "UserFeedbacks/44444444-0D3A-4C5B-9E7F-1A2B3C4D5E6F.jpg").error);
}

// The JPEG's stated size (its baseline frame header) changed, the picture data left as it is.
QByteArray withStatedSize(QByteArray bytes, int width, int height) {
    const qsizetype frame = bytes.indexOf(QByteArray("\xFF\xC0", 2));
    EXPECT_GT(frame, 0);
    const char size[] = {char(height >> 8), char(height & 0xFF), char(width >> 8), char(width & 0xFF)};
    bytes.replace(frame + 5, 4, QByteArray(size, 4));
    return bytes;
}

// Only pictures as the app makes them are stored: a sequential JPEG by its content (whatever the name says)
// of a few scans and segments, nothing behind its end, of sane dimensions, no larger than such a picture is,
// that decodes. What is stored is the service's own encoding of the picture: nothing else the bytes carried.
TEST(FileStoreTest, UploadsMustBePicturesOfSaneSize) {
    TestHome home;
    cloud::ServiceConfiguration configuration;
    configuration.maxUploadsPerWindow = 100;
    cloud::CloudServices services{withAppRules(configuration)};
    ASSERT_TRUE(signInWithFacebook(services, "fb-1"));
    const QByteArray photo = jpegPicture(QSize(1200, 900), Qt::darkCyan);
    const QByteArray carried = QByteArray("carried inside the picture. ").repeated(2400);
    // The photo's coded data replaced by text: a decoder reads it as a grey picture.
    QByteArray textAsScan = photo;
    {
        const qsizetype scan = textAsScan.indexOf(QByteArray("\xFF\xDA", 2));
        ASSERT_GT(scan, 0);
        const qsizetype data = scan + 2 + ((uchar(textAsScan[scan + 2]) << 8) | uchar(textAsScan[scan + 3]));
        const qsizetype end = textAsScan.size() - 2;
        textAsScan.replace(data, end - data, carried.left(end - data));
    }
    struct Case {
        const char* label;
        QByteArray bytes;
        bool stored;
        QByteArray notKept = {}; // what the stored file must not hold
    };
    const std::vector<Case> cases = {
        {"a small picture", jpeg(), true},
        {"a photo", photo, true},
        {"a tall screenshot as a listing's picture", jpegPicture({3000, 6500}), true},
        {"the JPEG marker, then anything", QByteArray("\xFF\xD8\xFF\xE0", 4) + QByteArray(4096, 'j'), false},
        {"a picture with megabytes behind it", jpeg() + QByteArray(3 * 1024 * 1024, 'x'), false},
        {"a photo with 1 MiB behind its end", photo + QByteArray(1024 * 1024, '\0'), false},
        {"a PNG at a .jpg path", jpegbytes::encoded({64, 48}, false, "png"), false},
        {"a GIF at a .jpg path",
         QByteArray::fromHex("47494638396110000c00f00000ff000000000021f904000000"
                             "00002c0000000010000c0000020c848fa9cbed0fa39cb4da6b0a003b"),
         false},
        {"a BMP at a .jpg path", jpegbytes::encoded({64, 48}, false, "bmp"), false},
        {"a progressive JPEG of 200 scans", jpegbytes::withScans({256, 128}, 200), false},
        {"a progressive JPEG as Qt writes it", jpegbytes::encoded({256, 128}, true), false},
        {"every segment but nothing decodes", jpegbytes::withoutQuantizationTables(photo), false},
        {"a side over 16384 pixels", withStatedSize(jpeg(), 20000, 6), false},
        {"over 24 megapixels", jpegPicture({6000, 4096}), false},
        {"no pixels", withStatedSize(jpeg(), 0, 6), false},
        {"a GIF", QByteArray("GIF89a\x01\x00\x01\x00\x00\x00\x00;", 14), false},
        {"1 MiB in application segments", jpegbytes::withSegments(photo, 17, 0xE1, carried.left(62000)),
         false},
        {"application segments within the bound",
         jpegbytes::withSegments(photo, 3, 0xE1, carried.left(50000)), true, carried.left(40)},
        {"text in place of the coded data", textAsScan, true, carried.left(40)},
        // Last: a reader that is not spared them takes seconds.
        {"80,000 empty comment segments", jpegbytes::withSegments(photo, 80000, 0xFE), false},
    };
    int number = 0;
    for (const auto& c : cases) {
        ASSERT_FALSE(c.bytes.isEmpty()) << c.label;
        const QString path = QStringLiteral("BusinessProfileImages/%1-0D3A-4C5B-9E7F-1A2B3C4D5E6F.jpg")
                                 .arg(++number, 8, 10, QLatin1Char('0'));
        const auto answer = put(services.files(), c.bytes, path);
        ASSERT_TRUE(answer.arrived) << c.label;
        EXPECT_EQ(!answer.error, c.stored) << c.label;
        if (!c.stored) {
            EXPECT_EQ(answer.error->code(), Code::PermissionDenied) << c.label;
            continue;
        }
        ASSERT_TRUE(answer.metadata) << c.label;
        const QByteArray kept = contents(services.files(), answer.metadata->downloadURL);
        EXPECT_EQ(pictureSize(kept), pictureSize(c.bytes)) << c.label;
        // A picture the service stored passes its own walk again.
        EXPECT_TRUE(platform::net::JpegLayout::read(kept, QRVServiceRules::kMaxPictureScans,
                                                    QRVServiceRules::kMaxPictureSegments)
                        .wellFormed)
            << c.label;
        if (!c.notKept.isEmpty()) {
            EXPECT_FALSE(kept.contains(c.notKept)) << c.label;
        }
    }
}

// Rules whose look at an upload's contents waits until the test lets it go, noting the thread it ran on.
class HeldRules : public QRVServiceRules {
public:
    std::optional<cloud::CloudError> checkUploadedBytes(const QString& path,
                                                        QByteArray& bytes) const override {
        onMainThread = QThread::currentThread() == QCoreApplication::instance()->thread();
        entered.release();
        if (!onMainThread) // held on the main loop, the test could never let it go
            release.acquire();
        return QRVServiceRules::checkUploadedBytes(path, bytes);
    }
    mutable QSemaphore entered;
    mutable QSemaphore release;
    mutable std::atomic<bool> onMainThread{true};
};

// The look at an upload's contents (a decode) runs off the main loop: while it runs, the service answers
// other calls.
TEST(FileStoreTest, AnUploadIsCheckedOffTheMainLoop) {
    TestHome home;
    auto rules = std::make_shared<HeldRules>();
    cloud::ServiceConfiguration configuration;
    configuration.rules = rules;
    cloud::CloudServices services{configuration};
    ASSERT_TRUE(signInWithFacebook(services, "fb-1"));
    PutAnswer held;
    services.files().putData(jpeg(), kProfilePath, [&](auto error, auto metadata) {
        held.arrived = true;
        held.error = std::move(error);
        held.metadata = std::move(metadata);
    });
    ASSERT_TRUE(runUntil([&] { return rules->entered.available() > 0; }));
    EXPECT_FALSE(rules->onMainThread);
    // The main loop goes on: another call is answered meanwhile.
    EXPECT_EQ(downloadURL(services.files(), kFeedbackPath).error->code(), Code::PermissionDenied);
    EXPECT_FALSE(held.arrived);
    rules->release.release();
    ASSERT_TRUE(runUntil([&] { return held.arrived; }));
    EXPECT_FALSE(held.error);
    EXPECT_EQ(pictureSize(contents(services.files(), held.metadata->downloadURL)), pictureSize(jpeg()));
}

// The app's rules with a budget of the given uploads in ten minutes.
cloud::ServiceConfiguration withUploadBudget(int uploads) {
    cloud::ServiceConfiguration configuration;
    configuration.maxUploadsPerWindow = uploads;
    configuration.uploadWindowSeconds = 600;
    return withAppRules(configuration);
}

QString feedbackPicture(int n) {
    return QStringLiteral("UserFeedbacks/%1-0D3A-4C5B-9E7F-1A2B3C4D5E6F.jpg").arg(n, 8, 10, QLatin1Char('0'));
}

// Each caller has a budget of uploads over a window; the window's end gives it back.
TEST(FileStoreTest, EachCallerHasAnUploadBudgetOverAWindow) {
    TestHome home;
    platform::ManualClock clock;
    cloud::CloudServices guest{withUploadBudget(3)};
    cloud::CloudServices learner{withUploadBudget(3)};
    ASSERT_TRUE(signInWithFacebook(learner, "fb-learner"));
    struct Case {
        const char* label;
        cloud::CloudServices& client;
        double after; // seconds the clock moves first
        std::optional<Code> expected;
    };
    const std::vector<Case> cases = {
        {"first", guest, 0, std::nullopt},
        {"second", guest, 100, std::nullopt},
        {"third", guest, 100, std::nullopt},
        {"the n+1-th within the window", guest, 100, Code::ResourceExhausted},
        {"another caller", learner, 0, std::nullopt},
        {"the first has left the window", guest, 301, std::nullopt},
        {"the window is full again", guest, 0, Code::ResourceExhausted},
    };
    int number = 0;
    for (const auto& c : cases) {
        clock.advance(c.after);
        const auto answer = put(c.client.files(), jpeg(), feedbackPicture(++number));
        ASSERT_TRUE(answer.arrived) << c.label;
        EXPECT_EQ(answer.error ? std::optional(answer.error->code()) : std::nullopt, c.expected) << c.label;
    }
}

// Only stored uploads take from the budget: one whose contents are refused takes nothing. The budget is the
// service's own, kept in its database: a restart gives no fresh one, and a refusal carries when it frees.
TEST(FileStoreTest, OnlyStoredUploadsTakeFromTheBudgetAndARestartKeepsIt) {
    TestHome home;
    platform::ManualClock clock;
    auto services = std::make_unique<cloud::CloudServices>(withUploadBudget(2));
    int number = 0;
    auto upload = [&](const QByteArray& bytes) {
        return put(services->files(), bytes, feedbackPicture(++number));
    };
    for (const QByteArray& refused : {QByteArray("not a picture at all"), jpeg().left(40)}) {
        const auto answer = upload(refused);
        ASSERT_TRUE(answer.arrived);
        ASSERT_TRUE(answer.error);
        EXPECT_NE(answer.error->code(), Code::ResourceExhausted);
    }
    ASSERT_FALSE(upload(jpeg()).error);
    ASSERT_FALSE(upload(jpeg()).error);

    struct Case {
        const char* what;
        std::function<void()> before;
        std::optional<double> retryAfter; // none: stored
    };
    const std::vector<Case> cases = {
        {"the budget is spent", [] {}, 600},
        {"the service started again",
         [&] {
             services.reset();
             services = std::make_unique<cloud::CloudServices>(withUploadBudget(2));
         },
         600},
        {"a minute later", [&] { clock.advance(60); }, 540},
        {"the uploads have left the window", [&] { clock.advance(541); }, std::nullopt},
        {"a while later", [&] { clock.advance(100); }, std::nullopt},
        {"spent again", [] {}, 500},
    };
    for (const Case& c : cases) {
        c.before();
        const auto answer = upload(jpeg());
        ASSERT_TRUE(answer.arrived) << c.what;
        EXPECT_EQ(answer.error ? std::optional(answer.error->code()) : std::nullopt,
                  c.retryAfter ? std::optional(Code::ResourceExhausted) : std::nullopt)
            << c.what;
        if (c.retryAfter && answer.error) {
            ASSERT_TRUE(answer.error->retryAfterSeconds()) << c.what;
            EXPECT_NEAR(*answer.error->retryAfterSeconds(), *c.retryAfter, 1) << c.what;
        }
    }
}

// An uploaded file that no document names once its grant is over is removed; a file a document names in a
// picture field (by path, or by address however its letters are escaped), one within its grant and one the
// store has no record of stay. A path that only a comment's text quotes keeps nothing.
TEST(FileStoreTest, UploadsNoDocumentNamesAreRemovedAfterTheirGrant) {
    TestHome home;
    platform::ManualClock clock;
    cloud::ServiceConfiguration configuration;
    configuration.uploadGrantSeconds = 600;
    cloud::CloudServices services{withAppRules(configuration)};
    cloud::FileStore& files = services.files();
    auto picture = [](const char* folder, int n) {
        return QStringLiteral("%1/%2-0D3A-4C5B-9E7F-1A2B3C4D5E6F.jpg")
            .arg(folder)
            .arg(n, 8, 10, QLatin1Char('0'));
    };
    auto address = [&](const QString& path) { return files.addressOf(path).toString(QUrl::FullyEncoded); };
    const QString feedback = picture("UserFeedbacks", 1);
    const QString orphan = picture("UserFeedbacks", 2);
    const QString byAddress = picture("BusinessProfileImages", 3);
    const QString byPath = picture("BusinessProfileImages", 4);
    const QString late = picture("UserFeedbacks", 5);
    const QString makers = picture("BusinessProfileImages", 6);
    const QString quoted = picture("UserFeedbacks", 7);
    const QString escaped = picture("BusinessProfileImages", 8);
    const auto learner = signInWithFacebook(services, "fb-1");
    ASSERT_TRUE(learner);
    for (const QString& path : {feedback, orphan, byAddress, byPath, quoted, escaped})
        ASSERT_FALSE(put(files, jpeg(), path).error) << path.toStdString();
    ASSERT_TRUE(add(services.documents(), "UserFeedbacks",
                    {{"content", cloud::Value("Ảnh lỗi")},
                     {"imagePath", cloud::Value(feedback)},
                     {"imageURL", cloud::Value(address(feedback))}})
                    .ok());
    ASSERT_FALSE(
        services.console().set("PromotionAds", "banner", {{"bannerURL", cloud::Value(address(byAddress))}}));
    ASSERT_FALSE(services.console().set("Offers", "offer", {{"bannerURL", cloud::Value(byPath)}}));
    // The address as a reader resolves it: "%44" is the letter D of the file's name.
    QString escapedAddress = address(escaped);
    ASSERT_EQ(escapedAddress.count("0D3A"), 1);
    escapedAddress.replace("0D3A", "0%443A");
    ASSERT_FALSE(
        services.console().set("Notifications", "news", {{"imageURL", cloud::Value(escapedAddress)}}));
    // Comments that quote the picture, by path and by address: words, not pictures.
    for (const QString& quote : {quoted, address(quoted)})
        ASSERT_TRUE(add(services.documents(), "QuestionComments",
                        {{"content", cloud::Value(quote)},
                         {"questionID", cloud::Value(7)},
                         {"user", cloud::Value(cloud::Fields{{"userID", cloud::Value(learner->uid())}})}})
                        .ok());
    {
        QFile file(QDir(files.root()).filePath(makers));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(jpeg());
    }
    clock.advance(300);
    ASSERT_FALSE(put(files, jpeg(), late).error);
    auto stored = [&](const QString& path) { return QFileInfo::exists(QDir(files.root()).filePath(path)); };
    for (const QString& path : {feedback, orphan, byAddress, byPath, late, makers, quoted, escaped})
        EXPECT_TRUE(stored(path)) << "within its grant: " << path.toStdString();

    clock.advance(300); // the store's sweep comes round
    EXPECT_FALSE(stored(orphan));
    EXPECT_FALSE(stored(quoted)) << "only a comment's text quotes it";
    for (const QString& path : {feedback, byAddress, byPath, late, makers, escaped})
        EXPECT_TRUE(stored(path)) << path.toStdString();
    // The name is free again, and nobody is recorded as its uploader.
    EXPECT_FALSE(put(files, jpeg(), orphan).error);

    clock.advance(600);
    EXPECT_FALSE(stored(late));
    EXPECT_FALSE(stored(orphan));
    for (const QString& path : {feedback, byAddress, byPath, makers, escaped})
        EXPECT_TRUE(stored(path)) << path.toStdString();
    // A document that no longer names its picture lets it go, and so does one removed.
    ASSERT_FALSE(services.console().set("PromotionAds", "banner", {{"bannerURL", cloud::Value("")}}));
    EXPECT_EQ(files.removeUnnamedFiles(), 1);
    EXPECT_FALSE(stored(byAddress));
    ASSERT_TRUE(signInAsAdministrator(services));
    ASSERT_TRUE(remove(services.documents(), "Offers", "offer").ok());
    EXPECT_EQ(files.removeUnnamedFiles(), 1);
    EXPECT_FALSE(stored(byPath));
}

// The store's sweep looks at the unnamed uploads a few at a time, each step its own turn of the main loop:
// it goes on until it has looked at them all, past the first steps, and keeps a named one among them.
TEST(FileStoreTest, TheSweepGoesThroughEveryUnnamedUploadAFewAtATime) {
    TestHome home;
    platform::ManualClock clock;
    cloud::ServiceConfiguration configuration;
    configuration.uploadGrantSeconds = 600;
    configuration.maxUploadsPerWindow = 100;
    cloud::CloudServices services{withAppRules(configuration)};
    cloud::FileStore& files = services.files();
    QStringList uploaded;
    for (int n = 1; n <= 80; ++n) {
        uploaded << feedbackPicture(n);
        ASSERT_FALSE(put(files, jpeg(), uploaded.last()).error) << n;
    }
    // Named by a document, and last in the sweep's order.
    ASSERT_FALSE(
        services.console().set("UserFeedbacks", "report", {{"imagePath", cloud::Value(uploaded.last())}}));
    const QDir folder(QDir(files.root()).filePath("UserFeedbacks"));
    auto left = [&] { return folder.entryList(QDir::Files).size(); };
    clock.advance(600); // the store's sweep comes round
    runUntil([&] { return left() == 1; });
    EXPECT_EQ(left(), 1);
    EXPECT_TRUE(QFileInfo::exists(QDir(files.root()).filePath(uploaded.last())));
}

// A store an earlier version kept has no record of which documents name which files: it is made once, when
// the store opens, reading only the documents of collections that may name a file (not the comments), and
// the sweep then keeps what the documents name.
TEST(FileStoreTest, AStoreOfAnEarlierVersionHasItsNamedFilesRecordedOnce) {
    TestHome home;
    platform::ManualClock clock;
    cloud::ServiceConfiguration configuration;
    configuration.uploadGrantSeconds = 600;
    const QString named = "UserFeedbacks/00000001-0D3A-4C5B-9E7F-1A2B3C4D5E6F.jpg";
    const QString orphan = "UserFeedbacks/00000002-0D3A-4C5B-9E7F-1A2B3C4D5E6F.jpg";
    QString root;
    {
        cloud::CloudServices earlier{withAppRules(configuration)};
        root = earlier.files().root();
        for (const QString& path : {named, orphan})
            ASSERT_FALSE(put(earlier.files(), jpeg(), path).error);
        ASSERT_FALSE(earlier.console().set("UserFeedbacks", "report", {{"imagePath", cloud::Value(named)}}));
        std::vector<std::pair<QString, cloud::Fields>> comments;
        for (int n = 0; n < 20; ++n)
            comments.push_back({QString("comment%1").arg(n), {{"content", cloud::Value(named)}}});
        ASSERT_FALSE(earlier.console().set("QuestionComments", comments));
    }
    {
        cloud::ServiceDatabase db(QDir(home.path()).filePath("Library/CloudService/cloud.sqlite"));
        for (const char* sql :
             {"DROP TABLE file_claims", "DROP TABLE unclaimed_uploads", "DROP TABLE claims_through"}) {
            auto drop = db.statement(sql);
            ASSERT_TRUE(drop && drop->run()) << sql;
        }
    }
    cloud::CloudServices later{withAppRules(configuration)};
    EXPECT_EQ(later.files().documentsDecoded(), 1);
    clock.advance(600); // the store's sweep comes round
    EXPECT_TRUE(QFileInfo::exists(QDir(root).filePath(named)));
    EXPECT_FALSE(QFileInfo::exists(QDir(root).filePath(orphan)));
}

// A listing's picture is removed by the account that uploaded it or by an administrator; a feedback picture,
// and a file nobody is recorded as uploading (the sample's), by an administrator only.
TEST(FileStoreTest, PicturesAreRemovedByTheirUploaderOrAnAdministrator) {
    TestHome home;
    cloud::CloudServices guest{withAppRules()};
    cloud::CloudServices other{withAppRules()};
    ASSERT_TRUE(signInWithFacebook(other, "fb-other"));
    cloud::CloudServices owner{withAppRules()};
    ASSERT_TRUE(signInWithFacebook(owner, "fb-owner"));
    cloud::CloudServices administrator{withAppRules()};
    ASSERT_TRUE(signInAsAdministrator(administrator));
    auto listingPicture = [](int n) {
        return QStringLiteral("BusinessProfileImages/%1-4E5F-4A6B-8C7D-9E0F1A2B3C4D.jpg")
            .arg(n, 8, 10, QLatin1Char('0'));
    };
    for (int n = 1; n <= 3; ++n)
        ASSERT_FALSE(put(owner.files(), jpeg(), listingPicture(n)).error);
    ASSERT_FALSE(put(owner.files(), jpeg(), kFeedbackPath).error);
    // Put there by the maker, as the sample's pictures are.
    const QString unrecorded = listingPicture(9);
    {
        QFile file(QDir(owner.files().root()).filePath(unrecorded));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(jpeg());
    }
    struct Case {
        const char* caller;
        cloud::CloudServices& client;
        QString path;
        std::optional<Code> expected;
    };
    const std::vector<Case> cases = {
        {"guest", guest, listingPicture(1), Code::PermissionDenied},
        {"another account", other, listingPicture(1), Code::PermissionDenied},
        {"its uploader", owner, listingPicture(1), std::nullopt},
        {"its uploader again: gone, it is nobody's", owner, listingPicture(1), Code::PermissionDenied},
        {"an administrator", administrator, listingPicture(2), std::nullopt},
        {"the uploader of a feedback picture", owner, kFeedbackPath, Code::PermissionDenied},
        {"an administrator, feedback", administrator, kFeedbackPath, std::nullopt},
        {"an owner, a file of nobody's", owner, unrecorded, Code::PermissionDenied},
        {"an administrator, a file of nobody's", administrator, unrecorded, std::nullopt},
        {"a path outside the folders", administrator, "cloud.sqlite", Code::PermissionDenied},
        {"climbing out", owner, "BusinessProfileImages/../../cloud.sqlite", Code::PermissionDenied},
        {"never stored", administrator, listingPicture(7), Code::NotFound},
    };
    for (const auto& c : cases) {
        const auto answer = removeFile(c.client.files(), c.path);
        ASSERT_TRUE(answer.arrived) << c.caller;
        EXPECT_EQ(answer.code(), c.expected) << c.caller << " " << c.path.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(QDir(owner.files().root()).filePath(listingPicture(1))));
    EXPECT_TRUE(QFileInfo::exists(QDir(owner.files().root()).filePath(listingPicture(3))));
    EXPECT_TRUE(QFileInfo::exists(QDir(owner.files().root()).filePath("../cloud.sqlite")));
    // A file removed is a name free again, and its new uploader is the one who may remove it.
    ASSERT_FALSE(put(other.files(), jpeg(), listingPicture(1)).error);
    EXPECT_EQ(removeFile(owner.files(), listingPicture(1)).code(), Code::PermissionDenied);
    EXPECT_TRUE(removeFile(other.files(), listingPicture(1)).ok());
}

TEST(FileStoreTest, OfflineAndFailNextSwitches) {
    TestHome home;
    cloud::CloudServices services{withAppRules()};
    ASSERT_TRUE(signInWithFacebook(services, "fb-1"));
    services.files().switches().setOffline(true);
    EXPECT_EQ(put(services.files(), jpeg(), kFeedbackPath).error->code(), Code::Unavailable);
    services.files().switches().setOffline(false);
    services.files().switches().failNextCall();
    EXPECT_EQ(put(services.files(), jpeg(), kFeedbackPath).error->code(), Code::Internal);
    EXPECT_FALSE(put(services.files(), jpeg(), kFeedbackPath).error);
    ASSERT_FALSE(put(services.files(), jpeg(), kProfilePath).error);
    services.files().switches().failNextCall();
    EXPECT_TRUE(downloadURL(services.files(), kProfilePath).error);
    EXPECT_TRUE(downloadURL(services.files(), kProfilePath).url);
    services.files().switches().failNextCall();
    EXPECT_EQ(removeFile(services.files(), kProfilePath).code(), Code::Internal);
}

} // namespace
