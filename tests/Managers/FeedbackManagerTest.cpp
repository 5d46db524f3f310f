// The feedback record: its keys and texts, its picture in the file store, the overlay, failures and the
// screenshot prompt.
#include "CloudManagersTestSupport.h"
#include "Managers/QKUserFeedbackManagerV2.h"
#include "Managers/QRVUserFeedback.h"
#include "Platform/Cloud/DocumentStore.h"
#include "Platform/Cloud/FileStore.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/ProgressOverlay.h"
#include "Platform/UI/StoreReview.h"
#include "QKKit/Extensions/QKDeviceExtensions.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace cloud = platform::cloud;
using Manager = QKUserFeedbackManagerV2;
using platform::ui::ProgressOverlay;

namespace {

class FeedbackManagerTest : public CloudManagersTest {
protected:
    // extraAttributes and the form presenter are static on Manager. They are reset here, before
    // the base teardown, so a value set by one test does not reach any later test.
    void TearDown() override {
        Manager::extraAttributes.reset();
        Manager::setFormPresenter({});
        CloudManagersTest::TearDown();
    }

    // Sends and waits for the one answer; the overlay is checked while the send is under way.
    std::optional<bool> send(const std::optional<Manager::UserAttributes>& attributes,
                             Manager::InvocationType invocation, Manager::ReportType report,
                             const QString& content, const std::optional<QString>& email,
                             const std::optional<QPixmap>& image = std::nullopt) {
        // The counter and the answer are shared pointers so the callback can still write to them
        // if it fires after send has returned, for example once waitFor has given up.
        auto calls = std::make_shared<int>(0);
        auto result = std::make_shared<bool>(false);
        manager.sendFeedback(attributes, invocation, report, content, email, image, nullptr,
                             [calls, result](bool ok) {
                                 ++*calls;
                                 *result = ok;
                             });
        // The answer must not come synchronously. Right after sendFeedback returns, nothing has
        // been called yet, and the blocking overlay with kSendingText is already up.
        EXPECT_EQ(*calls, 0);
        EXPECT_TRUE(ProgressOverlay::current() &&
                    ProgressOverlay::current()->text() == Manager::kSendingText &&
                    ProgressOverlay::current()->blocksInteraction());
        // std::nullopt means no answer arrived in time, which keeps it apart from a false answer.
        if (!waitFor([&] { return *calls > 0; }))
            return std::nullopt;
        // A short extra wait gives a second callback time to arrive, so the check for exactly one
        // call can catch a duplicate.
        QTest::qWait(20);
        EXPECT_EQ(*calls, 1);
        return *result;
    }

    // A 60 by 40 pixmap of one colour is a non-null image for upload tests. A default QPixmap, as
    // used later, is null.
    static QPixmap picture() {
        QPixmap image(60, 40);
        image.fill(QColor("#2a7de1"));
        return image;
    }

    // The "<closed>" text lets equality checks fail with a readable value instead of reaching
    // through a null overlay.
    QString overlayText() const {
        return ProgressOverlay::current() ? ProgressOverlay::current()->text() : "<closed>";
    }

    Manager manager;
};

TEST_F(FeedbackManagerTest, TheRecordHoldsTheDeviceTheAttributesAndTheCallersTexts) {
    // The static extra attributes are merged into the record next to the device fields:
    // licenseType and sessionCount appear in the expected map below.
    Manager::extraAttributes = QVariantMap{{"licenseType", "B2"}, {"sessionCount", 12}};
    // The email is an empty string rather than std::nullopt. The record then keeps an empty
    // "email" field, whereas the next test shows that std::nullopt leaves the field out.
    const auto sent = send(
        Manager::UserAttributes{{"systemName", "Máy của tôi"}, {"content", "bị thay"}, {"screen", "Thi thử"}},
        Manager::InvocationType::directly, Manager::ReportType::feedBack, "Câu 12 sai đáp án", QString(""));
    ASSERT_EQ(sent, true);
    EXPECT_EQ(overlayText(), "Gửi phản hồi thành công. Cám ơn những góp ý đáng giá của bạn!");
    EXPECT_EQ(ProgressOverlay::current()->state(), ProgressOverlay::State::Success);
    EXPECT_EQ(home.logLines().last(), "FILESTORE --> Submit UserFeedback success");

    const auto stored = documents("UserFeedbacks");
    ASSERT_EQ(stored.size(), 1u);
    const cloud::Fields& data = stored.front().data();
    // The screen size is points times scale, and each side is truncated to int. For example, 390 x
    // 844 at scale 3 gives "1170x2532".
    const QSizeF screen = QKDeviceExtensions::screenSize() * QKDeviceExtensions::screenScale();
    const cloud::Fields expected{
        {"invocationType", "Directly"},
        {"reportType", "Feedback"},
        {"systemName", "Máy của tôi"}, // the caller's attribute replaces the device's
        {"systemVersion", QKDeviceExtensions::platformVersion()},
        {"screenSize", QString("%1x%2").arg(int(screen.width())).arg(int(screen.height()))},
        {"deviceModel", "iPhone"},
        {"appVersion", Manager::appVersion()},
        {"licenseType", "B2"},
        {"sessionCount", qint64(12)},
        {"screen", "Thi thử"},
        {"content", "Câu 12 sai đáp án"}, // the argument wins over an attribute of the same name
        {"email", ""},
        {"createAt", *data.at("createAt").timestamp()},
    };
    // Comparing the whole map means any extra or missing field fails the test, not only a wrong
    // value.
    EXPECT_EQ(data, expected);
    EXPECT_EQ(data.at("screenSize").text(), "1170x2532"); // the standard 390 x 844 phone at scale 3
    EXPECT_FALSE(Manager::appVersion().isEmpty());

    // Read back as the moderation reads it: the stored texts, not the enumerations' numbers.
    const QRVUserFeedback feedback(stored.front());
    EXPECT_EQ(feedback.invocationType, "Directly");
    EXPECT_EQ(feedback.reportType, "Feedback");
    EXPECT_EQ(feedback.licenseType, "B2");
    // No picture was sent, so the read-back record has no image address.
    EXPECT_FALSE(feedback.imageURL);
    // With an empty email, the administrators' description leaves out its "Email:" line.
    EXPECT_FALSE(feedback.adminDescription().contains("Email:"));

    // The overlay closes by itself once its text has been read.
    clock.advance(ProgressOverlay::displayMilliseconds(overlayText()) / 1000.0);
    EXPECT_EQ(ProgressOverlay::current(), nullptr);
}

TEST_F(FeedbackManagerTest, APictureIsUploadedFirstAndItsAddressStored) {
    ASSERT_EQ(send(std::nullopt, Manager::InvocationType::screenshotCapture, Manager::ReportType::bug,
                   "Ảnh chụp lỗi", std::nullopt, picture()),
              true);
    const auto stored = documents("UserFeedbacks");
    ASSERT_EQ(stored.size(), 1u);
    const cloud::Fields& data = stored.front().data();
    EXPECT_EQ(data.at("invocationType").text(), "Screenshot");
    EXPECT_EQ(data.at("reportType").text(), "Bug");
    // When the email is std::nullopt, the record has no email field at all.
    EXPECT_FALSE(data.count("email")); // none given

    // The stored imageURL is text. The file store maps it back both to its path in the store and
    // to a local file that can be read.
    const QUrl address(*data.at("imageURL").text());
    const QString path = services->files().pathOf(address).value_or(QString());
    const QString file = services->files().fileOf(address).value_or(QString());
    // The path is the UserFeedbacks folder, an uppercase hyphenated hexadecimal identifier in
    // 8-4-4-4-12 groups, and ".jpg".
    EXPECT_TRUE(QRegularExpression("^UserFeedbacks/[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}\\.jpg$")
                    .match(path)
                    .hasMatch())
        << path.toStdString();
    QFile jpeg(file);
    ASSERT_TRUE(jpeg.open(QIODevice::ReadOnly));
    EXPECT_TRUE(jpeg.read(2) == QByteArray("\xFF\xD8")); // JPEG
    EXPECT_EQ(QRVUserFeedback(stored.front()).imageURL, address);

    // A picture that is no image is sent without one.
    ASSERT_EQ(send(std::nullopt, Manager::InvocationType::directly, Manager::ReportType::bug, "Không ảnh",
                   std::nullopt, QPixmap()),
              true);
    EXPECT_EQ(documents("UserFeedbacks").size(), 2u);
}

TEST_F(FeedbackManagerTest, WhatTheServicesRefuseIsReportedAsAFailure) {
    struct Case {
        const char* name;
        std::function<void()> before;
        bool withPicture;
    };
    // failNextCall spoils a single call, while setOffline stays in force until cleared. The two
    // database cases fail the document write, and the two file-store cases fail the upload that
    // comes before it.
    const std::vector<Case> cases{
        {"the database refuses", [&] { services->documents().switches().failNextCall(); }, false},
        {"the database is offline", [&] { services->documents().switches().setOffline(true); }, false},
        {"the picture upload is refused", [&] { services->files().switches().failNextCall(); }, true},
        {"the file store is offline", [&] { services->files().switches().setOffline(true); }, true},
    };
    for (const Case& c : cases) {
        c.before();
        const int linesBefore = home.logLines().size();
        EXPECT_EQ(send(std::nullopt, Manager::InvocationType::directly, Manager::ReportType::feedBack,
                       "Góp ý", QString("lan@example.com"),
                       c.withPicture ? std::optional(picture()) : std::nullopt),
                  false)
            << c.name;
        EXPECT_EQ(overlayText(), "Đã có lỗi xảy ra, vui lòng thử lại sau.") << c.name;
        EXPECT_EQ(ProgressOverlay::current()->state(), ProgressOverlay::State::Failure) << c.name;
        // Every failure adds at least one log line, and the last one carries the FILESTORE prefix.
        ASSERT_GT(home.logLines().size(), linesBefore) << c.name;
        EXPECT_TRUE(home.logLines().last().startsWith("FILESTORE --> ")) << c.name;
        // No record is written on any failure: when the upload fails, the document write does not
        // follow.
        EXPECT_TRUE(documents("UserFeedbacks").empty()) << c.name;
        // Both offline switches are cleared after each case so the next case starts from a working
        // service. failNextCall needs no reset, since the failing call has used it.
        services->documents().switches().setOffline(false);
        services->files().switches().setOffline(false);
    }
    // The failure overlay from the last case also closes by itself once its display time has
    // passed.
    clock.advance(ProgressOverlay::displayMilliseconds(overlayText()) / 1000.0);
    EXPECT_EQ(ProgressOverlay::current(), nullptr);
}

// A picture kept for the next try serves for half the grant of the service it was uploaded to, whatever
// that grant: past it, the service may soon remove the upload, and the next try would name a picture gone.
TEST_F(FeedbackManagerTest, AKeptPictureServesForHalfTheServicesGrant) {
    // Two grants are tried so the cut-off is shown to follow the configured grant, not a fixed
    // time.
    for (const double grant : {600.0, 120.0}) {
        cloud::ServiceConfiguration configuration;
        configuration.uploadGrantSeconds = grant;
        // The shared services are rebuilt with the new grant, and the fixture's pointer is moved
        // to them.
        cloud::CloudServices::resetShared();
        services = &cloud::CloudServices::configure(withAppRules(configuration));
        const QPixmap sent = picture();
        const QRVKeptUpload kept = QRVKeptUpload::of(sent, "UserFeedbacks/a.jpg", {});
        // A second call to picture() makes a pixmap of the same size and colour, yet it is not
        // served, so matching is not on pixels alone.
        EXPECT_FALSE(kept.serves(picture())) << "another picture";
        double now = 0;
        // advance is relative, so each step moves the clock by the gap from the previous point.
        // With a 600 s grant the points are 0, 299, 300 and 599, and the kept picture stops
        // serving at exactly 300.
        for (const auto& [at, serves] : {std::pair{0.0, true}, {grant / 2 - 1, true}, {grant / 2, false},
                                         {grant - 1, false}}) {
            clock.advance(at - now);
            now = at;
            EXPECT_EQ(kept.serves(sent), serves) << grant << " s grant, " << at << " s after";
        }
    }
}

TEST_F(FeedbackManagerTest, ScreenshotsOfferTheFormOnlyWhenEnabled) {
    // A root view controller is needed for the screenshot prompt to be presented on.
    window->setRootViewController(std::make_unique<platform::ui::ViewController>());
    platform::ui::ViewController* root = window->rootViewController();
    struct Opened {
        platform::ui::ViewController* from;
        Manager::InvocationType invocation;
        Manager::ReportType report;
        QSize picture;
    };
    std::vector<Opened> opened;
    // The presenter hook records each form the manager asks to open instead of showing one.
    Manager::setFormPresenter([&](platform::ui::ViewController* from, const auto& attributes, auto invocation,
                                  auto report, const std::optional<QPixmap>& image) {
        // Forms opened from a screenshot carry no user attributes.
        EXPECT_FALSE(attributes);
        opened.push_back({from, invocation, report, image ? image->size() : QSize()});
    });
    auto screenshot = [] {
        platform::NotificationCenter::defaultCenter().post(Manager::kUserDidTakeScreenshotNotification);
    };

    manager.setScreenshotFeedbackEnabled(false);
    screenshot();
    // The wait lets any queued presentation happen before checking that nothing was presented.
    QTest::qWait(20);
    EXPECT_FALSE(root->presentedViewController());

    manager.setScreenshotFeedbackEnabled(true);
    struct Tap {
        QString button;
        std::optional<Manager::ReportType> opens;
    };
    // The first two buttons open the form as a bug report and as feedback. "Thoát" closes the
    // prompt and opens nothing.
    const Tap taps[] = {{"Gửi phản hồi, báo lỗi", Manager::ReportType::bug},
                        {"Góp ý về ứng dụng", Manager::ReportType::feedBack},
                        {"Thoát", std::nullopt}};
    for (const Tap& t : taps) {
        opened.clear();
        screenshot();
        auto* alert = qobject_cast<platform::ui::AlertController*>(root->presentedViewController());
        ASSERT_TRUE(alert) << t.button.toStdString();
        EXPECT_EQ(alert->alertTitle(), "Hãy giúp chúng tôi!");
        EXPECT_EQ(alert->message(),
                  "Khi chức năng bị lỗi hoặc không hoạt động, hoặc nếu bạn có đề xuất hoặc ý tưởng "
                  "hay muốn gửi cho admin.");
        ASSERT_EQ(alert->actions().size(), 3u);
        EXPECT_EQ(alert->actions()[0].title, "Gửi phản hồi, báo lỗi");
        QAbstractButton* b = button(t.button);
        ASSERT_TRUE(b) << t.button.toStdString();
        tap(b);
        // Pending deletions are run so the dismissed prompt no longer counts as the presented
        // controller.
        flushDeletes();
        EXPECT_TRUE(waitFor([&] { return !root->presentedViewController(); }));
        if (!t.opens) {
            EXPECT_TRUE(opened.empty());
            continue;
        }
        ASSERT_EQ(opened.size(), 1u) << t.button.toStdString();
        EXPECT_EQ(opened[0].from, root);
        EXPECT_EQ(opened[0].invocation, Manager::InvocationType::screenshotCapture);
        EXPECT_EQ(opened[0].report, *t.opens);
        // The captured picture is the whole screen in pixels, the same 1170 x 2532 as the
        // screenSize field.
        EXPECT_EQ(opened[0].picture, QSize(1170, 2532)); // the whole screen at its scale
    }
}

TEST_F(FeedbackManagerTest, ReviewRequestsGoToTheStore) {
    // The recorded requests are cleared first so the count covers only these two calls, one with
    // an identifier and one without.
    platform::ui::StoreReview::clearRecorded();
    manager.requestAppReview(QString("1234567890"));
    manager.requestAppReview(std::nullopt);
    EXPECT_EQ(platform::ui::StoreReview::requestCount(), 2);
}

} // namespace
