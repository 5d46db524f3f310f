#pragma once

#include "CustomUI/View/QRVGradientBackgroundView.h"

namespace platform::ui {
class Button;
class Label;
} // namespace platform::ui

// A drawn bar in place of a navigation bar: a blue gradient, a button at the bottom left and a white title
// centred over the button's line. Screens place it in their layouts; they set the button's image and the
// title text.
class QRVVirtualNavigationView : public QRVGradientBackgroundView {
    Q_OBJECT
public:
    explicit QRVVirtualNavigationView(QWidget* parent = nullptr);
    ~QRVVirtualNavigationView() override;

    platform::ui::Button* btnLeft() const { return m_btnLeft; }
    platform::ui::Label* lblTitle() const { return m_lblTitle; }

private:
    void setUpView() override;

    platform::ui::Button* m_btnLeft = nullptr;
    platform::ui::Label* m_lblTitle = nullptr;
};
