#include "Platform/UI/TextBox.h"

#include "Platform/UI/EmojiText.h"
#include "Platform/UI/PlainPaste.h"

#include <QAbstractTextDocumentLayout>
#include <QScrollBar>
#include <QTextBlock>

namespace platform::ui {

namespace {

// The box's scroll, counted in lines, ends where its last line and the document's margin under it meet the
// foot of the view. Qt's own end leaves up to two lines of blank under the last one: it takes the margin off
// the view's height and counts it again in the last block's height.
void endScrollAtTheLastLine(QPlainTextEdit* box) {
    if (!box->isVisible() || box->centerOnScroll())
        return;
    QTextDocument* document = box->document();
    const qreal room = box->viewport()->height() - document->documentMargin();
    qreal used = 0;
    int fitting = 0;
    for (QTextBlock block = document->lastBlock(); block.isValid() && used <= room; block = block.previous()) {
        if (!block.isVisible())
            continue;
        document->documentLayout()->blockBoundingRect(block); // lays the block out when it is not yet
        const QTextLayout* layout = block.layout();
        for (int i = layout->lineCount() - 1; i >= 0 && used <= room; --i) {
            used += layout->lineAt(i).height();
            fitting += used <= room;
        }
    }
    QScrollBar* bar = box->verticalScrollBar();
    const int end = std::max(0, document->lineCount() - fitting);
    if (end < bar->maximum())
        bar->setMaximum(end);
}

} // namespace

TextBox::TextBox(QWidget* parent) : QPlainTextEdit(parent) {
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { m_indicators.flash(); });
    connect(verticalScrollBar(), &QScrollBar::rangeChanged, this, [this] { endScrollAtTheLastLine(this); });
    PlainPaste::install(this);
    EmojiText::follow(document());
}

} // namespace platform::ui
