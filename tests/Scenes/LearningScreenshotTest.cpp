// A question page of the learning pager at the phone size, light and dark, before and after a wrong answer:
// every text has the room it needs in a font that has its letters and a colour of the look, and the screens
// are rendered to build/screenshots/ for a person to look at.
#include "Common/QRVThemeManager.h"
#include "LearningScreenTestSupport.h"
#include "Platform/Ads/BannerView.h"
#include "Platform/UI/DeviceProfile.h"
#include "Platform/UI/Label.h"
#include "Scenes/LearningScreen/Cells/QRVLearningImageView.h"
#include "support/Screenshots.h"

#include <QLabel>

using platform::ui::InterfaceStyle;
using platform::ui::Label;

namespace {

class LearningScreenshotTest : public LearningScreenTest {
protected:
    void TearDown() override {
        QRVThemeManager::shared().setUserInterfaceStyle(InterfaceStyle::Unspecified);
        LearningScreenTest::TearDown();
    }

    // Every shown text fits its label in a font that has its letters, drawn light on dark or dark on light;
    // answers how many were checked.
    int checkTexts(InterfaceStyle style) {
        int checked = 0;
        const QRect visibleArea = window->rect();
        for (Label* label : window->findChildren<Label*>()) {
            if (!label->isVisible() || label->text().isEmpty() ||
                !visibleArea.intersects(QRect(label->mapTo(window.get(), QPoint()), label->size())))
                continue;
            const QString text = label->text().remove(QChar(Label::kAttachmentCharacter));
            const int lightness = label->palette().color(QPalette::WindowText).lightness();
            if (style == InterfaceStyle::Dark) {
                EXPECT_GT(lightness, 100) << text.toStdString();
            } else {
                EXPECT_LT(lightness, 170) << text.toStdString();
            }
            expectLabelReadable(label, 0.5);
            ++checked;
        }
        for (QAbstractButton* b : window->findChildren<QAbstractButton*>()) {
            if (b->isVisible() && !b->text().isEmpty()) {
                EXPECT_TRUE(fontCovers(b->font(), b->text())) << b->text().toStdString();
                EXPECT_LE(b->sizeHint().width(), b->width()) << "cut: " << b->text().toStdString();
                ++checked;
            }
        }
        return checked;
    }
};

TEST_F(LearningScreenshotTest, AQuestionWithAPictureBeforeAndAfterAWrongAnswerIsReadableLightAndDark) {
    launch(QRVLicenseType::otoB2);
    for (const auto& [style, name] :
         {std::pair{InterfaceStyle::Light, "light"}, std::pair{InterfaceStyle::Dark, "dark"}}) {
        SCOPED_TRACE(name);
        QRVThemeManager::shared().setUserInterfaceStyle(style);
        QRVDatabaseManager::shared().resetPracticeLastStateDict();
        QRVQuestionLearningMasterViewController* pager =
            openPager(Mode::learningNormal, QRVLicenseType::otoB2, QRVQuestionType::bienBao);
        ASSERT_TRUE(pager);
        ASSERT_TRUE(waitFor([pager] { return pager->adBannerView->hasAd(); }));
        QTest::qWait(50);
        QRVQuestionDetailViewController* page = frontPage(pager);
        ASSERT_TRUE(page);
        QRVQuestionTableViewCell* cell = questionCell(page);
        ASSERT_TRUE(cell);
        EXPECT_GT(cell->imgImage->height(), 100) << "the picture shows";
        EXPECT_GE(checkTexts(style), 9);
        saveScreenshot(window.get(), QStringLiteral("learning-question-%1-before.png").arg(name));

        tapOption(page, 4);
        QTest::qWait(50);
        EXPECT_GE(checkTexts(style), 9);
        saveScreenshot(window.get(), QStringLiteral("learning-question-%1-after.png").arg(name));
        // Further down: the verdict card and the signs.
        page->tableView()->scrollToRow({0, 1}, platform::ui::TableView::ScrollPosition::Top, false);
        QTest::qWait(50);
        EXPECT_GE(checkTexts(style), 9);
        saveScreenshot(window.get(), QStringLiteral("learning-question-%1-after-explanation.png").arg(name));
        closePager();
    }
}

// The page's bar holds a back button and two icons: every topic's title is drawn whole beside them on both
// phones (a title whose rounded width just equalled the centred room used to be cut on the smaller one).
TEST_F(LearningScreenshotTest, EveryTopicTitleIsDrawnWholeOnBothPhones) {
    launch(QRVLicenseType::otoB2);
    for (const char* device : {"iphone-se", "iphone-14"}) {
        SCOPED_TRACE(device);
        window = std::make_unique<platform::ui::Window>(*platform::ui::DeviceProfile::named(device));
        auto root = std::make_unique<QKNavigationController>(std::make_unique<QKViewController>());
        dashboard = root->topViewController();
        navigation = root.get();
        window->setRootViewController(std::move(root));
        window->makeKeyAndVisible();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        QRVQuestionLearningMasterViewController* pager =
            openPager(Mode::learningNormal, QRVLicenseType::otoB2, QRVQuestionType::khaiNiemQuyTac);
        ASSERT_TRUE(pager);
        auto* title = window->findChild<QLabel*>(QStringLiteral("navigationTitle"));
        ASSERT_TRUE(title);
        for (const QRVQuestionType& type : QRVQuestionType::allCases()) {
            SCOPED_TRACE(type.title().toStdString());
            pager->setTitle(type.title());
            QCoreApplication::processEvents();
            EXPECT_EQ(title->text(), type.title());
            EXPECT_LE(QFontMetricsF(title->font()).horizontalAdvance(title->text()),
                      title->contentsRect().width());
        }
        closePager();
    }
}

} // namespace
