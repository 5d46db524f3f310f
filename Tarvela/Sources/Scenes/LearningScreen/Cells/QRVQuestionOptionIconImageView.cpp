/*
 * Draws the option's box icon, with its picture and tint chosen only from the state; optionIndex
 * plays no part.
 */
#include "Scenes/LearningScreen/Cells/QRVQuestionOptionIconImageView.h"

#include "Common/QRVColor.h"
#include "QKKit/Extensions/QKColorExtensions.h"

QRVQuestionOptionIconImageView::QRVQuestionOptionIconImageView(QWidget* parent)
    : QRVLearningImageView(parent) {
    // Called here so that a new view already shows the normal picture and tint.
    refresh();
}

QRVQuestionOptionIconImageView::~QRVQuestionOptionIconImageView() = default;

// Must be called after changing state; assigning the field alone does not redraw.
void QRVQuestionOptionIconImageView::refresh() {
    setImageNamed(stateImageName(state));
    setTintColor(stateTint(state));
}

QString QRVQuestionOptionIconImageView::stateImageName(State state) {
    switch (state) {
    case State::normal:
        return QStringLiteral("icon_option_rect");
    case State::highlighted:
        return QStringLiteral("icon_option_rect_dot");
    case State::positive:
        return QStringLiteral("icon_option_rect_check");
    case State::negative:
        return QStringLiteral("icon_option_rect_cross");
    }
    // Reached only for a value outside the enum; both lookups then give an empty value.
    return {};
}

platform::ui::Color QRVQuestionOptionIconImageView::stateTint(State state) {
    switch (state) {
    case State::normal:
        return QKColorExtensions::qk_label();
    case State::highlighted:
        return QRVColor::appBlue();
    case State::positive:
        return QRVColor::appGreen();
    case State::negative:
        return QRVColor::appRed();
    }
    return {};
}
