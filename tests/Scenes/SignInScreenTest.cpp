// The sign-in scene as a person goes through it: which page it opens on, signing in with Facebook and Apple
// through the provider's sheet, failures that leave the page usable, and choosing the display name.
#include "CommunityTestSupport.h"
#include "Managers/QRVUser.h"
#include "Platform/Cloud/Credential.h"
#include "Platform/Social/SocialLogin.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Label.h"
#include "support/DisplayNames.h"
#include "support/Screenshots.h"

namespace {

class SignInScreenTest : public CommunityScreenTest {
protected:
    // The scene as the hub opens it for the opener.
    QRVAuthMainMasterViewController* openSignIn() {
        QRVGUIManager::showSignIn(opener);
        QCoreApplication::processEvents();
        return signInScene();
    }

    // In the provider's sheet: a new test account with this name, or the cancel button.
    void createAccountInSheet(const QString& name) {
        QLineEdit* field = waitForVisible<QLineEdit>("signInNameField");
        ASSERT_TRUE(field);
        field->setText(name);
        QAbstractButton* create = waitForVisible<QAbstractButton>("signInCreateButton");
        ASSERT_TRUE(create && create->isEnabled());
        tap(create);
    }
    void cancelSheet() {
        QAbstractButton* cancel = waitForVisible<QAbstractButton>("signInCancelButton");
        ASSERT_TRUE(cancel);
        tap(cancel);
    }
    bool sheetShown() const { return services->socialLogin().sheet() != nullptr; }
    // Nothing covers the window: no sheet, no progress box.
    bool windowFree() const { return !sheetShown() && !platform::ui::ProgressOverlay::current(); }

    // The display-name page's field and button, used as a person would.
    void submitName(QRVAuthUserFullnameInputViewController* page, const QString& name) {
        page->txfFullnameInput->setText(name);
        tap(page->btnSubmit);
    }
};

TEST_F(SignInScreenTest, TheSceneOpensOnThePageTheAccountNeeds) {
    // Nobody signed in: the sign-in page, presented full screen in a navigation controller.
    QRVAuthMainMasterViewController* scene = openSignIn();
    ASSERT_TRUE(scene);
    EXPECT_EQ(scene->title(), "Đăng nhập");
    EXPECT_TRUE(shownPage<QRVAuthSignInViewController>(scene));
    EXPECT_EQ(shownPage<QRVAuthSignInViewController>(scene)->authMasterViewController, scene);
    EXPECT_EQ(scene->navigationController()->modalPresentationStyle(),
              platform::ui::ModalPresentationStyle::FullScreen);
    EXPECT_TRUE(scene->hidesBottomBarWhenPushed());
    EXPECT_TRUE(scene->navigationController()->navigationBar()->prefersLargeTitles());
    tap(waitForVisible<QAbstractButton>("btnBack"));
    ASSERT_TRUE(waitFor([&] { return window->topMostViewController() == opener; }));
    flushDeletes();

    // An account whose name is only spaces: the display-name page.
    signInHolding("1000000000000001", "   ");
    scene = openSignIn();
    ASSERT_TRUE(scene);
    EXPECT_EQ(scene->title(), "Nhập tên hiển thị");
    EXPECT_TRUE(shownPage<QRVAuthUserFullnameInputViewController>(scene));
    scene->btnBackTouchUpInside();
    ASSERT_TRUE(waitFor([&] { return window->topMostViewController() == opener; }));
    flushDeletes();

    // Someone signed in gets an empty page view.
    setDisplayName(QString("Lan"));
    scene = openSignIn();
    ASSERT_TRUE(scene);
    EXPECT_TRUE(scene->pageViewController->viewControllers().isEmpty());
}

TEST_F(SignInScreenTest, AFacebookSignInWithANameClosesTheSceneAndAnnouncesItOnce) {
    QRVAuthMainMasterViewController* scene = openSignIn();
    ASSERT_TRUE(scene);
    auto* page = shownPage<QRVAuthSignInViewController>(scene);
    ASSERT_TRUE(page);
    tap(page->btnSignInWithFacebook);
    createAccountInSheet("Nguyễn Lan");

    ASSERT_TRUE(waitFor([&] { return window->topMostViewController() == opener; }));
    EXPECT_EQ(authSuccesses, 1);
    EXPECT_EQ(overlayText(), "Đăng nhập thành công");
    EXPECT_TRUE(QRVUser::isSignedIn());
    EXPECT_EQ(QRVUser::currentFirUser()->displayName(), "Nguyễn Lan");
    QTest::qWait(20);
    EXPECT_EQ(authSuccesses, 1);
}

TEST_F(SignInScreenTest, EverySignInFailureLeavesThePageAsItWas) {
    QRVAuthMainMasterViewController* scene = openSignIn();
    ASSERT_TRUE(scene);
    auto* page = shownPage<QRVAuthSignInViewController>(scene);
    ASSERT_TRUE(page);
    struct Case {
        const char* name;
        std::function<void()> before;
        QAbstractButton* button;
        std::function<void()> inSheet;
    };
    const std::vector<Case> cases = {
        {"Facebook cancelled", {}, page->btnSignInWithFacebook, [&] { cancelSheet(); }},
        {"Facebook login fails", [&] { services->socialLogin().switches().failNextCall(); },
         page->btnSignInWithFacebook, [&] { createAccountInSheet("Lan"); }},
        {"account service refuses Facebook", [&] { services->accounts().switches().failNextCall(); },
         page->btnSignInWithFacebook, [&] { createAccountInSheet("Minh"); }},
        {"Apple cancelled", {}, page->btnSignInWithApple, [&] { cancelSheet(); }},
        {"account service refuses Apple", [&] { services->accounts().switches().failNextCall(); },
         page->btnSignInWithApple, [&] { createAccountInSheet("Hà"); }},
    };
    for (const auto& c : cases) {
        if (c.before)
            c.before();
        tap(c.button);
        if (c.inSheet)
            c.inSheet();
        ASSERT_TRUE(waitFor([&] { return windowFree(); })) << c.name;
        QTest::qWait(20);
        EXPECT_EQ(signInScene(), scene) << c.name;
        EXPECT_EQ(shownPage<QRVAuthSignInViewController>(scene), page) << c.name;
        EXPECT_EQ(scene->title(), "Đăng nhập") << c.name;
        EXPECT_TRUE(windowFree()) << c.name << ": no message, nothing in the way";
        EXPECT_FALSE(QRVUser::currentFirUser()) << c.name;
        EXPECT_EQ(authSuccesses, 0) << c.name;
    }
    // Still usable: the next try signs in.
    tap(page->btnSignInWithFacebook);
    createAccountInSheet("Tuấn");
    ASSERT_TRUE(waitFor([&] { return window->topMostViewController() == opener; }));
    EXPECT_EQ(authSuccesses, 1);
}

TEST_F(SignInScreenTest, TheNameGivenToAppleNamesTheAccountAndNobodyAsksAgain) {
    QRVAuthMainMasterViewController* scene = openSignIn();
    ASSERT_TRUE(scene);
    tap(shownPage<QRVAuthSignInViewController>(scene)->btnSignInWithApple);
    createAccountInSheet("Bình");

    // Apple hands the full name over at the first sign-in: it is the account's name, and the scene closes.
    ASSERT_TRUE(waitFor([&] { return window->topMostViewController() == opener; }));
    EXPECT_TRUE(QRVUser::isSignedIn());
    EXPECT_EQ(QRVUser::currentFirUser()->displayName(), "Bình");
    EXPECT_EQ(authSuccesses, 1);
    EXPECT_EQ(overlayText(), "Đăng nhập thành công");
}

// A name the sheet hands over with a joined emoji is the account's name.
TEST_F(SignInScreenTest, AJoinedEmojiFromTheSheetNamesTheAccount) {
    const QString name = displaynames::text("Cô Lan ", 0x1F469, 0x200D, 0x1F3EB);
    QRVAuthMainMasterViewController* scene = openSignIn();
    ASSERT_TRUE(scene);
    tap(shownPage<QRVAuthSignInViewController>(scene)->btnSignInWithFacebook);
    createAccountInSheet(name);
    ASSERT_TRUE(waitFor([&] { return window->topMostViewController() == opener; }));
    EXPECT_EQ(QRVUser::currentFirUser()->displayName(), name);
    EXPECT_EQ(authSuccesses, 1);
}

// A name the sheet hands over that the service refuses names nobody, and is not dropped: the name page opens
// with what of it can be kept and says why, and saving that signs the person in.
TEST_F(SignInScreenTest, ASheetNameTheServiceRefusesFillsTheNamePageWithWhatCanBeKept) {
    using displaynames::text;
    struct Case {
        const char* what;
        bool apple;
        QString name;
        QString kept;
        QString reason;
    };
    const std::vector<Case> cases = {
        {"Facebook, a variation selector", false, text("Ad", 0xFE00, "min Lan"), "Admin Lan",
         "Tên từ Facebook có ký tự ẩn hay ký tự điều khiển nên đã được bỏ bớt."},
        {"Apple, a direction mark", true, text("Bình", 0x202E, "nahT"), "BìnhnahT",
         "Tên từ Apple có ký tự ẩn hay ký tự điều khiển nên đã được bỏ bớt."},
        {"Facebook, a joiner in a word", false, text("Quản trị", 0x200D, "viên ", 0x1F697), "Quản trịviên 🚗",
         "Tên từ Facebook có ký tự ẩn hay ký tự điều khiển nên đã được bỏ bớt."},
        {"Facebook, nothing that draws", false, text(0x200B), "",
         "Tên từ Facebook không có ký tự nào hiển thị được."},
        {"Facebook, a long name cut after a non-joiner", false,
         QString(displaynames::kMaxUnits - 4, 'a') + text("علی", 0x200C, "رضا"),
         QString(displaynames::kMaxUnits - 4, 'a') + text("علی"),
         "Tên từ Facebook có ký tự ẩn hay ký tự điều khiển nên đã được bỏ bớt."},
    };
    int signedIn = 0;
    for (const Case& c : cases) {
        ASSERT_FALSE(services->accounts().signOut());
        QRVAuthMainMasterViewController* scene = openSignIn();
        ASSERT_TRUE(scene) << c.what;
        auto* signInPage = shownPage<QRVAuthSignInViewController>(scene);
        ASSERT_TRUE(signInPage) << c.what;
        tap(c.apple ? static_cast<QAbstractButton*>(signInPage->btnSignInWithApple)
                    : signInPage->btnSignInWithFacebook);
        createAccountInSheet(c.name);

        ASSERT_TRUE(waitFor([&] {
            return shownPage<QRVAuthUserFullnameInputViewController>(scene) != nullptr;
        })) << c.what;
        auto* page = shownPage<QRVAuthUserFullnameInputViewController>(scene);
        EXPECT_EQ(scene->title(), "Nhập tên hiển thị") << c.what;
        EXPECT_FALSE(QRVUser::currentFirUser()->displayName()) << c.what;
        EXPECT_EQ(page->txfFullnameInput->text(), c.kept) << c.what;
        ASSERT_TRUE(page->lblRefusedName) << c.what;
        EXPECT_EQ(page->lblRefusedName->text(), c.reason) << c.what;
        EXPECT_TRUE(page->lblRefusedName->isVisible()) << c.what;
        expectLabelReadable(page->lblRefusedName, 1);
        if (&c == &cases.front())
            saveScreenshot(window.get(), "sign-in-refused-sheet-name.png");
        EXPECT_EQ(authSuccesses, signedIn) << c.what;

        if (c.kept.isEmpty()) {
            scene->btnBackTouchUpInside();
        } else {
            tap(page->btnSubmit);
            ++signedIn;
        }
        ASSERT_TRUE(waitFor([&] { return window->topMostViewController() == opener; })) << c.what;
        EXPECT_EQ(QRVUser::currentFirUser()->displayName(),
                  c.kept.isEmpty() ? std::nullopt : std::optional(c.kept))
            << c.what;
        EXPECT_EQ(authSuccesses, signedIn) << c.what;
        clock.advance(10); // the success text closes
        ASSERT_TRUE(waitFor([&] { return windowFree(); })) << c.what;
        flushDeletes();
    }
}

// An account that holds a name the service refuses now (taken under an earlier rule: its comments would be
// stored with no name) is not signed in for writing: the scene opens on the name page, filled with what can
// be kept and saying why, as for a refused sheet name. Every name of the table, as an account restored at
// start holds it.
TEST_F(SignInScreenTest, AnAccountHoldingANameTheServiceRefusesChoosesAnotherFirst) {
    const QString shortened =
        "Tên hiển thị của tài khoản có ký tự ẩn hay ký tự điều khiển nên đã được bỏ bớt.";
    const QString blank = "Tên hiển thị của tài khoản không có ký tự nào hiển thị được.";
    int person = 0;
    for (const auto& [what, name, verdict, kept] : displaynames::cases()) {
        // The store keeps text as UTF-8, which holds no half character.
        if (!QStringView(name).isValidUtf16())
            continue;
        const std::string label = std::string(what) + ": " + name.toStdString();
        signInHolding(QString("2%1").arg(++person, 15, 10, QChar('0')), name);
        QRVAuthMainMasterViewController* scene = openSignIn();
        ASSERT_TRUE(scene) << label;
        auto* page = shownPage<QRVAuthUserFullnameInputViewController>(scene);
        if (verdict == displaynames::Verdict::Taken) {
            EXPECT_TRUE(QRVUser::isSignedIn()) << label;
            EXPECT_FALSE(page) << label;
        } else {
            EXPECT_FALSE(QRVUser::isSignedIn()) << label;
            ASSERT_TRUE(page) << label;
            EXPECT_EQ(page->txfFullnameInput->text(), kept) << label;
            if (name.isEmpty()) {
                EXPECT_FALSE(page->lblRefusedName) << label << ": no name to explain";
            } else {
                ASSERT_TRUE(page->lblRefusedName) << label;
                EXPECT_EQ(page->lblRefusedName->text(), kept.isEmpty() ? blank : shortened) << label;
            }
        }
        scene->btnBackTouchUpInside();
        ASSERT_TRUE(waitFor([&] { return window->topMostViewController() == opener; })) << label;
        flushDeletes();
    }
}

// Signing in through the sheet to such an account opens the same page; the name saved there signs in.
TEST_F(SignInScreenTest, SigningInToAnAccountHoldingARefusedNameOpensTheNamePage) {
    using displaynames::text;
    const auto person =
        services->socialLogin().createAccount(platform::cloud::Credential::facebookProviderID, "Lan", "");
    ASSERT_TRUE(person);
    ASSERT_TRUE(services->accounts().createAccount("HeldLan000000000000000000000",
                                                   platform::cloud::Credential::facebookProviderID,
                                                   person->userID, text("Lan", 0x202E, "nahT")));
    QRVAuthMainMasterViewController* scene = openSignIn();
    ASSERT_TRUE(scene);
    tap(shownPage<QRVAuthSignInViewController>(scene)->btnSignInWithFacebook);
    QAbstractButton* choice = nullptr;
    ASSERT_TRUE(waitFor([&] {
        for (QAbstractButton* button : window->findChildren<QAbstractButton*>("signInAccountButton"))
            if (button->isVisible() && button->property("userID").toString() == person->userID)
                choice = button;
        return choice != nullptr;
    }));
    tap(choice);

    ASSERT_TRUE(waitFor([&] { return shownPage<QRVAuthUserFullnameInputViewController>(scene) != nullptr; }));
    auto* page = shownPage<QRVAuthUserFullnameInputViewController>(scene);
    EXPECT_EQ(page->txfFullnameInput->text(), "LannahT");
    ASSERT_TRUE(page->lblRefusedName);
    EXPECT_EQ(page->lblRefusedName->text(),
              "Tên hiển thị của tài khoản có ký tự ẩn hay ký tự điều khiển nên đã được bỏ bớt.");
    EXPECT_FALSE(QRVUser::isSignedIn());
    EXPECT_EQ(authSuccesses, 0);

    tap(page->btnSubmit);
    ASSERT_TRUE(waitFor([&] { return window->topMostViewController() == opener; }));
    EXPECT_EQ(QRVUser::currentFirUser()->displayName(), "LannahT");
    EXPECT_TRUE(QRVUser::isSignedIn());
    EXPECT_EQ(authSuccesses, 1);
}

TEST_F(SignInScreenTest, AnAccountWithoutANameChoosesOneWhichIsSentAsTyped) {
    signIn("1000000000000004", "Bình");
    setDisplayName(std::nullopt);
    QRVAuthMainMasterViewController* scene = openSignIn();
    ASSERT_TRUE(scene);
    EXPECT_EQ(scene->title(), "Nhập tên hiển thị");
    auto* page = shownPage<QRVAuthUserFullnameInputViewController>(scene);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->txfFullnameInput->textMargins().left(), 20);

    EXPECT_FALSE(page->lblRefusedName) << "no sheet's name to explain";

    // Blank (empty, spaces of any kind, nothing that draws): nothing is sent, and the page says a name is
    // needed. More than a line or a hidden character: nothing is sent, and the page says what a name may be.
    const QString needed = "Vui lòng nhập tên hiển thị";
    const QString oneLine = "Tên hiển thị chỉ gồm một dòng, không chứa ký tự ẩn hay ký tự điều khiển";
    for (const auto& [what, name, verdict, kept] : displaynames::cases()) {
        if (verdict == displaynames::Verdict::Taken || name.size() > displaynames::kMaxUnits)
            continue;
        submitName(page, name);
        platform::ui::AlertController* alert = nullptr;
        ASSERT_TRUE(waitFor([&] {
            alert = qobject_cast<platform::ui::AlertController*>(window->topMostViewController());
            return alert != nullptr;
        })) << "a refused name says so: "
            << what;
        EXPECT_EQ(alert->alertTitle(), verdict == displaynames::Verdict::Blank ? needed : oneLine) << what;
        EXPECT_FALSE(platform::ui::ProgressOverlay::current());
        for (QAbstractButton* ok : alert->view()->findChildren<QAbstractButton*>())
            if (ok->text() == "OK")
                tap(ok);
        ASSERT_TRUE(waitFor([&] { return window->topMostViewController() != alert; }));
        EXPECT_FALSE(QRVUser::currentFirUser()->displayName());
        EXPECT_EQ(signInScene(), scene);
    }

    // A name with spaces around it is sent with them.
    submitName(page, " Ánh Tuyết ");
    ASSERT_TRUE(waitFor([&] { return window->topMostViewController() == opener; }));
    EXPECT_EQ(QRVUser::currentFirUser()->displayName(), " Ánh Tuyết ");
    EXPECT_EQ(authSuccesses, 1);
    EXPECT_EQ(overlayText(), "Cập nhật tên hiển thị thành công");
}

TEST_F(SignInScreenTest, ANameThatCannotBeSavedSaysSoAndFreesTheWindow) {
    signIn("1000000000000002", "Minh");
    setDisplayName(std::nullopt);
    QRVAuthMainMasterViewController* scene = openSignIn();
    auto* page = shownPage<QRVAuthUserFullnameInputViewController>(scene);
    ASSERT_TRUE(page);

    using platform::ui::ProgressOverlay;
    services->accounts().switches().failNextCall();
    submitName(page, "Minh");
    ASSERT_TRUE(waitFor([] { return overlayText() == QString("Đã có lỗi xảy ra, vui lòng thử lại"); }));
    EXPECT_EQ(ProgressOverlay::current()->state(), ProgressOverlay::State::Failure);
    EXPECT_EQ(signInScene(), scene);
    EXPECT_FALSE(QRVUser::currentFirUser()->displayName());

    // Signed out meanwhile: the answer is a failure too, never a box left spinning.
    ASSERT_FALSE(services->accounts().signOut());
    page->btnSubmitTouchUpInside();
    EXPECT_EQ(ProgressOverlay::current()->state(), ProgressOverlay::State::Indicator);
    ASSERT_TRUE(
        waitFor([] { return ProgressOverlay::current()->state() == ProgressOverlay::State::Failure; }));
    EXPECT_EQ(overlayText(), "Đã có lỗi xảy ra, vui lòng thử lại");
    EXPECT_EQ(signInScene(), scene);
    EXPECT_EQ(authSuccesses, 0);
}

TEST_F(SignInScreenTest, TheNameFieldTakesTheKeyboardHalfASecondAfterThePageAppears) {
    signIn("1000000000000003", "Hà");
    setDisplayName(std::nullopt);
    auto* page = shownPage<QRVAuthUserFullnameInputViewController>(openSignIn());
    ASSERT_TRUE(page);
    EXPECT_FALSE(page->txfFullnameInput->hasFocus());
    clock.advance(QRVAuthUserFullnameInputViewController::kFocusDelay - 0.001);
    EXPECT_FALSE(page->txfFullnameInput->hasFocus());
    clock.advance(0.001);
    EXPECT_TRUE(page->txfFullnameInput->hasFocus());
}

} // namespace
