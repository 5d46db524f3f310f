#pragma once

#include <QString>

// Hears what the footer text input bar sends.
class QKFooterTextInputBarViewDelegate {
public:
    virtual ~QKFooterTextInputBarViewDelegate() = default;
    // The text exactly as typed (never blank), after the bar has cleared itself.
    virtual void footerTextInputBarDidSubmit(const QString& text) = 0;
};
