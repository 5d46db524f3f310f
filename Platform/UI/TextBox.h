#pragma once

#include "Platform/UI/ScrollIndicators.h"

#include <QPlainTextEdit>

namespace platform::ui {

// A form's box of plain text over several lines. It scrolls inside and shows, as a phone does, a thin
// indicator while its text moves instead of a desktop's scroll bar, which takes room and squares the box's
// rounded corners; its paste is the app's own (PlainPaste).
class TextBox : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit TextBox(QWidget* parent = nullptr);

    ScrollIndicators& indicators() { return m_indicators; }

private:
    ScrollIndicators m_indicators{this};
};

} // namespace platform::ui
