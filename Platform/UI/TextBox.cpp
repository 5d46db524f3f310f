#include "Platform/UI/TextBox.h"

#include "Platform/UI/PlainPaste.h"

#include <QScrollBar>

namespace platform::ui {

TextBox::TextBox(QWidget* parent) : QPlainTextEdit(parent) {
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { m_indicators.flash(); });
    PlainPaste::install(this);
}

} // namespace platform::ui
