// Emoji sequences are drawn as one picture of the colour emoji font wherever a name or a text is drawn, while
// ordinary text keeps its fonts. Qt alone takes characters of a sequence from text fonts that hold them (the
// white flag of "🏳️‍🌈" from Noto Sans Symbols2, the "♀" of "🙋‍♀️" from DejaVu Sans) and draws
// it in pieces.
#include "Platform/UI/EmojiText.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/SegmentedControl.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/TableViewCell.h"
#include "Platform/UI/TextBox.h"
#include "Platform/UI/TextField.h"
#include "Platform/UI/TextView.h"
#include "Platform/UI/WebView.h"
#include "UiTestSupport.h"

#include <QAbstractTextDocumentLayout>
#include <QFontDatabase>
#include <QGlyphRun>
#include <QInputMethodEvent>
#include <QLabel>
#include <QPushButton>
#include <QRawFont>
#include <QTextBlock>

#include <functional>

using namespace platform::ui;

namespace {

const QString kEmojiFamily = QStringLiteral("Noto Color Emoji");

// The fonts a text's glyphs come from, in runs, as "family xcount".
QStringList runsOf(const QTextLine& line) {
    QStringList runs;
    for (const QGlyphRun& run : line.glyphRuns())
        runs << QString("%1 x%2").arg(run.rawFont().familyName()).arg(run.glyphIndexes().size());
    runs.sort();
    return runs;
}

QStringList runsOf(const QString& text) {
    QTextLayout layout(text, Font::system(17));
    layout.setFormats(EmojiText::formats(text));
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(100000);
    layout.endLayout();
    return runsOf(line);
}

TEST(EmojiText, EachSequenceIsOnePictureOfTheEmojiFontAndOtherTextKeepsItsFonts) {
    ASSERT_TRUE(QFontDatabase::families().contains(kEmojiFamily));
    struct Case {
        const char* text;
        QStringList runs; // sorted
    };
    const QString picture = kEmojiFamily + " x1";
    const Case cases[] = {
        // A name with a joined flag (selector 16, joiner), and one of each kind of sequence.
        {"Hà 🏳️‍🌈", {picture, "Noto Sans x3"}},
        {"🙋‍♀️", {picture}},                // joiner, then the "♀" a text font has
        {"👨‍👩‍👧", {picture}},           // joiners between emoji only
        {"🏳️‍⚧️", {picture}},             // both ends asked as emoji
        {"👍🏽", {picture}},                     // skin tone
        {"🇻🇳", {picture}},                           // a flag's regional indicators
        {"🏴󠁧󠁢󠁳󠁣󠁴󠁿", {picture}}, // a flag's tags
        {"1️⃣", {picture}},                      // keycap
        {"#⃣", {picture}},                            // keycap without the selector
        {"❤️", {picture}},                       // a text font's character asked as emoji
        {"©️", {picture}},
        {"🙋‍♀️ và 🏳️‍🌈",
         {picture, picture, "Noto Sans x4"}}, // two in one text, each its own
        // Ordinary text, and characters that ask for no picture, keep the fonts they had.
        {"Nguyễn Thị Hà", {"Noto Sans x13"}},
        {"♀", {"DejaVu Sans x1"}},
        {"©", {"Noto Sans x1"}},
        {"☺︎", {"DejaVu Sans x1"}},                // selector 15: the text picture
        {"क्‍ष", {"Noto Sans Devanagari x3"}}, // a joiner between letters
        {"♀‍", {"DejaVu Sans x2"}},                // a joiner that joins nothing
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(runsOf(text), c.runs) << c.text;
    }
}

class EmojiTextTest : public UiTest {
protected:
    struct Drawn {
        int inked = 0; // pixels of the text colour: a text font's piece of a sequence (the outline flag, "♀")
        int coloured = 0; // pixels of colour: the emoji picture
    };
    // The widget drawn with its text in a bright colour on white.
    static Drawn drawn(QWidget* widget) {
        QPalette palette = widget->palette();
        for (const QPalette::ColorRole role : {QPalette::Window, QPalette::Base})
            palette.setColor(role, Qt::white);
        for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            palette.setColor(role, QColor(255, 0, 255));
        widget->setPalette(palette);
        const QImage image = widget->grab().toImage();
        Drawn seen;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                seen.inked += c.red() > 190 && c.blue() > 190 && c.green() < 80;
                seen.coloured += c.saturation() > 60;
            }
        }
        return seen;
    }
};

// Every kind of place that draws a name (the app's labels, Qt's labels and buttons through the app's style,
// the app's painted titles, the text inputs, the HTML pages), each with a name alone: none of it is drawn in
// the text colour, and the picture is there.
TEST_F(EmojiTextTest, EveryPlaceThatDrawsANameDrawsItsSequenceAsOnePicture) {
    struct Place {
        const char* name;
        std::function<QWidget*(const QString&)> make;
    };
    const Place places[] = {
        {"label",
         [](const QString& name) {
             auto* label = new Label(name);
             label->setFont(Font::system(17));
             return static_cast<QWidget*>(label);
         }},
        {"label with a picture",
         [](const QString& name) {
             auto* label = new Label;
             label->setFont(Font::system(17));
             QPixmap dot(2, 2);
             dot.fill(Qt::white);
             label->setAttributedText(
                 platform::AttributedText{name + QChar(Label::kAttachmentCharacter), Font::system(17)},
                 {dot});
             return static_cast<QWidget*>(label);
         }},
        {"table cell",
         [](const QString& name) {
             auto* cell = new TableViewCell;
             cell->textLabel()->setText(name);
             return static_cast<QWidget*>(cell);
         }},
        {"button", [](const QString& name) { return static_cast<QWidget*>(new QPushButton(name)); }},
        {"segment title",
         [](const QString& name) { return static_cast<QWidget*>(new SegmentedControl({name})); }},
        {"one-line field",
         [](const QString& name) {
             auto* field = new TextField;
             field->setText(name);
             return static_cast<QWidget*>(field);
         }},
        {"form's text box",
         [](const QString& name) {
             auto* box = new TextBox;
             box->setPlainText(name);
             return static_cast<QWidget*>(box);
         }},
        {"comment text view",
         [](const QString& name) {
             auto* view = new TextView;
             view->setText(name);
             return static_cast<QWidget*>(view);
         }},
        {"HTML page",
         [](const QString& name) {
             auto* page = new WebView;
             page->setHtml("<p>" + name.toHtmlEscaped() + "</p>");
             return static_cast<QWidget*>(page);
         }},
    };
    QWidget stage;
    stage.resize(300, 300);
    for (const Place& place : places) {
        for (const char* name : {"🏳️‍🌈", "🙋‍♀️"}) {
            QWidget* widget = place.make(QString::fromUtf8(name));
            widget->setParent(&stage);
            widget->setGeometry(0, 0, 200, 60);
            const Drawn seen = drawn(widget);
            EXPECT_EQ(seen.inked, 0) << place.name << " " << name;
            EXPECT_GT(seen.coloured, 40) << place.name << " " << name;
            delete widget;
        }
    }
}

// A one-line field gets its sequences' fonts the way an input method gives its own formats. A person
// composing with one (as Vietnamese input methods do, committing one word and composing the next in one step)
// keeps the word being composed; once the composition is given up, the name is drawn whole again.
TEST_F(EmojiTextTest, AFieldKeepsTheWordBeingComposedAndItsNameWhole) {
    auto* field = new TextField(window.get());
    field->setGeometry(20, 100, 300, 40);
    field->show();
    field->setText(QString::fromUtf8("🙋‍♀️"));
    const int committedEnd = field->inputMethodQuery(Qt::ImCursorRectangle).toRect().x();
    QInputMethodEvent composing(QString::fromUtf8("chà"), {{QInputMethodEvent::Cursor, 3, 1, {}}});
    composing.setCommitString(" ");
    QCoreApplication::sendEvent(field, &composing);
    EXPECT_EQ(field->text(), QString::fromUtf8("🙋‍♀️ "));
    // The cursor stands after the word being composed, not where the committed text ends.
    EXPECT_GT(field->inputMethodQuery(Qt::ImCursorRectangle).toRect().x(), committedEnd + 15);

    QInputMethodEvent givenUp;
    QCoreApplication::sendEvent(field, &givenUp);
    QCoreApplication::processEvents();
    EXPECT_EQ(drawn(field).inked, 0);
    delete field;
}

} // namespace
