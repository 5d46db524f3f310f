// The sign detail as a question page's sign row and the sign list open it: pushed with a sign.
#include "Common/QRVGUIManager.h"
#include "Common/QRVPresentingConfiguration.h"
#include "Common/QRVStoryboard.h"
#include "CustomUI/View/QRVNavigationController.h"
#include "Data/QRVDatabaseManager.h"
#include "Data/QRVSign.h"
#include "Platform/UI/Label.h"
#include "PlatformUI/UiTestSupport.h"
#include "QKKit/Extensions/QKDeviceExtensions.h"
#include "Scenes/Sign/QRVSignDetailViewController.h"
#include "Scenes/Sign/QRVSignImageView.h"
#include "SignTestContent.h"

using platform::ui::ViewController;

namespace {

// The fixture registers only the detail screen and roots the window in the app's navigation
// controller, so each detail is pushed from a plain screen.
class SignDetailTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // The content is made before the detail reads any sign; TearDown resets it only after the
        // screens are torn down.
        content = std::make_unique<SignTestContent>();
        QRVStoryboard(QRVStoryboard::sign).registerScreen<QRVSignDetailViewController>();
        auto navigation = std::make_unique<QRVNavigationController>(std::make_unique<ViewController>());
        this->navigation = navigation.get();
        window->setRootViewController(std::move(navigation));
    }
    void TearDown() override {
        UiTest::TearDown();
        content.reset();
    }

    static std::shared_ptr<QRVSign> storedSign(const QString& signID) {
        // Every group is searched in allCases order, and the first sign with the code is returned.
        // A group with no list counts as empty, and an unknown code gives null.
        for (QRVSignType type : QRVSignType::allCases())
            for (const auto& sign :
                 QRVDatabaseManager::shared().signs(type).value_or(std::vector<std::shared_ptr<QRVSign>>{}))
                if (sign->signID == signID)
                    return sign;
        return nullptr;
    }

    // The way a question page shows a tapped sign row: made from the storyboard, pushed from the page.
    QRVSignDetailViewController* openDetail(const std::shared_ptr<QRVSign>& sign) {
        auto detail = QKViewController::qk_instantiateFrom<QRVSignDetailViewController>(
            QRVStoryboard(QRVStoryboard::sign));
        EXPECT_NE(detail, nullptr);
        // The sign may be null; the missing-sign case opens the detail with none.
        detail->sign = sign;
        QRVGUIManager::showViewController(
            std::move(detail),
            std::make_shared<QRVPresentingConfiguration>(QKCommonPresentingSource::navigationEmbedded,
                                                         navigation->topViewController(), std::nullopt));
        QCoreApplication::processEvents();
        // The controller was moved into the call, so the shown screen is read back from the top of
        // the stack.
        return qobject_cast<QRVSignDetailViewController*>(navigation->topViewController());
    }

    std::unique_ptr<SignTestContent> content;
    platform::ui::NavigationController* navigation = nullptr;
};

TEST_F(SignDetailTest, ShowsTheSignAcrossTheScreenAndClosesByItsSource) {
    const std::shared_ptr<QRVSign> sign = storedSign("W.201a");
    ASSERT_NE(sign, nullptr);
    QRVSignDetailViewController* detail = openDetail(sign);
    ASSERT_NE(detail, nullptr);

    EXPECT_EQ(detail->lblSignID->text(), "W.201a");
    EXPECT_EQ(detail->lblTitle->text(), "Chỗ ngoặt nguy hiểm vòng bên trái");
    ASSERT_TRUE(detail->lblDesc->attributedText());
    EXPECT_EQ(detail->lblDesc->attributedText()->text, *sign->desc);
    EXPECT_EQ(detail->lblDesc->attributedText()->alignment, Qt::AlignLeft);
    const QFont font = detail->lblDesc->font();
    // QFont reports -1 as its point size when the size was set in pixels, so the pixel size is
    // used instead. A 16-point font expects 4.8 of line spacing.
    const qreal fontSize = font.pointSizeF() > 0 ? font.pointSizeF() : font.pixelSize();
    EXPECT_DOUBLE_EQ(detail->lblDesc->attributedText()->lineSpacing, fontSize * 0.3);

    // The picture spans the screen less 16 points a side, as tall as its proportions make it (square here).
    const int width = int(QKDeviceExtensions::screenSize().width()) - 32;
    EXPECT_FALSE(detail->imgImage->image().isNull());
    EXPECT_EQ(detail->imgImage->width(), width);
    // On a 390-wide screen the picture is 358 wide and, being square, 358 tall.
    EXPECT_EQ(detail->imgImage->height(), width);
    EXPECT_FALSE(navigation->isNavigationBarHidden());

    // Back goes through the configuration the detail was shown with, popping it to leave only the
    // root.
    detail->btnBackTouchUpInside();
    QCoreApplication::processEvents();
    EXPECT_EQ(navigation->viewControllers().size(), 1);
}

TEST_F(SignDetailTest, MissingSignOrPictureLeavesThatPartEmpty) {
    struct Case {
        const char* name;
        std::shared_ptr<QRVSign> sign;
        QString title;
        bool picture;
    };
    const std::shared_ptr<QRVSign> withoutPicture = storedSign(SignTestContent::kSignWithoutPicture);
    ASSERT_NE(withoutPicture, nullptr);
    // With no sign, the title stays empty and there is no picture. A stored sign without a picture
    // still shows its name.
    const Case cases[] = {
        {"no sign", nullptr, QString(), false},
        {"sign without picture", withoutPicture, withoutPicture->name, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QRVSignDetailViewController* detail = openDetail(c.sign);
        ASSERT_NE(detail, nullptr);
        EXPECT_EQ(detail->imgImage->image().isNull(), !c.picture);
        EXPECT_EQ(detail->lblTitle->text(), c.title);
        // Each case pops back to the root so the next detail is pushed from the same screen.
        navigation->popViewController(false);
        QCoreApplication::processEvents();
    }
}

TEST_F(SignDetailTest, WithoutAConfigurationTheBackActionDoesNothing) {
    auto detail = std::make_unique<QRVSignDetailViewController>();
    QRVSignDetailViewController* shown = detail.get();
    // The detail is pushed directly rather than shown through the GUI manager, so it carries no
    // presenting configuration, and back leaves it on top.
    navigation->pushViewController(std::move(detail), false);
    QCoreApplication::processEvents();
    shown->btnBackTouchUpInside();
    QCoreApplication::processEvents();
    EXPECT_EQ(navigation->topViewController(), shown);
}

} // namespace
