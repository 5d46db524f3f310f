#pragma once

#include "Platform/UI/Color.h"
#include "Platform/UI/TextField.h"

namespace platform::ui {

// A text field whose placeholder, once something is typed, stays above the text as a small title, so the
// field keeps saying what it holds.
class FloatingLabelTextField : public TextField {
    Q_OBJECT
public:
    static constexpr int kTitleHeight = 16;

    explicit FloatingLabelTextField(QWidget* parent = nullptr);

    // The title shows while the field has text.
    bool isTitleVisible() const { return !text().isEmpty() && !placeholderText().isEmpty(); }
    void setTitleColor(const Color& color);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Color m_titleColor = Color::system(SystemColor::SecondaryLabel);
};

} // namespace platform::ui
