/*
 * Checks how a tracking-authorization request is answered and kept, and whether the system-style
 * permission prompts fit two phone profiles. The first test runs once for an allow and once for a
 * deny, each in a fresh TestHome. Two requests are made before the prompt is answered, and both
 * callbacks must get the one answer. A third request must return the kept answer without a new
 * prompt. The identifier and the partner hash are then checked for format and for being the same
 * on every read. The second test builds each prompt as a ServiceDialog in a Window and checks that
 * the card, the labels and the buttons all fit.
 */
#include "Platform/Ads/TrackingAuthorization.h"
#include "Platform/Ads/AdsService.h"
#include "Platform/Cloud/ServiceDialog.h"
#include "Platform/UI/DeviceProfile.h"
#include "ServicesTestSupport.h"
#include "support/Screenshots.h"

#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>

namespace ads = platform::ads;
using Status = ads::TrackingAuthorization::Status;

namespace {

using TrackingTest = ServicesTest;

const QString kZeroIdentifier = "00000000-0000-0000-0000-000000000000";

TEST_F(TrackingTest, ThePromptIsAnsweredOnceAndTheAnswerKept) {
    // Each pass gets its own TestHome, so the status starts undetermined again. Without it, the
    // deny pass would find the allow pass's kept answer.
    for (const bool allow : {true, false}) {
        SCOPED_TRACE(allow ? "allowed" : "denied");
        TestHome caseHome;
        EXPECT_EQ(ads::TrackingAuthorization::status(), Status::NotDetermined);
        EXPECT_EQ(ads::TrackingAuthorization::advertisingIdentifier(), kZeroIdentifier);

        QList<Status> answers;
        // Two requests before any answer: the test expects a single prompt whose one answer
        // reaches both callbacks, so answers ends up holding two equal entries.
        ads::TrackingAuthorization::requestAuthorization([&](Status s) { answers << s; });
        ads::TrackingAuthorization::requestAuthorization([&](Status s) { answers << s; });
        // waitFor polls until the prompt's allow button exists. The tap below depends on it being
        // on screen.
        ASSERT_TRUE(waitFor([&] { return find("trackingAllowButton") != nullptr; }));
        tap(allow ? "trackingAllowButton" : "trackingDenyButton");
        ASSERT_TRUE(waitFor([&] { return answers.size() == 2; }));
        const Status expected = allow ? Status::Authorized : Status::Denied;
        EXPECT_EQ(answers, QList<Status>({expected, expected}));
        EXPECT_EQ(ads::TrackingAuthorization::status(), expected);

        // Asked again: the kept answer, no prompt.
        ads::TrackingAuthorization::requestAuthorization([&](Status s) { answers << s; });
        // The kept answer also comes back through the callback and not at once, so it is waited
        // for rather than read right after the call.
        ASSERT_TRUE(waitFor([&] { return answers.size() == 3; }));
        EXPECT_EQ(answers.last(), expected);
        EXPECT_FALSE(find("trackingAllowButton"));

        const QString identifier = ads::TrackingAuthorization::advertisingIdentifier();
        if (allow) {
            // The identifier is uppercase hex in groups of 8-4-4-4-12.
            EXPECT_TRUE(QRegularExpression("^[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}$")
                            .match(identifier)
                            .hasMatch());
            EXPECT_NE(identifier, kZeroIdentifier);
            // A second read must give the same identifier, so the value is kept rather than made
            // anew on each call.
            EXPECT_EQ(ads::TrackingAuthorization::advertisingIdentifier(), identifier);
        } else {
            EXPECT_EQ(identifier, kZeroIdentifier);
        }
        // The hash must be 40 lowercase hex digits and the same across calls. It is checked after
        // both an allow and a deny.
        const QString hash = ads::AdsService::partnerTestDeviceHash();
        EXPECT_TRUE(QRegularExpression("^[0-9a-f]{40}$").match(hash).hasMatch());
        EXPECT_EQ(ads::AdsService::partnerTestDeviceHash(), hash);
    }
}

// Runs every prompt on each of two named device profiles, inside a Window built from that profile.
TEST_F(TrackingTest, SystemPromptsShowAllTheirTextAtBothPhoneSizes) {
    struct Prompt {
        const char* title;
        const char* message;
        std::vector<platform::cloud::ServiceDialog::Button> buttons;
    };
    const Prompt prompts[] = {
        {"Cho phép “Tarvela” theo dõi hoạt động của bạn trên ứng dụng và trang web của các công ty khác?",
         "Dữ liệu của bạn sẽ được dùng để hiển thị quảng cáo phù hợp hơn với bạn.",
         {{"Yêu cầu ứng dụng không theo dõi", "deny"}, {"Cho phép", "allow"}}},
        {"“Tarvela” muốn gửi thông báo cho bạn",
         "Thông báo có thể bao gồm cảnh báo, âm thanh và biểu tượng trên ứng dụng. Bạn có thể thay đổi lựa "
         "chọn "
         "này trong Cài đặt.",
         {{"Không cho phép", "deny"}, {"Cho phép", "allow", true}}},
    };
    for (const char* device : {"iphone-14", "iphone-se"}) {
        const std::optional<platform::ui::DeviceProfile> profile = platform::ui::DeviceProfile::named(device);
        ASSERT_TRUE(profile) << device;
        platform::ui::Window phone(*profile);
        phone.show();
        for (const Prompt& p : prompts) {
            SCOPED_TRACE(std::string(device) + ": " + p.title);
            // The dialog is parented to the phone window and deleted at the end of each pass, so
            // the next prompt is measured with no earlier card on screen.
            auto* dialog = new platform::cloud::ServiceDialog(&phone, QString::fromUtf8(p.title),
                                                              QString::fromUtf8(p.message), p.buttons);
            // Lets pending layout run before any geometry is read.
            QCoreApplication::processEvents();
            QWidget* card = dialog->findChild<QWidget*>("serviceDialogCard");
            ASSERT_TRUE(card);
            // The card lies inside the window, clear of its edges.
            const QRect frame(card->mapTo(&phone, QPoint()), card->size());
            // Shrinks the window rect by 16 on every side. A card whose left edge sits at x = 10
            // fails, and so does one ending within 16 of the bottom.
            EXPECT_TRUE(phone.rect().adjusted(16, 16, -16, -16).contains(frame))
                << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
            // Every line of the title and message has its room.
            for (const char* name : {"serviceDialogTitle", "serviceDialogMessage"}) {
                auto* label = card->findChild<QLabel*>(name);
                ASSERT_TRUE(label);
                // heightForWidth gives the height the wrapped text needs at the label's current
                // width. A label shorter than that would cut off lines.
                EXPECT_GE(label->height(), label->heightForWidth(label->width())) << name;
                EXPECT_LE(label->geometry().bottom(), card->height()) << name;
            }
            // Every button's title fits its button, inside the card.
            for (const auto& b : p.buttons) {
                // Each button is found by the objectName given in the prompt's button list.
                auto* button = card->findChild<QPushButton*>(QString::fromUtf8(b.objectName.toUtf8()));
                ASSERT_TRUE(button);
                // The 16 leaves room for padding. A title 120 wide needs a button at least 136
                // wide.
                EXPECT_LE(QFontMetrics(button->font()).horizontalAdvance(button->text()) + 16,
                          button->width())
                    << b.title.toStdString();
                EXPECT_LE(button->geometry().right(), card->width());
                EXPECT_LE(button->geometry().bottom(), card->height());
            }
            // The file name depends on the prompt's position in the array: the first is "tracking"
            // and the second is "notifications".
            saveScreenshot(
                &phone,
                QString("prompt-%1-%2.png").arg(device, &p == &prompts[0] ? "tracking" : "notifications"));
            delete dialog;
        }
    }
}

} // namespace
