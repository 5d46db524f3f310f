// The app's text inputs, each as it is made, with nothing installed by hand. Paste, into one-line fields and
// multi-line boxes alike: the clipboard's text, read once, goes in as plain text; a clipboard whose owner has
// gone away changes nothing (Qt's own paste into a box crashed on it, and its field dropped the selected
// text); a one-line field takes line ends as spaces. Their menu speaks Vietnamese and stays in the window. A
// form's box scrolls with a phone's thin indicator, as long as the part of the text in view.
#include "Platform/UI/FloatingLabelTextField.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/PlainPaste.h"
#include "Platform/UI/TextBox.h"
#include "Platform/UI/TextField.h"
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
#include <QWheelEvent>

using namespace platform::ui;

namespace {

struct Input {
    const char* name;
    std::function<QWidget*()> make;
};

const Input kInputs[] = {
    {"one-line field", [] { return static_cast<QWidget*>(new TextField); }},
    {"field with a floating title", [] { return static_cast<QWidget*>(new FloatingLabelTextField); }},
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
    QMenu* menu = openContextMenu(input, QPoint(10, 10));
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

// What a person copies with an address or a name from another program: often its line end too. A one-line
// field would keep it unseen and count a second line; a box of several lines keeps it.
TEST_F(TextInputTest, AOneLineFieldTakesPastedLineEndsAsSpaces) {
    const std::pair<QString, QString> cases[] = {
        {"12 Tôn Đức Thắng\n", "12 Tôn Đức Thắng"},
        {"12 Tôn Đức Thắng\r\n", "12 Tôn Đức Thắng"},
        {"12 Tôn Đức Thắng\r\nĐống Đa\r\n", "12 Tôn Đức Thắng Đống Đa"},
        {"12 Tôn Đức Thắng\n\nĐống Đa", "12 Tôn Đức Thắng Đống Đa"},
        {QString("12 Tôn Đức Thắng") + QChar(0x2028) + "Đống Đa" + QChar(0x2029), "12 Tôn Đức Thắng Đống Đa"},
        {"\rĐống Đa", " Đống Đa"},
    };
    for (const Input& kind : kInputs) {
        for (const auto& [copied, asOneLine] : cases) {
            QWidget* input = place(kind);
            const bool oneLine = qobject_cast<QLineEdit*>(input) != nullptr;
            QGuiApplication::clipboard()->setText(oneLine ? copied : QString("Số 1\nphố Huế"));
            QTest::keySequence(input, QKeySequence::Paste);
            EXPECT_EQ(textOf(input), oneLine ? asOneLine : QString("Số 1\nphố Huế"))
                << kind.name << " " << copied.toStdString();
            delete input;
        }
    }
    QGuiApplication::clipboard()->clear();
}

// The right button's menu: Qt's entries in the app's words, and the whole menu inside the phone's window
// wherever the input stands in it and wherever the person clicks.
TEST_F(TextInputTest, TheMenuSpeaksVietnameseAndStaysInTheWindow) {
    const QStringList words = {"Hoàn tác", "Làm lại", "Cắt", "Sao chép", "Dán", "Xoá", "Chọn tất cả"};
    const QRect inWindow(window->mapToGlobal(QPoint(0, 0)), window->size());
    QGuiApplication::clipboard()->setText("Hà Nội");
    for (const Input& kind : kInputs) {
        for (const bool atTheCorner : {false, true}) {
            QWidget* input = place(kind);
            typed(input, "Đã gõ");
            if (atTheCorner)
                input->move(window->width() - input->width(), window->height() - input->height());
            const QPoint at = atTheCorner ? input->rect().bottomRight() - QPoint(2, 2) : QPoint(10, 10);
            QMenu* menu = openContextMenu(input, at);
            ASSERT_TRUE(menu) << kind.name;
            QStringList shown;
            for (QAction* action : menu->actions())
                if (!action->isSeparator() && action->isVisible())
                    shown << action->text();
            EXPECT_EQ(shown, words) << kind.name;
            EXPECT_TRUE(inWindow.contains(menu->geometry()))
                << kind.name << (atTheCorner ? " at the corner" : "") << ": " << menu->geometry().x() << ","
                << menu->geometry().y() << " " << menu->width() << "x" << menu->height();
            menu->close();
            delete input;
        }
    }
    QGuiApplication::clipboard()->clear();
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

// A long review scrolled to its end stops at its last line: under it, the box's margin and less than a line
// of blank, whatever the box's height (the box scrolls by whole lines). Qt's own end left two lines more.
TEST_F(TextInputTest, ALongBoxStopsScrollingAtItsLastLine) {
    constexpr int kMargin = 12;
    for (const int height : {150, 200, 260}) {
        auto* box = new TextBox(window.get());
        box->setFont(Font::system(16));
        box->setFrameShape(QFrame::NoFrame);
        box->document()->setDocumentMargin(kMargin);
        box->setGeometry(16, 100, 343, height);
        box->show();
        QString review;
        for (int i = 1; i <= 12; ++i)
            review +=
                QString("Đoạn %1: thầy dạy rất nhiệt tình, sân tập rộng, xe mới, học phí hợp lý.\n").arg(i);
        box->setPlainText(review.trimmed());
        QCoreApplication::processEvents();
        // The wheel turned down until the box goes no further.
        const QPointF at(box->viewport()->rect().center());
        for (int turn = 0; turn < 40; ++turn) {
            QWheelEvent wheel(at, box->viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(box->viewport(), &wheel);
        }
        QTextCursor end(box->document());
        end.movePosition(QTextCursor::End);
        const int blank = box->viewport()->height() - kMargin - (box->cursorRect(end).bottom() + 1);
        EXPECT_GE(blank, 0) << height;
        EXPECT_LT(blank, QFontMetrics(box->font()).lineSpacing()) << height;
        delete box;
    }
}

} // namespace
