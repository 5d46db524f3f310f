// Data is text: every place that shows a name, a title or a message shows its characters, never markup; HTML
// that came with data is shown only within bounds that keep its layout quick, and as its text beyond them.
#include "Platform/Cloud/NotificationBanner.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/HtmlBounds.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/NavigationBar.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/ProgressOverlay.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/TableViewCell.h"
#include "Platform/UI/TableViewHeaderFooterView.h"
#include "Platform/UI/Toast.h"
#include "PlatformUI/UiTestSupport.h"

#include <QAccessible>
#include <QLabel>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

#include <functional>

using namespace platform::ui;

namespace {

// A name as a hostile user would give a listing, a push or an account.
const QString kMarkup = QStringLiteral("<b>Lan</b><img src=/a>&amp;");

// What a label shows a person, read as assistive technology reads it: a label that takes its text for markup
// reads as the markup's text.
QString shownText(QWidget* label) {
    // A Label is read through its own text(), while anything else is read through its accessible
    // name, which for a QLabel holding markup is the markup's text; a widget with no accessible
    // interface yields an empty string, so the later comparison with kMarkup fails.
    if (auto* plain = qobject_cast<Label*>(label))
        return plain->text(); // draws its characters, always
    QAccessibleInterface* access = QAccessible::queryAccessibleInterface(label);
    return access ? access->text(QAccessible::Name) : QString();
}

// The shown labels in the window whose text is the markup.
QList<QWidget*> labelsWithMarkup(QWidget* root) {
    // Hidden labels are skipped so that only what a person sees is counted; QLabel and Label are
    // searched separately, and each visible match is appended.
    QList<QWidget*> found;
    for (QLabel* label : root->findChildren<QLabel*>())
        if (label->isVisible() && label->text() == kMarkup)
            found.append(label);
    for (Label* label : root->findChildren<Label*>())
        if (label->isVisible() && label->text() == kMarkup)
            found.append(label);
    return found;
}

// SetUp gives the window a fresh root controller, because the alert and action-sheet places
// present over it. TearDown dismisses the progress overlay, which is shown through a static call
// and is not cleared by replacing the root.
class PlainTextTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        window->setRootViewController(std::make_unique<ViewController>());
    }
    void TearDown() override {
        ProgressOverlay::dismiss();
        UiTest::TearDown();
    }
};

// Each place builds one piece of UI showing kMarkup, and labels is the exact number of visible
// labels expected to hold that string afterwards. An alert with the markup as both title and
// message, for example, must yield 2 labels, each read back as the literal characters.
TEST_F(PlainTextTest, EveryPlaceShowsTheCharactersOfMarkupLookingText) {
    struct Place {
        const char* name;
        int labels; // how many show the text there
        std::function<void(Window*)> show;
    };
    const Place places[] = {
        {"navigation bar title", 1,
         [](Window* w) {
             auto nav = std::make_unique<NavigationController>();
             auto screen = std::make_unique<ViewController>();
             screen->setTitle(kMarkup);
             nav->pushViewController(std::move(screen), false);
             w->setRootViewController(std::move(nav));
         }},
        {"alert title and message", 2,
         [](Window* w) {
             auto alert = std::make_unique<AlertController>(kMarkup, kMarkup, AlertController::Style::Alert);
             alert->addAction({QStringLiteral("OK"), AlertAction::Style::Default, {}});
             w->rootViewController()->present(std::move(alert), false);
         }},
        {"action sheet title and message", 2,
         [](Window* w) {
             auto sheet =
                 std::make_unique<AlertController>(kMarkup, kMarkup, AlertController::Style::ActionSheet);
             sheet->addAction({QStringLiteral("Huỷ"), AlertAction::Style::Cancel, {}});
             w->rootViewController()->present(std::move(sheet), false);
         }},
        {"toast title and subtitle", 2, [](Window*) { Toast::show(kMarkup, kMarkup, {}); }},
        {"progress text", 1, [](Window*) { ProgressOverlay::show(kMarkup, true); }},
        {"push banner title and body", 2,
         [](Window* w) {
             const QVariantMap alert{{"title", kMarkup}, {"body", kMarkup}};
             // The payload nests the title and body under aps and alert. The banner is parented to
             // the window and is removed later by finding widgets named notificationBanner.
             new platform::cloud::NotificationBanner(w, {{"aps", QVariantMap{{"alert", alert}}}}, {});
         }},
        {"list cell text and detail", 2,
         [](Window* w) {
             // The cell and the header are parented to the root controller's view and shown by
             // hand; calling show() is what makes their labels visible, and labelsWithMarkup
             // counts only visible labels.
             auto* cell = new TableViewCell(TableViewCell::Style::Subtitle);
             cell->setParent(w->rootViewController()->view());
             cell->textLabel()->setText(kMarkup);
             cell->detailTextLabel()->setText(kMarkup);
             cell->setGeometry(0, 100, 390, 60);
             cell->show();
         }},
        {"list section header", 1,
         [](Window* w) {
             auto* header = new TableViewHeaderFooterView;
             header->setParent(w->rootViewController()->view());
             header->textLabel()->setText(kMarkup);
             header->show();
         }},
    };
    // Every place starts from a new root controller and ends by clearing the banner, progress and
    // toast overlays and calling flushDeletes, so labels left from one place cannot inflate the
    // count for the next.
    for (const Place& place : places) {
        SCOPED_TRACE(place.name);
        window->setRootViewController(std::make_unique<ViewController>());
        place.show(window.get());
        // Pending events are run first, so that shows queued by the place take effect before
        // visibility is checked.
        QCoreApplication::processEvents();
        const QList<QWidget*> labels = labelsWithMarkup(window.get());
        EXPECT_EQ(labels.size(), place.labels);
        for (QWidget* label : labels)
            EXPECT_EQ(shownText(label), kMarkup) << label->objectName().toStdString();
        for (QWidget* overlay : window->findChildren<QWidget*>("notificationBanner"))
            delete overlay;
        ProgressOverlay::dismiss();
        // Toast::current() gives the toast still on screen, if any, and deleting it keeps its
        // labels out of the next place.
        if (Toast* toast = Toast::current())
            delete toast;
        window->setRootViewController(std::make_unique<ViewController>());
        flushDeletes();
    }
}

// For example, nested("<ul><li>", "</li></ul>", 2, "x") returns
// "<ul><li><ul><li>x</li></ul></li></ul>".
QString nested(const QString& open, const QString& close, int levels, const QString& inside) {
    return open.repeated(levels) + inside + close.repeated(levels);
}

// Counts QTextTable frames at any depth; the recursion also walks into frames that are not tables,
// since a table can sit inside another frame.
int tableCount(const QTextFrame* frame) {
    int count = 0;
    for (QTextFrame* child : frame->childFrames())
        count += (qobject_cast<QTextTable*>(child) ? 1 : 0) + tableCount(child);
    return count;
}

// A kept case must come back from boundedHtml unchanged. For any other case, the returned string
// is loaded into a QTextDocument, which must then hold no tables, some text, and at most one
// character more than maxShownText. When the case gives text, the trimmed plain text must match it
// exactly.
TEST(HtmlBoundsTest, FragmentsOverTheBoundsShowAsTheirText) {
    const QString table = QStringLiteral("<table><tr><td>");
    const QString tableEnd = QStringLiteral("</td></tr></table>");
    struct Case {
        const char* name;
        QString html;
        bool kept;
        QString text; // what the shown document reads, when it is not kept
    };
    // Pairs of cases fix each bound from both sides: tables nested 4 deep are kept and 5 are not,
    // and lists nested 8 deep are kept and 9 are not. The "too many cells" and "too long" cases
    // give no text, so only the general checks apply to them.
    const Case cases[] = {
        {"an article",
         QStringLiteral("<h2>Ưu đãi</h2><p>Giảm <b>20%</b> &amp; quà</p><ul><li>Một</li></ul>"
                        "<table><tr><td>B2</td><td>15.000.000 ₫</td></tr></table>"
                        "<!-- <table><table> --><p><a href='https://a.example'>Đăng ký</a></p>"),
         true,
         {}},
        // 839 characters that once kept the app at full load for minutes.
        {"25 tables in tables", nested(table, tableEnd, 25, QStringLiteral("Bảng lồng nhau")), false,
         QStringLiteral("Bảng lồng nhau")},
        {"4 tables in tables", nested(table, tableEnd, 4, "x"), true, {}},
        {"5 tables in tables", nested(table, tableEnd, 5, "x"), false, "x"},
        // Cells in captions: each makes a table of its own, with no "<table" anywhere.
        {"tables the parser makes", QStringLiteral("<td><caption>").repeated(6) + "x", false, "x"},
        {"tables the parser makes, deeper", QStringLiteral("<td><caption>").repeated(25) + "x", false, "x"},
        {"lists 8 deep", nested("<ul><li>", "</li></ul>", 8, "x"), true, {}},
        {"lists 9 deep", nested("<ol><li>", "</li></ol>", 9, "x"), false, "x"},
        {"quotes 9 deep", nested("<blockquote>", "</blockquote>", 9, "x"), false, "x"},
        {"paragraphs left open", QStringLiteral("<p>Đoạn").repeated(200), true, {}},
        {"elements left open", QStringLiteral("<span>").repeated(40) + "x", false, "x"},
        {"a huge span", QStringLiteral("<table><tr><td colspan=30000 rowspan='30000'>x</td></tr></table>"),
         false, "x"},
        {"a span behind an entity", QStringLiteral("<table><tr><td colspan=&#51;0000>x</td></tr></table>"),
         false, "x"},
        {"a small span", QStringLiteral("<table><tr><td colspan=2>x</td></tr></table>"), true, {}},
        {"too many cells",
         "<table>" + QStringLiteral("<tr><td>a<td>b").repeated(600) + "</table>",
         false,
         {}},
        {"cells over the bounds read apart", nested(table, tableEnd, 40, "<td>a<td>b"), false, "a b"},
        {"text over bounds keeps its characters",
         nested(table, tableEnd, 9, QStringLiteral("Giá &lt;5 triệu&gt; &amp; <b>quà</b>")), false,
         QStringLiteral("Giá <5 triệu> & quà")},
        {"too long", QStringLiteral("<p>Ưu đãi</p>").repeated(5000), false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each result is checked only through the string boundedHtml returns, not through any
        // particular widget.
        const QString shown = boundedHtml(c.html);
        if (c.kept) {
            EXPECT_EQ(shown, c.html);
            continue;
        }
        QTextDocument document;
        document.setHtml(shown);
        // Zero tables is required even where the parser would make them itself, as in the caption
        // cases that contain no "<table".
        EXPECT_EQ(tableCount(document.rootFrame()), 0);
        EXPECT_FALSE(document.toPlainText().isEmpty());
        // The limit comes from a default-built HtmlBounds, so the test follows whatever
        // maxShownText that gives.
        EXPECT_LE(document.toPlainText().size(), HtmlBounds().maxShownText + 1);
        if (!c.text.isEmpty()) {
            // Trimming drops whitespace around the text; inside it, separate cells must stay
            // apart, so the "cells over the bounds read apart" case must read "a b" and not "ab".
            EXPECT_EQ(document.toPlainText().trimmed(), c.text);
        }
    }
}

} // namespace
