// The dashboard at phone size, light and dark, with a learner's history: every text has its room and its
// letters, and the screens are rendered to build/screenshots/ for a person to look at.
#include "Common/QRVThemeManager.h"
#include "DashboardTestSupport.h"
#include "Data/QRVExam.h"
#include "Data/QRVExamResultRealm.h"
#include "Data/QRVQuestion.h"
#include "Platform/UI/Label.h"
#include "support/Screenshots.h"

#include <QAbstractButton>

using platform::ui::InterfaceStyle;
using platform::ui::Label;

namespace {

class DashboardScreenshotTest : public DashboardTest {
protected:
    // A learner some way in: a third of the questions answered, some wrong, three exams finished.
    static void fillHistory(QRVLicenseType license) {
        QRVDatabaseManager& manager = QRVDatabaseManager::shared();
        const auto questions = manager.questions(license, std::nullopt);
        ASSERT_TRUE(questions);
        for (std::size_t i = 0; i < questions->size(); i += 3)
            manager.recordAnswer(license, (*questions)[i].get(), i % 7 == 0, QList<qint64>{1});
        const auto exams = manager.exams(license);
        for (std::size_t i = 0; i < 3 && i < exams.size(); ++i)
            manager.saveExamResult(QRVExamResultRealm::make(license.rawValue(), exams[i]->examID, i != 1, 30,
                                                            5, 0, 0, QVariantMap{}));
        manager.addBookmark(license, (*questions)[4].get());
    }

    // Every visible text inside the table's viewport has the room it needs, in a font that has all its
    // letters, and a colour of the look; answers how many.
    int checkTexts(InterfaceStyle style) {
        int checked = 0;
        const QRect visible = window->rect();
        for (Label* label : window->findChildren<Label*>()) {
            if (!label->isVisible() || label->text().trimmed().isEmpty())
                continue;
            if (!visible.contains(QRect(label->mapTo(window.get(), QPoint()), label->size())))
                continue;
            const QColor colour = label->palette().color(QPalette::WindowText);
            const bool coloured = colour.saturation() > 60; // the score's band colours and the tint
            if (!coloured) {
                if (style == InterfaceStyle::Dark) {
                    EXPECT_GT(colour.lightness(), 100) << label->text().toStdString();
                } else {
                    EXPECT_LT(colour.lightness(), 170) << label->text().toStdString();
                }
            }
            EXPECT_LE(label->sizeThatFits(label->width()).height(), label->height() + 0.5)
                << label->text().toStdString();
            if (label->numberOfLines() == 1) {
                EXPECT_LE(label->sizeHint().width(), label->width())
                    << "cut: " << label->text().toStdString();
            }
            EXPECT_TRUE(fontCovers(label->font(), label->text())) << label->text().toStdString();
            ++checked;
        }
        return checked;
    }
};

TEST_F(DashboardScreenshotTest, TheDashboardIsReadableLightAndDark) {
    launch(2, QRVLicenseType::otoB2);
    fillHistory(QRVLicenseType::otoB2);
    for (const auto& [style, name] : {std::pair{InterfaceStyle::Light, "dashboard-light"},
                                      std::pair{InterfaceStyle::Dark, "dashboard-dark"}}) {
        SCOPED_TRACE(name);
        QRVThemeManager::shared().setUserInterfaceStyle(style);
        QRVPromotionAdManager::resetShared();
        auto* dashboard = showDashboard();
        ASSERT_TRUE(dashboard);
        ASSERT_TRUE(waitFor([] { return QRVPromotionAdManager::shared().isDidGetPromotionData; }));
        QCoreApplication::processEvents();
        EXPECT_GE(checkTexts(style), 18);
        saveScreenshot(window.get(), QString::fromLatin1(name) + ".png");

        const int last = table(dashboard)->numberOfRows(0) - 1;
        table(dashboard)->scrollToRow({0, last}, platform::ui::TableView::ScrollPosition::Bottom, false);
        QCoreApplication::processEvents();
        EXPECT_GE(checkTexts(style), 15);
        saveScreenshot(window.get(), QString::fromLatin1(name) + "-topics.png");
        window->setRootViewController(nullptr);
        flushDeletes();
    }
    QRVThemeManager::shared().setUserInterfaceStyle(InterfaceStyle::Unspecified);
}

} // namespace
