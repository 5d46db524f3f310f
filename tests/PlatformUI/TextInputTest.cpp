// The app's text inputs. Paste, into one-line fields and multi-line boxes alike: the clipboard's text, read
// once, goes in as plain text; a clipboard whose owner has gone away changes nothing (Qt's own paste into a
// box crashed on it, and its field dropped the selected text). A form's box scrolls with a phone's thin
// indicator, not a desktop scroll bar, as long as the part of the text in view.
#include "Platform/UI/PlainPaste.h"
#include "Platform/UI/TextBox.h"
#include "Platform/UI/TextView.h"
#include "UiTestSupport.h"
#include "support/ForeignClipboard.h"

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>

using namespace platform::ui;

namespace {

struct Input {
    const char* name;
    std::function<QWidget*()> make;
};

QWidget* field() {
    auto* line = new QLineEdit;
    PlainPaste::install(line);
    return line;
}

const Input kInputs[] = {
    {"one-line field", field},
    {"form's text box", [] { return static_cast<QWidget*>(new TextBox); }},
    {"comment text view", [] { return static_cast<QWidget*>(new TextView); }},
};

QString textOf(QWidget* input) {
    if (auto* line = qobject_cast<QLineEdit*>(input))
        return line->text();
    if (auto* box = qobject_cast<QPlainTextEdit*>(input))
        return box->toPlainText();
    return qobject_cast<QTextEdit*>(input)->toPlainText();
}

// What the person typed, the cursor at its end.
void typed(QWidget* input, const QString& text) {
    if (auto* line = qobject_cast<QLineEdit*>(input))
        line->setText(text);
    else if (auto* box = qobject_cast<QPlainTextEdit*>(input))
        box->setPlainText(text);
    else
        qobject_cast<QTextEdit*>(input)->setPlainText(text);
    QTest::keyClick(input, Qt::Key_End, Qt::ControlModifier);
}

// The paste of the input's own context menu.
void pasteFromMenu(QWidget* input) {
    QWidget* target = input;
    if (auto* area = qobject_cast<QAbstractScrollArea*>(input))
        target = area->viewport();
    QContextMenuEvent request(QContextMenuEvent::Mouse, QPoint(10, 10), target->mapToGlobal(QPoint(10, 10)));
    QApplication::sendEvent(target, &request);
    QMenu* menu = nullptr;
    for (QWidget* shown : QApplication::topLevelWidgets())
        if (auto* candidate = qobject_cast<QMenu*>(shown); candidate && candidate->isVisible())
            menu = candidate;
    ASSERT_TRUE(menu);
    QAction* paste = nullptr;
    for (QAction* action : menu->actions())
        if (PlainPaste::isPasteAction(action))
            paste = action;
    ASSERT_TRUE(paste);
    if (paste->isEnabled())
        paste->trigger();
    menu->close();
}

class TextInputTest : public UiTest {
protected:
    QWidget* place(const Input& kind) {
        QWidget* input = kind.make();
        input->setParent(window.get());
        input->setGeometry(20, 100, 300, 120);
        input->show();
        input->setFocus();
        return input;
    }
};

TEST_F(TextInputTest, RichTextGoesInAsItsPlainText) {
    for (const Input& kind : kInputs) {
        QWidget* input = place(kind);
        typed(input, "Thầy ");
        foreign_clipboard::putRichText("<b>Nguyễn</b> <i>Văn</i> Minh", "Nguyễn Văn Minh");
        QTest::keySequence(input, QKeySequence::Paste);
        EXPECT_EQ(textOf(input), "Thầy Nguyễn Văn Minh") << kind.name;
        if (auto* box = qobject_cast<QTextEdit*>(input)) {
            QTextCursor cursor(box->document());
            cursor.movePosition(QTextCursor::End);
            EXPECT_NE(cursor.charFormat().fontWeight(), QFont::Bold) << kind.name;
        }
        delete input;
    }
}

TEST_F(TextInputTest, AClipboardWhoseOwnerWentAwayChangesNothingByKeysOrMenu) {
    for (const Input& kind : kInputs) {
        for (const bool byMenu : {false, true}) {
            QWidget* input = place(kind);
            typed(input, "Đã gõ");
            QTest::keySequence(input, QKeySequence::SelectAll);
            foreign_clipboard::putOwnerGone();
            if (byMenu)
                pasteFromMenu(input);
            else
                QTest::keySequence(input, QKeySequence::Paste);
            EXPECT_EQ(textOf(input), "Đã gõ") << kind.name << (byMenu ? " by the menu" : " by the keys");
            delete input;
        }
    }
    QGuiApplication::clipboard()->clear();
}

TEST_F(TextInputTest, AFormsBoxScrollsWithAThinIndicatorThatGoesWhenItRests) {
    auto* box = new TextBox(window.get());
    box->setGeometry(20, 100, 300, 120);
    box->show();
    box->setPlainText(QString("Dòng\n").repeated(40));
    QCoreApplication::processEvents();
    QScrollBar* bar = box->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    EXPECT_FALSE(bar->isVisible());
    EXPECT_EQ(box->viewport()->width(), box->contentsRect().width()); // no room taken at the side
    bar->setValue(bar->maximum() / 2);
    QWidget* indicator = box->indicators().vertical();
    ASSERT_TRUE(indicator && indicator->isVisible());
    EXPECT_LE(indicator->width(), ScrollIndicators::kWidth);
    EXPECT_GE(indicator->geometry().left(), box->viewport()->width() - ScrollIndicators::kWidth - 2);
    clock.advance(ScrollIndicators::kShownSeconds);
    EXPECT_FALSE(indicator->isVisible());
    delete box;
}

// The indicator is as long as the part of the text in view is of the whole: the box counts its scrolling in
// lines, the indicator in points.
TEST_F(TextInputTest, AFormsBoxIndicatorIsAsLongAsThePartOfTheTextInView) {
    for (const int pages : {4, 2}) {
        auto* box = new TextBox(window.get());
        box->setFrameShape(QFrame::NoFrame);
        box->document()->setDocumentMargin(0);
        box->setGeometry(20, 100, 300, 100);
        box->show();
        box->setPlainText("Dòng");
        QCoreApplication::processEvents();
        const int line = int(box->document()->documentLayout()->blockBoundingRect(box->document()->firstBlock())
                                 .height());
        ASSERT_GT(line, 0);
        box->setGeometry(20, 100, 300, 6 * line); // six lines in view
        box->setPlainText(QString("Dòng\n").repeated(6 * pages - 1) + "Dòng");
        QCoreApplication::processEvents();
        box->verticalScrollBar()->setValue(1);
        QWidget* indicator = box->indicators().vertical();
        ASSERT_TRUE(indicator && indicator->isVisible());
        EXPECT_NEAR(indicator->height(), box->viewport()->height() / pages, 3) << pages << " pages";
        delete box;
    }
}

} // namespace
