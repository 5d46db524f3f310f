// The tips screens: the tip-theory list's numbered sections, the tips master's two tabs, and the tip row's
// height rule.
#include "Data/QRVTip.h"
#include "Platform/Ads/BannerView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/NavigationItem.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/TableViewDataSource.h"
#include "QKKit/Extensions/QKDeviceExtensions.h"
#include "QKKit/Extensions/QKLayoutConstraint.h"
#include "ReferenceTestContent.h"
#include "ReferenceTestSupport.h"
#include "Scenes/Tip/QRVTipItemTableViewCell.h"
#include "Scenes/Tip/QRVTipTheoryItemTableViewCell.h"

using platform::ui::TableView;
using platform::ui::ViewController;

namespace {

// Fixture for the tip screens: each test builds its own content, and the screens pushed in the
// test body read from it until TearDown.
class TipScreensTest : public ReferenceScreenTest {
protected:
    // Content outlives every screen pushed in the test body, because it is released only after the
    // base teardown has run.
    void TearDown() override {
        ReferenceScreenTest::TearDown(); // the screens go before the files their records were read from
        content.reset();
    }

    // Asks the table's data source for each section's header in order, so the result does not
    // depend on which headers are on screen; a table with no sections gives an empty list.
    static QStringList sectionTitles(TableView* table) {
        QStringList titles;
        for (int section = 0; section < table->numberOfSections(); ++section)
            titles.append(table->dataSource()->titleForHeader(table, section));
        return titles;
    }

    // Owns the content the screens read; a test that builds several in turn resets it first, and
    // TearDown releases it after the screens.
    std::unique_ptr<ReferenceTestContent> content;
};

// Three titles give three sections: title "B" at index 1 is headed "2. B" and indexed "2", and
// each section holds one row with that tip's text.
TEST_F(TipScreensTest, TipTheoryShowsOneNumberedSectionPerTipWithTheNumbersAsIndex) {
    content = std::make_unique<ReferenceTestContent>(QStringList{"A", "B", "C"});
    QRVTipTheoryViewController* theory = push<QRVTipTheoryViewController>(QRVStoryboard::tip);
    ASSERT_NE(theory, nullptr);
    TableView* table = theory->tableView;
    // ASSERT rather than EXPECT, so the loop below never asks for a section the table does not
    // have.
    ASSERT_EQ(table->numberOfSections(), 3);
    EXPECT_EQ(sectionTitles(table), QStringList({"1. A", "2. B", "3. C"}));
    EXPECT_EQ(table->dataSource()->sectionIndexTitles(table), QStringList({"1", "2", "3"}));
    for (int section = 0; section < 3; ++section) {
        SCOPED_TRACE(section);
        EXPECT_EQ(table->numberOfRows(section), 1);
        // qobject_cast yields null for a cell of any other class, and the ASSERT then ends the
        // test.
        auto* cell = qobject_cast<QRVTipTheoryItemTableViewCell*>(table->cellForRow({section, 0}));
        ASSERT_NE(cell, nullptr);
        const QString title = QStringList({"A", "B", "C"}).at(section);
        // The expected text comes from the same helper that built the content for that title.
        EXPECT_EQ(cell->lblContent->text(), ReferenceTestContent::tipContent(title));
        // The whole text shows: the row is as high as its text needs.
        EXPECT_GE(cell->lblContent->height(),
                  cell->lblContent->sizeThatFits(cell->lblContent->width()).height());
    }
    // A tap does nothing.
    tap(table->cellForRow({0, 0}));
    // The theory list is still on top after the tap on its first row.
    EXPECT_EQ(navigation->topViewController(), theory);
    // The general banner is asked for once the list has appeared.
    EXPECT_EQ(theory->adBannerView->adUnitID(), QKAdAccount::generalBannerAdUnitID);
}

TEST_F(TipScreensTest, NoTipTheoryFileOrAnEmptyOneLeavesTheListEmpty) {
    // No value means no theory file is written at all, and an empty list means a file with no
    // tips; both must end in the same empty screen.
    const std::pair<const char*, std::optional<QStringList>> cases[] = {
        {"no file", std::nullopt},
        {"no tips", QStringList{}},
    };
    for (const auto& [name, titles] : cases) {
        SCOPED_TRACE(name);
        content.reset(); // the bundle of the case before goes first, with its place in the environment
        content = std::make_unique<ReferenceTestContent>(titles);
        QRVTipTheoryViewController* theory = push<QRVTipTheoryViewController>(QRVStoryboard::tip);
        ASSERT_NE(theory, nullptr);
        // The list is empty in three places: the model list, the sections and the index.
        EXPECT_TRUE(theory->tipList.empty());
        EXPECT_EQ(theory->tableView->numberOfSections(), 0);
        EXPECT_TRUE(theory->tableView->dataSource()->sectionIndexTitles(theory->tableView).isEmpty());
        // The screen is popped without animation, events are processed and deferred deletes are
        // flushed, so this case's screen is gone before the next case replaces the content.
        navigation->popViewController(false);
        QCoreApplication::processEvents();
        flushDeletes();
    }
}

TEST_F(TipScreensTest, TipsMasterHasTwoHalfWidthTabsForTheTheoryAndTheGuide) {
    content = std::make_unique<ReferenceTestContent>();
    QRVTipMasterViewController* master = push<QRVTipMasterViewController>(QRVStoryboard::tip);
    ASSERT_NE(master, nullptr);
    EXPECT_EQ(master->navigationItem()->title(), "Mẹo");
    platform::ui::SwipeTabBar* tabs = master->swipeTabBar();
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(tabs->titles(), QStringList({"Lý thuyết", "Sa hình"}));
    // Titles of different lengths, tabs of the same width: half the screen each.
    const int half = int(QKDeviceExtensions::screenSize().width() / 2);
    EXPECT_EQ(tabs->tabRect(0).width(), half);
    EXPECT_EQ(tabs->tabRect(1).width(), half);
    // QRect's right() is left + width − 1, so if tab 0 spans 0 to 186, the second tab must start
    // at 187: the tabs touch with no overlap and no gap.
    EXPECT_EQ(tabs->tabRect(1).left(), tabs->tabRect(0).right() + 1);
    // The banner is asked for before the screen appears, its height given to the banner's constraint.
    EXPECT_EQ(master->adBannerView->adUnitID(), QKAdAccount::generalBannerAdUnitID);
    // A positive constant shows that the banner's height was written to the constraint.
    EXPECT_GT(master->constraintAdBannerViewHeight->constant(), 0);

    // value(0) yields null rather than failing when the page controller shows nothing, so the
    // casts below can be checked against null.
    auto shownPage = [tabs] { return tabs->pageViewController()->viewControllers().value(0); };
    auto* theory = qobject_cast<QRVTipTheoryViewController*>(shownPage());
    ASSERT_NE(theory, nullptr);
    EXPECT_EQ(theory->tableView->numberOfSections(), 3);
    // The tab's centre is mapped from the tab bar's view into window coordinates, where tap
    // expects its point.
    tap(tabs->view()->mapTo(window.get(), tabs->tabRect(1).center()));
    QCoreApplication::processEvents();
    EXPECT_EQ(tabs->selectedIndex(), 1);
    auto* guide = qobject_cast<QRVTipPracticeViewController*>(shownPage());
    ASSERT_NE(guide, nullptr);
    EXPECT_FALSE(guide->webView->toPlainText().isEmpty());

    // The back button pops the master, leaving only the stack's first controller.
    master->btnBackTouchUpInside();
    QCoreApplication::processEvents();
    EXPECT_EQ(navigation->viewControllers().size(), 1);
}

TEST_F(TipScreensTest, TipRowIsAsHighAsItsTwoTextsPlus35) {
    // An empty any, an any holding an int and a null tip pointer each give height 0.
    EXPECT_EQ(QRVTipItemTableViewCell::cellHeight(std::any()), 0);
    EXPECT_EQ(QRVTipItemTableViewCell::cellHeight(std::any(42)), 0);
    EXPECT_EQ(QRVTipItemTableViewCell::cellHeight(std::shared_ptr<QRVTip>()), 0);

    // The labels are measured at the screen width less 26, and the row itself is sized at the full
    // width below.
    const qreal width = QKDeviceExtensions::screenSize().width() - 26;
    auto tip = std::make_shared<QRVTip>();
    tip->content =
        QStringLiteral("Các câu hỏi có cụm từ \"bị nghiêm cấm\" thì chọn đáp án có từ đó; câu hỏi về "
                       "tốc độ tối đa trong khu dân cư thì nhớ mốc 50 km/h và 60 km/h.");
    const std::pair<const char*, std::optional<QString>> descriptions[] = {
        {"no description", std::nullopt},
        {"a description", QStringLiteral("Áp dụng cho mọi hạng giấy phép.\nGhi nhớ trước ngày thi.")},
    };
    for (const auto& [name, desc] : descriptions) {
        SCOPED_TRACE(name);
        // One tip object serves both cases, and only its description changes.
        tip->desc = desc;
        auto cell = QKTableViewCell::newCell<QRVTipItemTableViewCell>();
        cell->setModel(tip);
        // The cell keeps the tip weakly, and lock returns the same object while the test still
        // holds it.
        EXPECT_EQ(cell->tip.lock(), tip);
        EXPECT_EQ(cell->lblName->text(), tip->content);
        // Without a description, the second label shows an empty string.
        EXPECT_EQ(cell->lblFineDesc->text(), desc.value_or(QString()));
        const qreal texts =
            cell->lblName->sizeThatFits(width).height() + cell->lblFineDesc->sizeThatFits(width).height();
        EXPECT_GT(texts, 0);
        // For example, texts measuring 60 and 34 give a height of 60 + 34 + 35 = 129.
        EXPECT_DOUBLE_EQ(QRVTipItemTableViewCell::cellHeight(tip), texts + 35);
        // The row laid out at that height and width has room for both texts.
        cell->resize(int(width + 26), int(QRVTipItemTableViewCell::cellHeight(tip)));
        cell->show();
        QCoreApplication::processEvents();
        // QRect's bottom() is the last row inside the rect, so bottom() + 1 is the edge below it;
        // the description must end no higher than the name's last row.
        EXPECT_GE(cell->lblFineDesc->geometry().bottom() + 1, cell->lblName->geometry().bottom());
        // The description's top plus the height it needs must fit inside the row, with half a
        // pixel allowed for rounding.
        EXPECT_LE(cell->lblFineDesc->y() + cell->lblFineDesc->sizeThatFits(width).height(),
                  cell->height() + 0.5);

        // Anything but a tip leaves the row without one.
        cell->setModel(std::any(QStringLiteral("không phải mẹo")));
        EXPECT_EQ(cell->tip.lock(), nullptr);
    }
}

} // namespace
