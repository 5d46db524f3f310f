// Renders a sample screen (navigation bar, a list of Vietnamese questions, an alert on top) to a PNG that a
// person can look at: build/screenshots/platform-ui-sample.png.
#include "Platform/UI/AlertController.h"
#include "Platform/UI/Color.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/NavigationItem.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/TableViewCell.h"
#include "Platform/UI/TableViewDataSource.h"
#include "Platform/UI/TableViewDelegate.h"
#include "UiTestSupport.h"
#include "support/Screenshots.h"

#include <QDir>
#include <QLabel>
#include <QPainter>

#include <QVBoxLayout>
#include <iostream>

using namespace platform::ui;

namespace {

// Seven questions, several long enough to wrap, so the check that no label is cut covers rows of
// more than one line.
const QStringList kQuestions = {
    "Câu 1: Phần của đường bộ được sử dụng cho các phương tiện giao thông qua lại là gì?",
    "Câu 2: Khái niệm “làn đường” được hiểu như thế nào là đúng?",
    "Câu 3: Người lái xe phải giảm tốc độ thấp hơn tốc độ tối đa cho phép, có thể dừng lại một cách an toàn "
    "trong trường hợp nào?",
    "Câu 4: Biển báo hiệu hình tròn, nền xanh lam, có hình vẽ màu trắng là loại biển gì?",
    "Câu 5: Khi điều khiển xe chạy trên đường vòng, người lái xe phải xử lý thế nào để bảo đảm an toàn?",
    "Câu 6: Ưu tiên đối với xe cứu thương, xe chữa cháy khi đang làm nhiệm vụ khẩn cấp.",
    "Câu 7: Điểm liệt – người ngồi trên xe mô tô không được đội mũ bảo hiểm.",
};

class QuestionCell : public TableViewCell {
public:
    // The reuse identifier is the one cellForRow asks the table for, so dequeued cells are
    // QuestionCells.
    QuestionCell() : TableViewCell(Style::Default, "QuestionCell") {
        auto* layout = new QVBoxLayout(contentView());
        layout->setContentsMargins(16, 12, 16, 12);
        label = new Label(contentView());
        label->setNumberOfLines(0);
        label->setFont(Font::system(16));
        layout->addWidget(label);
        setAccessoryType(Accessory::DisclosureIndicator);
    }
    Label* label;
};

// The screen is its own table data source and delegate, so the table asks it for rows, headers and
// heights.
class QuestionList : public ViewController, public TableViewDataSource, public TableViewDelegate {
public:
    TableView* table = nullptr;

protected:
    void viewDidLoad() override {
        setTitle("Ôn tập câu hỏi");
        navigationItem()->setRightBarButtonItem(BarButtonItem::titled("Lọc", {}));
        auto* layout = new QVBoxLayout(view());
        layout->setContentsMargins(0, 0, 0, 0);
        table = new TableView(TableView::Style::Grouped);
        // Rows start from an estimate of 80, and heightForRow answers AutomaticDimension so each
        // row takes the height its content needs.
        table->setEstimatedRowHeight(80);
        table->setDataSource(this);
        table->setDelegate(this);
        layout->addWidget(table);
    }
    int numberOfRows(TableView*, int) override { return int(kQuestions.size()); }
    QString titleForHeader(TableView*, int) override { return "Khái niệm và quy tắc"; }
    std::unique_ptr<TableViewCell> cellForRow(TableView* t, const IndexPath& ip) override {
        auto cell = t->dequeueReusableCell("QuestionCell");
        // Before any cell can be reused, the dequeue returns null and a new cell is made.
        if (!cell)
            cell = std::make_unique<QuestionCell>();
        // The static_cast depends on only QuestionCells being given this identifier; ip.row stays
        // within kQuestions because numberOfRows returns its size.
        static_cast<QuestionCell*>(cell.get())->label->setText(kQuestions[ip.row]);
        return cell;
    }
    qreal heightForRow(TableView*, const IndexPath&) override { return TableView::AutomaticDimension; }
};

// Every glyph of the text is in the font the widget draws with.
class ScreenshotTest : public UiTest {};

TEST_F(ScreenshotTest, SampleScreenIsReadable) {
    auto list = std::make_unique<QuestionList>();
    // The raw pointer is kept because the navigation controller takes ownership of the list; the
    // alert is presented on it.
    QuestionList* screen = list.get();
    window->setRootViewController(std::make_unique<NavigationController>(std::move(list)));
    auto alert = std::make_unique<AlertController>(
        QString("Nộp bài thi"), QString("Bạn còn 3 câu chưa trả lời. Bạn có chắc muốn nộp bài?"),
        AlertController::Style::Alert);
    alert->addAction({QString("Huỷ"), AlertAction::Style::Cancel, {}});
    alert->addAction({QString("Nộp bài"), AlertAction::Style::Default, {}});
    // Presented without animation, and processEvents lets the layout settle before the labels are
    // measured.
    screen->present(std::move(alert), false);
    QCoreApplication::processEvents();

    // Nothing is cut: every label has the room its text needs, in a font that has all its letters.
    int checked = 0;
    // Label is measured with sizeThatFits at its own width and must fit its height.
    for (Label* label : window->findChildren<Label*>()) {
        if (!label->isVisible())
            continue;
        EXPECT_LE(label->sizeThatFits(label->width()).height(), label->height())
            << label->text().toStdString();
        EXPECT_TRUE(fontCovers(label->font(), label->text())) << label->text().toStdString();
        ++checked;
    }
    for (QLabel* label : window->findChildren<QLabel*>()) {
        if (!label->isVisible() || label->text().isEmpty())
            continue;
        // A wrapping QLabel needs its height for its width; any other needs its size hint.
        const int needed =
            label->wordWrap() ? label->heightForWidth(label->width()) : label->sizeHint().height();
        EXPECT_LE(needed, label->height()) << label->text().toStdString();
        EXPECT_TRUE(fontCovers(label->font(), label->text())) << label->text().toStdString();
        ++checked;
    }
    // At least 8 visible labels with text must have been checked, so the check cannot pass on an
    // empty screen.
    EXPECT_GE(checked, 8);

    // The failed checks above are EXPECTs and do not stop the test, so the picture is saved even
    // when a label is cut.
    saveScreenshot(window.get(), "platform-ui-sample.png");
}

} // namespace
