/*
 * Paints an option's background from its stored state, or temporarily from another state while a
 * touch is previewed. The green and red states are the app colours at 30 % opacity.
 */
#include "Scenes/LearningScreen/Cells/QRVQuestionOptionBackgroundView.h"

#include "Common/QRVColor.h"
#include "QKKit/Extensions/QKColorExtensions.h"

namespace {

// Sets the alpha on both the light and dark variants and rebuilds the colour, so the result still
// follows the interface style.
platform::ui::Color withAlpha(const platform::ui::Color& color, qreal alpha) {
    QColor light = color.resolved(platform::ui::InterfaceStyle::Light);
    QColor dark = color.resolved(platform::ui::InterfaceStyle::Dark);
    light.setAlphaF(float(alpha));
    dark.setAlphaF(float(alpha));
    return platform::ui::Color(light, dark);
}

} // namespace

QRVQuestionOptionBackgroundView::QRVQuestionOptionBackgroundView(QWidget* parent) : QWidget(parent) {
    // Lets touches fall through to the option's cover button.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    refresh();
}

QRVQuestionOptionBackgroundView::~QRVQuestionOptionBackgroundView() = default;

// Shows the stored state, ending any preview made by showColorOf.
void QRVQuestionOptionBackgroundView::refresh() {
    showColorOf(state);
}

void QRVQuestionOptionBackgroundView::showColorOf(State shown) {
    platform::ui::setBackgroundColor(this, color(shown));
}

platform::ui::Color QRVQuestionOptionBackgroundView::color(State state) {
    switch (state) {
    case State::normal:
        return QKColorExtensions::qk_GroupedBackgroundSecond();
    case State::highlighted:
        return QKColorExtensions::qk_GroupedBackgroundTertiary();
    case State::positive:
        return withAlpha(QRVColor::appGreen(), 0.3);
    case State::negative:
        return withAlpha(QRVColor::appRed(), 0.3);
    }
    return {};
}
