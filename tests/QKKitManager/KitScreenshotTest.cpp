// A sample screen built on the kit (a table screen in the kit's navigation controller, shown through the
// interface manager, with Vietnamese rows and an alert on top), checked for room and glyphs and rendered to
// build/screenshots/kit-sample.png for a person to look at.
#include "Platform/UI/BarButtonItem.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/NavigationItem.h"
#include "PlatformUI/UiTestSupport.h"
#include "QKKit/Base/QKBaseTableViewController.h"
#include "QKKit/Base/QKNavigationController.h"
#include "QKKit/Base/QKPresentingConfigurationProtocol.h"
#include "QKKit/Base/QKTableViewCell.h"
#include "QKKit/Extensions/QKColorExtensions.h"
#include "QKKit/Extensions/QKFontExtensions.h"
#include "QKKit/Extensions/QKViewExtensions.h"
#include "QKKit/Manager/QKGUIManager.h"
#include "support/Screenshots.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <iostream>

using platform::ui::Label;
using platform::ui::TableView;
using platform::ui::TableViewCell;
using platform::ui::ViewController;

namespace {

// One row of the sample list. The critical flag decides whether the red badge shows.
struct QuestionRow {
    QString text;
    QString state;
    bool critical = false;
};

// The long Vietnamese questions force the titles to wrap across several lines, and the diacritics
// test font coverage. Two rows are critical, so the badge appears on screen.
const QList<QuestionRow> kRows = {
    {"Câu 1: Phần của đường bộ được sử dụng cho các phương tiện giao thông qua lại là gì?",
     "Đã trả lời đúng"},
    {"Câu 2: Khái niệm “làn đường” được hiểu như thế nào là đúng?", "Chưa học"},
    {"Câu 19: Người điều khiển xe mô tô hai bánh, xe gắn máy có được phép sử dụng rượu, bia khi tham gia "
     "giao thông không?",
     "Trả lời sai", true},
    {"Câu 25: Khi lái xe trong khu đô thị và đông dân cư, trừ các khu vực có biển cấm sử dụng còi, người lái "
     "xe được sử dụng còi như thế nào?",
     "Chưa học"},
    {"Câu 31: Ưu tiên đối với xe cứu thương, xe chữa cháy khi đang làm nhiệm vụ khẩn cấp.",
     "Đã trả lời đúng"},
    {"Câu 48: Ở phần đường dành cho người đi bộ qua đường, trên cầu, đầu cầu, đường cao tốc, đường hẹp, "
     "đường dốc, người lái xe có được phép quay đầu không?",
     "Chưa học", true},
};

// A cell with a wrapping title above a line holding the state label and the badge; the stretch
// keeps both at the left. Q_OBJECT lets the qobject_cast in qk_updateUIOnWillDisplayFor recognise
// this cell, which needs the .moc include at the end.
class QuestionRowCell : public QKTableViewCell {
    Q_OBJECT
public:
    QuestionRowCell() {
        setAccessoryType(Accessory::DisclosureIndicator);
        auto* layout = new QVBoxLayout(contentView());
        layout->setContentsMargins(16, 12, 16, 12);
        layout->setSpacing(6);
        title = new Label(contentView());
        title->setNumberOfLines(0);
        title->setFont(QKFontExtensions::font_SystemRegular(16));
        title->setTextColor(QKColorExtensions::qk_label());
        layout->addWidget(title);
        auto* line = new QHBoxLayout;
        line->setSpacing(8);
        state = new Label(contentView());
        state->setFont(QKFontExtensions::font_SystemMedium(13));
        state->setTextColor(QKColorExtensions::qk_labelSecondary());
        line->addWidget(state);
        badge = new Label(QStringLiteral("Điểm liệt"), contentView());
        badge->setFont(QKFontExtensions::font_SystemSemiBold(12));
        badge->setAlignment(Qt::AlignCenter);
        badge->setTextColor(QColor(Qt::white));
        // The badge's size is fixed at its text's size hint plus 14 × 6, which gives 7 px of
        // padding at each side and 3 px above and below, so the layout cannot stretch it.
        badge->setFixedSize(badge->sizeHint() + QSize(14, 6));
        platform::ui::setBackgroundColor(badge, QKColorExtensions::colorWith(QString("#E53935")));
        QKViewExtensions::makeRoundCorner(badge, 6);
        line->addWidget(badge);
        line->addStretch();
        layout->addLayout(line);
    }
    void show(const QuestionRow& row) {
        title->setText(row.text);
        state->setText(row.state);
        // Visibility is set both ways for every row, so a non-critical row never shows the badge.
        badge->setVisible(row.critical);
    }
    // The labels are created with contentView() as their Qt parent, which owns and deletes them.
    Label* title;
    Label* state;
    Label* badge;
};

class SampleQuestionListViewController : public QKBaseTableViewController {
public:
    // A grouped table whose hooks run in this order: title first, then the bar button, row
    // estimate and reload, with the rows drawn from kRows.
    SampleQuestionListViewController() : QKBaseTableViewController(TableView::Style::Grouped) {}

protected:
    void setUpInstancesOnViewDidLoad() override { setTitle(QStringLiteral("Ôn tập câu hỏi")); }
    void setUpUIOnViewDidLoad() override {
        navigationItem()->setRightBarButtonItem(
            platform::ui::BarButtonItem::titled(QStringLiteral("Lọc"), {}));
        // The estimate of 96, together with AutomaticDimension in qk_heightForRowAt, lets each row
        // grow to fit its wrapped title.
        tableView()->setEstimatedRowHeight(96);
        qk_reloadData(true);
    }
    std::optional<platform::ui::Color> defaultBackgroundColor() override {
        return QKColorExtensions::qk_GroupedBackground();
    }
    // The rows are copied from kRows; m_rows is what the section count and the display hook read.
    void qk_prepareTableViewData() override { m_rows = kRows; }
    int qk_numberOfSections() override { return 1; }
    int qk_numberOfRowsInSection(int) override { return int(m_rows.size()); }
    qreal qk_heightForRowAt(TableView*, const platform::ui::IndexPath&) override {
        return TableView::AutomaticDimension;
    }
    std::unique_ptr<TableViewCell> qk_cellForRowAt(TableView* table,
                                                   const platform::ui::IndexPath&) override {
        // The cell starts empty; its labels are filled in qk_updateUIOnWillDisplayFor.
        return QKTableViewCell::newCell<QuestionRowCell>(table);
    }
    void qk_updateUIOnWillDisplayFor(TableView*, TableViewCell* cell,
                                     const platform::ui::IndexPath& indexPath) override {
        // Cells of any other type are left as they are.
        if (auto* row = qobject_cast<QuestionRowCell*>(cell))
            row->show(m_rows.at(indexPath.row));
    }
    QString titleForHeader(TableView*, int) override { return QStringLiteral("Khái niệm và quy tắc"); }

private:
    QList<QuestionRow> m_rows;
};

// A fixed configuration: shown as the root, full screen, with the navigation bar visible. Every
// setter ignores its argument.
class RootConfiguration : public QKPresentingConfigurationProtocol {
public:
    QKCommonPresentingSource presentingSource() const override {
        return QKCommonPresentingSource::asRootViewController;
    }
    void setPresentingSource(QKCommonPresentingSource) override {}
    ViewController* fromVC() const override { return nullptr; }
    void setFromVC(ViewController*) override {}
    platform::ui::ModalPresentationStyle modalPresentationStyle() const override {
        return platform::ui::ModalPresentationStyle::FullScreen;
    }
    void setModalPresentationStyle(platform::ui::ModalPresentationStyle) override {}
    bool hiddenNavBar() const override { return false; }
    void setHiddenNavBar(bool) override {}
    bool hidesBarsOnSwipe() const override { return false; }
    void setHidesBarsOnSwipe(bool) override {}
};

// UiTest supplies the window the screen is shown in.
class KitScreenshotTest : public UiTest {};

// The asserts after showViewController require that the sample becomes the top screen and that the
// root is a QKNavigationController.
TEST_F(KitScreenshotTest, SampleScreenIsReadable) {
    QKGUIManager::showViewController(std::make_unique<SampleQuestionListViewController>(),
                                     std::make_shared<RootConfiguration>());
    ViewController* screen = window->topMostViewController();
    ASSERT_NE(dynamic_cast<SampleQuestionListViewController*>(screen), nullptr);
    ASSERT_NE(qobject_cast<QKNavigationController*>(window->rootViewController()), nullptr);

    // The alert carries a cancel action and a destructive action, each with an identifier.
    auto alert = QKGUIManager::alert_v2(
        QStringLiteral("Nộp bài thi"),
        QStringLiteral("Bạn còn 3 câu chưa trả lời. Bạn có chắc muốn nộp bài?"),
        {{QStringLiteral("Huỷ"), "cancel", platform::ui::AlertAction::Style::Cancel},
         {QStringLiteral("Nộp bài"), "submit", platform::ui::AlertAction::Style::Destructive}},
        {});
    screen->present(std::move(alert), false);
    // Processing pending events lets layout settle, so the sizes measured below are the ones on
    // screen.
    QCoreApplication::processEvents();

    // Nothing is cut: every label has the room its text needs, in a font that has all its letters.
    int checked = 0;
    // Hidden and empty labels are skipped, since nothing of theirs is drawn.
    for (Label* label : window->findChildren<Label*>()) {
        if (!label->isVisible() || label->text().isEmpty())
            continue;
        expectLabelReadable(label);
        ++checked;
    }
    for (QLabel* label : window->findChildren<QLabel*>()) {
        if (!label->isVisible() || label->text().isEmpty())
            continue;
        // A wrapping label must have the height its text needs at its current width. A single-line
        // label must also fit its hinted width.
        const int needed =
            label->wordWrap() ? label->heightForWidth(label->width()) : label->sizeHint().height();
        EXPECT_LE(needed, label->height()) << label->text().toStdString();
        if (!label->wordWrap()) {
            EXPECT_LE(label->sizeHint().width(), label->width()) << label->text().toStdString();
        }
        EXPECT_TRUE(fontCovers(label->font(), label->text())) << label->text().toStdString();
        ++checked;
    }
    // Buttons are checked for glyph coverage only.
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>()) {
        if (b->isVisible() && !b->text().isEmpty()) {
            EXPECT_TRUE(fontCovers(b->font(), b->text())) << b->text().toStdString();
            ++checked;
        }
    }
    // The minimum of 12 keeps the test from passing when almost nothing is visible.
    EXPECT_GE(checked, 12);

    saveScreenshot(window.get(), "kit-sample.png");
}

} // namespace

#include "KitScreenshotTest.moc"
