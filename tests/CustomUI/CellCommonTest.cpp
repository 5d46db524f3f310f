// The shared cells: the rounded cards round once however often they are reused, and the spacer row's height
// comes only from a floating-point model.
#include "CustomUI/Cell/QRVBlankSpaceTableViewCell.h"
#include "CustomUI/Cell/QRVBubbleCardCollectionViewCell.h"
#include "CustomUI/Cell/QRVBubbleCardTableViewCell.h"
#include "CustomUI/Cell/QRVIndicatorLoadingTableViewCell.h"
#include "Platform/UI/ActivityIndicator.h"
#include "Platform/UI/Layer.h"
#include "QKKit/Base/QKNibLoading.h"
#include "support/TestHome.h"

#include <QString>

#include <gtest/gtest.h>

namespace {

// Reuse calls reloadCellContent() again and again; the first call rounds, later ones change nothing, even
// when something else has changed the corners since.
template <class Cell> void expectRoundedOnce() {
    TestHome home;
    // Made by class name, as the screens make them.
    std::unique_ptr<Cell> cell =
        qk_loadFromNib<Cell>(QString::fromLatin1(Cell::staticMetaObject.className()));
    ASSERT_NE(cell, nullptr);
    QWidget* rounded = cell->viewRoundedCornerContainer();
    ASSERT_NE(rounded, nullptr);
    ASSERT_NE(cell->viewCardContainer(), nullptr);
    EXPECT_TRUE(cell->viewCardContainer()->isAncestorOf(rounded));
    EXPECT_FALSE(cell->isDidAddBaseDecorationEffects());

    cell->reloadCellContent();
    platform::ui::Layer* layer = platform::ui::Layer::of(rounded);
    EXPECT_EQ(layer->cornerRadius(), 10);
    EXPECT_TRUE(layer->masksToBounds());
    EXPECT_TRUE(cell->isDidAddBaseDecorationEffects());

    const auto childrenAfterFirst = rounded->children().size();
    layer->setCornerRadius(4);
    for (int i = 0; i < 50; ++i)
        cell->reloadCellContent();
    EXPECT_EQ(layer->cornerRadius(), 4);
    EXPECT_EQ(rounded->children().size(), childrenAfterFirst);
    EXPECT_EQ(rounded->findChildren<platform::ui::Layer*>().size(), 1);
}

TEST(CellCommonTest, BubbleCardTableCellRoundsOnlyOnFirstReload) {
    expectRoundedOnce<QRVBubbleCardTableViewCell>();
}

TEST(CellCommonTest, BubbleCardCollectionCellRoundsOnlyOnFirstReload) {
    expectRoundedOnce<QRVBubbleCardCollectionViewCell>();
}

TEST(CellCommonTest, BlankSpaceHeightIsTheFloatingPointModelOnly) {
    struct Case {
        const char* what;
        std::any model;
        qreal height;
    };
    const Case cases[] = {
        {"double", std::any(double(24.5)), 24.5}, {"float", std::any(float(8)), 8},
        {"zero", std::any(double(0)), 0},         {"whole number", std::any(int(24)), 0},
        {"text", std::any(QString("24")), 0},     {"nothing", std::any(), 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QRVBlankSpaceTableViewCell::cellHeight(c.model), c.height) << c.what;
}

TEST(CellCommonTest, SpinnerRowIsSixtyHighWithAStoppedSpinner) {
    EXPECT_EQ(QRVIndicatorLoadingTableViewCell::cellHeight(std::any(double(12))), 60);
    EXPECT_EQ(QRVIndicatorLoadingTableViewCell::cellHeight({}), 60);
    auto cell = QRVIndicatorLoadingTableViewCell::newCell<QRVIndicatorLoadingTableViewCell>();
    ASSERT_NE(cell->indicatorLoading(), nullptr);
    EXPECT_FALSE(cell->indicatorLoading()->isAnimating());
    EXPECT_EQ(cell->reuseIdentifier(), "QRVIndicatorLoadingTableViewCell");
}

} // namespace
