// The shared cells in a table screen at phone width, as the About and settings lists use them: the menu rows,
// a spacer, a rounded card and the load-more row whose spinner the list starts. Checked for row heights and
// room, and rendered in both looks to build/screenshots/custom-ui-cells-{light,dark}.png for a person to look
// at.
#include "CustomUI/Cell/QKClosureBigItemTableViewCell.h"
#include "CustomUI/Cell/QKClosureSmallItemTableViewCell.h"
#include "CustomUI/Cell/QRVBaseTableViewController.h"
#include "CustomUI/Cell/QRVBlankSpaceTableViewCell.h"
#include "CustomUI/Cell/QRVBubbleCardTableViewCell.h"
#include "CustomUI/Cell/QRVIndicatorLoadingTableViewCell.h"
#include "Platform/UI/ActivityIndicator.h"
#include "Platform/UI/Label.h"
#include "PlatformUI/UiTestSupport.h"
#include "QKKit/Extensions/QKColorExtensions.h"
#include "QKKit/Extensions/QKFontExtensions.h"
#include "support/Screenshots.h"

#include <QDir>
#include <QVBoxLayout>

#include <iostream>
#include <variant>

namespace {

using platform::ui::IndexPath;
using platform::ui::Label;
using platform::ui::TableView;
using platform::ui::TableViewCell;
using SmallType = QKClosureSmallItemTableViewCell::CellType;

// A card whose rounded container holds a wrapping label in a vertical layout with 14 by 12
// margins. Its height comes from the text, so the list can size it automatically.
class NoteCardCell : public QRVBubbleCardTableViewCell {
    Q_OBJECT
public:
    NoteCardCell() {
        auto* layout = new QVBoxLayout(viewRoundedCornerContainer());
        layout->setContentsMargins(14, 12, 14, 12);
        note = new Label(QStringLiteral("Bạn đã học 120/600 câu, còn 12 câu điểm liệt chưa học."),
                         viewRoundedCornerContainer());
        note->setNumberOfLines(0);
        note->setFont(QKFontExtensions::font_SystemRegular(15));
        note->setTextColor(QKColorExtensions::qk_label());
        layout->addWidget(note);
    }
    Label* note;
};

// Empty tag types that only select a variant alternative below.
struct Spinner {};
struct Card {};
using Row = std::variant<QKClosureBigItemTableViewCellType, SmallType, double, Card, Spinner>;

class CellSampleViewController : public QRVBaseTableViewController {
public:
    CellSampleViewController() : QRVBaseTableViewController(TableView::Style::Grouped) {}

    // Three sections: two big menu rows; four small rows, a 12-point spacer and a card; and the
    // spinner row alone.
    const QList<QList<Row>> rows = {
        {QKClosureBigItemTableViewCellType::trafficFineLookUp,
         QKClosureBigItemTableViewCellType::guide3Steps},
        {SmallType::feedback, SmallType::share, SmallType::clearData, SmallType::signOut, 12.0, Card{}},
        {Spinner{}},
    };

protected:
    std::optional<platform::ui::Color> defaultBackgroundColor() override {
        return QKColorExtensions::qk_GroupedBackground();
    }
    void setUpUIOnViewDidLoad() override {
        setTitle(QStringLiteral("Cài đặt"));
        qk_reloadData(true);
    }
    int qk_numberOfSections() override { return int(rows.size()); }
    int qk_numberOfRowsInSection(int section) override { return int(rows[section].size()); }
    // The height comes from whichever alternative the row holds. Menu rows pass the whole variant,
    // which their cellHeight ignores (80 and 50). The spacer passes its double, so 12 gives 12.
    // The card falls through to AutomaticDimension.
    qreal qk_heightForRowAt(TableView*, const IndexPath& at) override {
        const Row& row = rows[at.section][at.row];
        if (std::holds_alternative<QKClosureBigItemTableViewCellType>(row))
            return QKClosureBigItemTableViewCell::cellHeight(row);
        if (std::holds_alternative<SmallType>(row))
            return QKClosureSmallItemTableViewCell::cellHeight(row);
        if (const double* height = std::get_if<double>(&row))
            return QRVBlankSpaceTableViewCell::cellHeight(*height);
        if (std::holds_alternative<Spinner>(row))
            return QRVIndicatorLoadingTableViewCell::cellHeight({});
        return TableView::AutomaticDimension;
    }
    // The cell class follows the same alternative; only Spinner reaches the last return, since
    // Card is handled just before it.
    std::unique_ptr<TableViewCell> qk_cellForRowAt(TableView* table, const IndexPath& at) override {
        const Row& row = rows[at.section][at.row];
        if (std::holds_alternative<QKClosureBigItemTableViewCellType>(row))
            return QKClosureBigItemTableViewCell::newCell<QKClosureBigItemTableViewCell>(table);
        if (std::holds_alternative<SmallType>(row))
            return QKClosureSmallItemTableViewCell::newCell<QKClosureSmallItemTableViewCell>(table);
        if (std::holds_alternative<double>(row))
            return QRVBlankSpaceTableViewCell::newCell<QRVBlankSpaceTableViewCell>(table);
        if (std::holds_alternative<Card>(row))
            return NoteCardCell::newCell<NoteCardCell>(table);
        return QRVIndicatorLoadingTableViewCell::newCell<QRVIndicatorLoadingTableViewCell>(table);
    }
    // std::get cannot fail here because qk_cellForRowAt picked each cell's class from the same
    // row. The card only reloads, and the loading row only starts its spinner when it is about to
    // show.
    void qk_updateUIOnWillDisplayFor(TableView*, TableViewCell* cell, const IndexPath& at) override {
        const Row& row = rows[at.section][at.row];
        if (auto* big = qobject_cast<QKClosureBigItemTableViewCell*>(cell)) {
            big->setCellType(std::get<QKClosureBigItemTableViewCellType>(row));
            big->reloadCellContent();
        } else if (auto* small = qobject_cast<QKClosureSmallItemTableViewCell*>(cell)) {
            small->setCellType(std::get<SmallType>(row));
            small->reloadCellContent();
        } else if (auto* card = qobject_cast<NoteCardCell*>(cell)) {
            card->reloadCellContent();
        } else if (auto* loading = qobject_cast<QRVIndicatorLoadingTableViewCell*>(cell)) {
            loading->indicatorLoading()->startAnimating();
        }
    }
};

class CellScreenshotTest : public UiTest {};

TEST_F(CellScreenshotTest, SharedCellsInAList) {
    // The window takes the controller, so a raw pointer is kept to reach its table.
    auto owned = std::make_unique<CellSampleViewController>();
    CellSampleViewController* screen = owned.get();
    window->setRootViewController(std::move(owned));
    QCoreApplication::processEvents();
    TableView* table = screen->tableView();
    ASSERT_NE(table, nullptr);

    struct Expected {
        IndexPath at;
        int height;
    };
    // Expected heights: 80 for a big row, 50 for a small row, 12 for the spacer and 60 for the
    // spinner.
    for (const Expected& e : {Expected{{0, 0}, 80}, {{1, 0}, 50}, {{1, 4}, 12}, {{2, 0}, 60}})
        EXPECT_EQ(int(table->rectForRow(e.at).height()), e.height) << e.at.section << "," << e.at.row;

    // Row {1, 3} is signOut, the fourth small row.
    auto* signOut = qobject_cast<QKClosureSmallItemTableViewCell*>(table->cellForRow({1, 3}));
    ASSERT_NE(signOut, nullptr);
    EXPECT_EQ(signOut->lblTitle()->text(), "Đăng xuất");

    // The spinner row sits at the bottom and may not exist until it is scrolled into view. Showing
    // it runs qk_updateUIOnWillDisplayFor, which starts the spinner.
    table->scrollToRow({2, 0}, TableView::ScrollPosition::Bottom, false);
    QCoreApplication::processEvents();
    auto* loading = qobject_cast<QRVIndicatorLoadingTableViewCell*>(table->cellForRow({2, 0}));
    ASSERT_NE(loading, nullptr);
    EXPECT_TRUE(loading->indicatorLoading()->isAnimating());
    EXPECT_TRUE(loading->indicatorLoading()->isVisible());
    // Scrolls back to the top so the checks and screenshots see the first rows.
    table->scrollToRow({0, 0}, TableView::ScrollPosition::Top, false);
    QCoreApplication::processEvents();

    // Every text has the room it needs at phone width.
    int checked = 0;
    // Every visible label with text must fit its height at its width, and single-line labels must
    // also fit their width.
    for (Label* label : window->findChildren<Label*>()) {
        if (!label->isVisible() || label->text().isEmpty())
            continue;
        EXPECT_LE(label->sizeThatFits(label->width()).height(), label->height())
            << label->text().toStdString();
        if (label->numberOfLines() == 1) {
            EXPECT_LE(label->sizeHint().width(), label->width()) << label->text().toStdString();
        }
        ++checked;
    }
    // Requiring at least 8 labels stops the loop from passing with nothing checked.
    EXPECT_GE(checked, 8);

    saveScreenshot(window.get(), "custom-ui-cells-light.png");
    // The dark look is set and events processed so colours re-resolve before the second
    // screenshot.
    window->setOverrideInterfaceStyle(platform::ui::InterfaceStyle::Dark);
    QCoreApplication::processEvents();
    saveScreenshot(window.get(), "custom-ui-cells-dark.png");
}

} // namespace

#include "CellScreenshotTest.moc"
