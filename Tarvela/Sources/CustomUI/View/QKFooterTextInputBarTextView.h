#pragma once

#include "Platform/UI/TextView.h"

// The input of the footer text input bar; the bar sets it up and handles its changes.
class QKFooterTextInputBarTextView : public platform::ui::TextView {
    Q_OBJECT
public:
    explicit QKFooterTextInputBarTextView(QWidget* parent = nullptr);
    ~QKFooterTextInputBarTextView() override;
};
