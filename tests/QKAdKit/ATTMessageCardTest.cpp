/*
 * Checks the tracking-consent card that a host screen embeds: how prepare picks firstTime,
 * reminder or none from the stored tracking answer and two flags, how the card looks when built
 * from its nib, and what each button does. Tests drive the platform's own tracking prompt by
 * tapping its buttons, so a status other than NotDetermined is reached by answering a real
 * request. The fixture resets the card's once-per-process flag and the shared ad manager before
 * and after each test, because both are process-wide and would leak between tests. A card must be
 * embedded and prepared before show is called.
 */
#include "Platform/Ads/AdsService.h"
#include "Platform/Ads/TrackingAuthorization.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Layer.h"
#include "Platform/UI/Nib.h"
#include "Platform/UI/UrlOpener.h"
#include "PlatformUI/UiTestSupport.h"
#include "QKAdKit/QKATTMessageViewController.h"
#include "QKAdKit/QKAdManager.h"

using Card = QKATTMessageViewController;
using Status = platform::ads::TrackingAuthorization::Status;
using platform::ui::UrlOpener;

namespace {

// The card's message label is compared against this whole text, so any change to the nib's wording
// must be copied here.
const QString kMessage = QStringLiteral(
    "Đội ngũ Feldane vô cùng cảm kích sự hỗ trợ của bạn trong quá trình phát triển ứng dụng này!\n\n"
    "Vui lòng cho phép chúng tôi cung cấp cho bạn nội dung quảng cáo cá nhân hoá hoặc theo sở thích "
    "thông qua việc sử dụng tính năng 'theo dõi'.\n\n"
    "Bạn luôn có thay đổi lựa chọn này trong mục 'Cài Đặt' bất kỳ lúc nào.");

// A splash-like host screen in the window, a fresh process as far as the card and the ad manager know, and
// no tracking answer yet.
class CardTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // Clears the process-wide shown-once flag so the first card of each test may still reveal
        // itself.
        Card::resetShownOnce();
        QKAdManager::resetShared();
        // Empties the opener's record so the reminder test can check exactly which URLs a tap
        // opened.
        UrlOpener::clearOpenedUrls();
        // A bare root screen gives the card a host view to be parented into.
        window->setRootViewController(std::make_unique<platform::ui::ViewController>());
    }
    void TearDown() override {
        Card::resetShownOnce();
        QKAdManager::resetShared();
        UiTest::TearDown();
    }

    // The card as the host makes it: embedded in its view, completion set, then prepared.
    std::unique_ptr<Card> makeCard(bool isReminderAllowed, bool isAdsEnabled = true) {
        // The order matters: the view is parented and sized before prepare, and the completion is
        // set before prepare so none can be missed. heightForWidth(358) makes the card as tall as
        // its content needs at a width of 358, placed 16 in from the left.
        auto card = Card::instance();
        QWidget* view = card->view();
        view->setParent(window->rootViewController()->view());
        view->setGeometry(16, 200, 358, view->heightForWidth(358));
        // Counts completions in the fixture so tests can check that the callback fired once or not
        // at all.
        card->completionCallback = [this] { ++completions; };
        card->prepare(isReminderAllowed, isAdsEnabled);
        return card;
    }

    // Answers the platform's tracking prompt as the person would.
    void answerPrompt(bool allow) {
        QAbstractButton* choice = nullptr;
        // The prompt may appear after a delay, so the buttons are polled; an ASSERT failure here
        // only leaves this helper, not the calling test.
        ASSERT_TRUE(waitFor([&] {
            choice = promptButton(allow ? "trackingAllowButton" : "trackingDenyButton");
            return choice != nullptr;
        }));
        tap(choice);
    }
    QAbstractButton* promptButton(const QString& name) const {
        // Only a visible button counts, so hidden buttons left from an earlier prompt are skipped.
        for (QAbstractButton* b : window->findChildren<QAbstractButton*>(name))
            if (b->isVisible())
                return b;
        return nullptr;
    }
    void setTrackingStatus(Status status) {
        // NotDetermined is where a fresh device starts, so no request is made; a request here
        // would raise a prompt that nothing answers.
        if (status == Status::NotDetermined)
            return;
        bool answered = false;
        // The lambda captures answered by reference, so the wait below must finish before this
        // frame returns.
        platform::ads::TrackingAuthorization::requestAuthorization([&](Status) { answered = true; });
        answerPrompt(status == Status::Authorized);
        ASSERT_TRUE(waitFor([&] { return answered; }));
    }
    void tapWhenShown(QWidget* button) {
        ASSERT_TRUE(button);
        // A button can be visible yet zero-wide before layout, and a tap on it would miss, so both
        // are awaited and one more event-loop turn lets the layout place it.
        ASSERT_TRUE(waitFor([&] { return button->isVisible() && button->width() > 0; }));
        QTest::qWait(0); // let the layout place it
        tap(button);
    }

    int completions = 0;
};

TEST_F(CardTest, PrepareChoosesTheStateFromTheTrackingStatusAndTheFlags) {
    struct Case {
        Status status;
        bool isReminderAllowed;
        bool isAdsEnabled;
        Card::State expected;
    };
    // Only NotDetermined gives firstTime, whatever the flags. Denied gives reminder only when both
    // flags are true. Authorized gives none even with both flags set.
    const std::vector<Case> cases = {
        {Status::NotDetermined, false, false, Card::State::firstTime},
        {Status::NotDetermined, true, true, Card::State::firstTime},
        {Status::Denied, true, true, Card::State::reminder},
        {Status::Denied, false, true, Card::State::none},
        {Status::Denied, true, false, Card::State::none},
        {Status::Authorized, true, true, Card::State::none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.status) << " " << c.isReminderAllowed << c.isAdsEnabled);
        // Each case gets its own stored answer, so a Denied from one case does not carry into the
        // next.
        TestHome caseHome; // a device of its own for the stored answer
        setTrackingStatus(c.status);
        auto card = makeCard(c.isReminderAllowed, c.isAdsEnabled);
        EXPECT_EQ(card->state, c.expected);
        // prepare alone neither reveals the card nor calls the completion.
        EXPECT_FALSE(card->view()->isVisible());
        EXPECT_EQ(completions, 0);
    }
}

TEST_F(CardTest, ComesFromItsNibWithItsTextsDarkAndRounded) {
    auto card = makeCard(false);
    EXPECT_TRUE(platform::ui::Nib::exists("QKATTMessageViewController"));
    EXPECT_EQ(card->btnContinue->text(), "TIẾP TỤC");
    EXPECT_EQ(card->btnLater->text(), "Để sau");
    EXPECT_EQ(card->lblMessage->text(), kMessage);
    EXPECT_EQ(card->overrideInterfaceStyle(), platform::ui::InterfaceStyle::Dark);
    EXPECT_EQ(platform::ui::Layer::of(card->viewCardContainer)->cornerRadius(), 16);
    EXPECT_EQ(platform::ui::Layer::of(card->btnContinue)->cornerRadius(), 16);
}

TEST_F(CardTest, FirstTimeContinueCompletesOnceAfterThePromptIsAnswered) {
    for (const bool allow : {true, false}) {
        SCOPED_TRACE(allow ? "allowed" : "denied");
        TestHome caseHome;
        // The previous iteration's show set the shown-once flag, so it is cleared again for each
        // answer.
        Card::resetShownOnce();
        completions = 0;
        auto card = makeCard(true);
        ASSERT_EQ(card->state, Card::State::firstTime);

        card->show();
        EXPECT_TRUE(card->view()->isVisible());
        // In firstTime the test expects btnLater to be gone.
        EXPECT_FALSE(card->btnLater); // the person can only go on
        tapWhenShown(card->btnContinue);
        EXPECT_FALSE(card->view()->isVisible());
        // After continue the card hides and the platform prompt comes up; the completion must wait
        // for the person's answer.
        ASSERT_TRUE(waitFor([&] { return promptButton("trackingAllowButton") != nullptr; }));
        EXPECT_EQ(completions, 0); // not before the person answers
        answerPrompt(allow);
        ASSERT_TRUE(waitFor([&] { return completions > 0; }));
        // The extra wait lets a late second completion show up before the count is checked.
        QTest::qWait(20);
        EXPECT_EQ(completions, 1);
        // The test expects the partner tracking flag to follow the answer: true when allowed,
        // false when denied.
        EXPECT_EQ(platform::ads::AdsService::shared().isPartnerAdvertiserTrackingEnabled(), allow);
    }
}

TEST_F(CardTest, ReminderLaterCompletesAndContinueCompletesThenOpensTheSettings) {
    setTrackingStatus(Status::Denied);
    {
        auto card = makeCard(true);
        ASSERT_EQ(card->state, Card::State::reminder);
        card->show();
        EXPECT_TRUE(card->btnLater && card->btnLater->isVisible());
        EXPECT_TRUE(card->btnContinue->isVisible());
        tapWhenShown(card->btnLater);
        EXPECT_EQ(completions, 1);
        EXPECT_FALSE(card->view()->isVisible());
        EXPECT_TRUE(UrlOpener::openedUrls().isEmpty());
    }

    Card::resetShownOnce();
    completions = 0;
    auto card = makeCard(true);
    // The sentinel proves that the callback really ran when the list is later found empty.
    QList<QUrl> openedAtCompletion{QUrl("not called")};
    card->completionCallback = [&] {
        ++completions;
        openedAtCompletion = UrlOpener::openedUrls();
    };
    card->show();
    tapWhenShown(card->btnContinue);
    EXPECT_EQ(completions, 1);
    // The completion ran before the settings URL was opened, so it saw no opened URLs.
    EXPECT_TRUE(openedAtCompletion.isEmpty());
    EXPECT_EQ(UrlOpener::openedUrls(), QList<QUrl>{QUrl(platform::ui::Application::OpenSettingsURLString)});
}

// In state none, show calls the completion synchronously and never reveals the card.
TEST_F(CardTest, NothingToAskCompletesAtOnceWithoutShowing) {
    setTrackingStatus(Status::Authorized);
    auto card = makeCard(true);
    ASSERT_EQ(card->state, Card::State::none);
    card->show();
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(card->view()->isVisible());
}

// The first card's show sets the shown-once flag. The second card is still prepared as firstTime,
// yet its show only completes, and each repeated show completes again.
TEST_F(CardTest, ACardShownAfterAnotherInTheProcessOnlyCompletes) {
    auto first = makeCard(false);
    first->show();
    ASSERT_TRUE(first->view()->isVisible());

    auto second = makeCard(false);
    ASSERT_EQ(second->state, Card::State::firstTime);
    second->show();
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(second->view()->isVisible());
    // btnLater is still present, which proves the second card never went through the firstTime
    // reveal that removes it.
    EXPECT_TRUE(second->btnLater); // never revealed, never changed
    second->show();
    EXPECT_EQ(completions, 2);
}

} // namespace
