// The traffic-law screens: one tab per law category in sort order, each listing its penalties, and the
// penalty row's height rule.
#include "Data/QRVDatabaseManager.h"
#include "Data/QRVLaw.h"
#include "Data/QRVLawCommonCategory.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/NavigationItem.h"
#include "Platform/UI/TableView.h"
#include "QKKit/Extensions/QKDeviceExtensions.h"
#include "ReferenceTestContent.h"
#include "ReferenceTestSupport.h"
#include "Scenes/Law/QRVLawItemTableViewCell.h"

#include <QFile>

using platform::ui::TableView;

namespace {

// Each test gets a fresh bundle, created after the base set-up and dropped only after the screens
// are gone.
class LawScreensTest : public ReferenceScreenTest {
protected:
    void SetUp() override {
        ReferenceScreenTest::SetUp();
        content = std::make_unique<ReferenceTestContent>();
    }
    void TearDown() override {
        ReferenceScreenTest::TearDown(); // the screens go before the files their records were read from
        content.reset();
    }

    // The page controller keeps the visible page at index 0. value(0) gives null on an empty list
    // and the cast gives null for any other type, so callers ASSERT on the result.
    static QRVLawChildViewController* shownPage(QRVLawMasterViewController* master) {
        return qobject_cast<QRVLawChildViewController*>(
            master->swipeTabBar()->pageViewController()->viewControllers().value(0));
    }

    // Kept in a unique_ptr so a test can drop it and build a new one, as the no-law-file test
    // does.
    std::unique_ptr<ReferenceTestContent> content;
};

// Tabs are expected for catIDs 5, 7, 3, 9 in turn (sortIndex 1 to 4); the lower-case name of catID
// 3 must show as stored.
TEST_F(LawScreensTest, TabsFollowTheSortOrderWithNamesAsStoredAndListTheirLaws) {
    QRVLawMasterViewController* master = push<QRVLawMasterViewController>(QRVStoryboard::law);
    ASSERT_NE(master, nullptr);
    EXPECT_EQ(master->navigationItem()->title(), "Luật Giao thông");
    const QStringList expectedTabs = ReferenceTestContent::categoryNamesBySortOrder();
    EXPECT_EQ(master->swipeTabBar()->titles(), expectedTabs);
    // Four, matching the size of ReferenceTestContent::categories().
    ASSERT_EQ(master->lawCommonCategoies.size(), 4u);

    for (int index = 0; index < expectedTabs.size(); ++index) {
        SCOPED_TRACE(index);
        // Selected without animation, and the event loop is run once so the page controller has
        // swapped pages before shownPage reads it.
        master->swipeTabBar()->setSelectedIndex(index, false);
        QCoreApplication::processEvents();
        QRVLawChildViewController* page = shownPage(master);
        ASSERT_NE(page, nullptr);
        ASSERT_NE(page->lawCommonCategory, nullptr);
        EXPECT_EQ(page->lawCommonCategory->name, expectedTabs.at(index));
        // The category without laws lists nothing.
        const QStringList expected = ReferenceTestContent::lawNames(page->lawCommonCategory->catID);
        TableView* table = page->tableView();
        ASSERT_EQ(table->numberOfSections(), 1);
        ASSERT_EQ(table->numberOfRows(0), expected.size());
        for (int row = 0; row < expected.size(); ++row) {
            auto* cell = qobject_cast<QRVLawItemTableViewCell*>(table->cellForRow({0, row}));
            ASSERT_NE(cell, nullptr);
            EXPECT_EQ(cell->lblName->text(), expected.at(row));
            EXPECT_FALSE(cell->lblFineDesc->text().isEmpty());
            // The cell holds the law weakly; locking it shows the record is still alive, and that
            // record feeds the static height, cut to int to compare with the cell.
            const std::shared_ptr<QRVLaw> law = cell->law.lock();
            ASSERT_NE(law, nullptr);
            EXPECT_EQ(cell->height(), int(QRVLawItemTableViewCell::cellHeight(law)));
        }
        // A tap on a row does nothing.
        if (!expected.isEmpty()) {
            tap(table->cellForRow({0, 0}));
            // The master must still be on top after the tap.
            EXPECT_EQ(navigation->topViewController(), master);
        }
    }
}

TEST_F(LawScreensTest, LawRowIsAsHighAsItsTwoTextsPlus40) {
    // Returns 0 for an empty any, for an any holding something other than a law pointer, and for a
    // null law pointer.
    EXPECT_EQ(QRVLawItemTableViewCell::cellHeight(std::any()), 0);
    EXPECT_EQ(QRVLawItemTableViewCell::cellHeight(std::any(QStringLiteral("luật"))), 0);
    EXPECT_EQ(QRVLawItemTableViewCell::cellHeight(std::shared_ptr<QRVLaw>()), 0);

    // The texts are measured at the screen width less 26: on a 375-wide screen, 349.
    const qreal width = QKDeviceExtensions::screenSize().width() - 26;
    for (const ReferenceTestContent::Law& row : ReferenceTestContent::laws()) {
        SCOPED_TRACE(row.name);
        auto law = std::make_shared<QRVLaw>();
        law->name = QString::fromUtf8(row.name);
        law->fineDesc = QString::fromUtf8(row.fineDesc);
        auto cell = QKTableViewCell::newCell<QRVLawItemTableViewCell>();
        cell->setModel(law);
        EXPECT_EQ(cell->lblName->text(), law->name);
        EXPECT_EQ(cell->lblFineDesc->text(), law->fineDesc);
        // Expected height is 40 plus both label heights at that width. With name and fine text
        // each one line of 20, that gives 80.
        EXPECT_DOUBLE_EQ(QRVLawItemTableViewCell::cellHeight(law),
                         40 + cell->lblName->sizeThatFits(width).height() +
                             cell->lblFineDesc->sizeThatFits(width).height());
    }
}

TEST_F(LawScreensTest, WithoutALawFileTheScreenHasNoTabs) {
    // Reset before building the new bundle: assigning directly would build the new one first, then
    // destroy the old one, and the manager would start over after the new bundle had been opened.
    content.reset();
    content = std::make_unique<ReferenceTestContent>();
    // A bundle without the law file.
    QFile::remove(QString::fromUtf8(qgetenv("TARVELA_BUNDLE")) + "/QRVLaw.realm");
    // Reset, prepare and set up in this order, so the manager opens the bundle again, now without
    // the law file.
    QRVDatabaseManager::shared().resetForTesting();
    QRVDatabaseManager::shared().prepareDatabaseDirectories();
    QRVDatabaseManager::shared().setUpDatabases();
    QRVLawMasterViewController* master = push<QRVLawMasterViewController>(QRVStoryboard::law);
    ASSERT_NE(master, nullptr);
    EXPECT_TRUE(master->swipeTabBar()->titles().isEmpty());
    EXPECT_TRUE(master->lawCommonCategoies.empty());
    EXPECT_TRUE(master->swipeTabBar()->pageViewController()->viewControllers().isEmpty());
}

} // namespace
