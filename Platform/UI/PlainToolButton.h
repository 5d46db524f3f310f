#pragma once

#include <QToolButton>

namespace platform::ui {

// A bar's button as on a phone: no hover, raised or pressed frame under the pointer; its colour and its text
// or picture alone tell it.
class PlainToolButton final : public QToolButton {
    Q_OBJECT
public:
    using QToolButton::QToolButton;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace platform::ui
