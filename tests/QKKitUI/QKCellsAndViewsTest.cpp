/*
 * Checks the class-name conventions of the kit's cell and view bases. Each subclass's reuse
 * identifier and nib name equal its own class name, and a view comes from a nib registered under
 * that name or is made plain when the nib holds something else. The base table cell drops any
 * model it is given. The small subclasses exist only to supply distinct class names.
 */
#include "Platform/UI/Nib.h"
#include "QKKit/Base/QKCollectionViewCell.h"
#include "QKKit/Base/QKTableViewCell.h"
#include "QKKit/Base/QKView.h"
#include "QKKit/QKModel.h"
#include "support/TestHome.h"

#include <QLabel>

#include <gtest/gtest.h>

namespace {

class TipCell : public QKTableViewCell {
    Q_OBJECT
};
class ExamCell : public QKCollectionViewCell {
    Q_OBJECT
};
class BadgeView : public QKView {
    Q_OBJECT
public:
    QString caption;
};
class EmptyNibView : public QKView {
    Q_OBJECT
public:
    QString caption;
};

TEST(QKCellsAndViewsTest, NamesAreTheSubclassesOwn) {
    EXPECT_EQ(QKTableViewCell::cellID<TipCell>(), "TipCell");
    EXPECT_EQ(QKTableViewCell::nibFileName<TipCell>(), "TipCell");
    EXPECT_EQ(QKCollectionViewCell::cellID<ExamCell>(), "ExamCell");
    EXPECT_EQ(QKCollectionViewCell::nibFileName<ExamCell>(), "ExamCell");
    EXPECT_EQ(QKView::nibFileName<BadgeView>(), "BadgeView");
    EXPECT_EQ(QKTableViewCell::newCell<TipCell>()->reuseIdentifier(), "TipCell");
}

TEST(QKCellsAndViewsTest, ViewsComeFromTheirNibOrPlain) {
    TestHome home;
    platform::ui::Nib::registerNib("BadgeView", [] {
        auto view = std::make_unique<BadgeView>();
        view->caption = "from nib";
        return view;
    });
    // A nib whose first object is of another type gives a plain, empty view instead.
    platform::ui::Nib::registerNib("EmptyNibView", [] { return std::make_unique<QLabel>(); });
    // The registered factory runs, so its caption comes through, rather than a default-constructed
    // view.
    EXPECT_EQ(QKView::newInstance<BadgeView>()->caption, "from nib");
    std::unique_ptr<EmptyNibView> plain = QKView::newInstance<EmptyNibView>();
    ASSERT_NE(plain, nullptr);
    EXPECT_TRUE(plain->caption.isEmpty());
}

TEST(QKCellsAndViewsTest, TheBaseCellKeepsNoModel) {
    auto record = std::make_shared<QKModel>();
    TipCell cell;
    cell.setModel(record);
    EXPECT_EQ(cell.model(), nullptr);
    // A use count of 1 means the cell kept no shared reference to the record.
    EXPECT_EQ(record.use_count(), 1);
}

} // namespace

#include "QKCellsAndViewsTest.moc"
