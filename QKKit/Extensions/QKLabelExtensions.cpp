/*
 * Measures text by putting it into the caller's label and asking the label for its fitting size at
 * the given width.
 */
#include "QKKit/Extensions/QKLabelExtensions.h"

#include "Platform/UI/Label.h"

QSizeF QKLabelExtensions::sizeWithText(platform::ui::Label* label, const std::optional<QString>& text,
                                       qreal width) {
    // Returning early leaves the label's current text untouched.
    if (!label || !text || width <= 0)
        return QSizeF(width, 0);
    label->setText(*text);
    return label->sizeThatFits(width);
}

QSizeF QKLabelExtensions::sizeWithText(platform::ui::Label* label,
                                       const std::optional<platform::AttributedText>& attributedText,
                                       qreal width) {
    if (!label || !attributedText || width <= 0)
        return QSizeF(width, 0);
    label->setAttributedText(attributedText);
    return label->sizeThatFits(width);
}
