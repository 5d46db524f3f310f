#pragma once

#include <QPushButton>

namespace platform::social {

// The platform's Sign in with Apple button, in its types and styles.
class AppleSignInButton : public QPushButton {
    Q_OBJECT
public:
    enum class Type { SignIn, Continue };
    enum class Style { Black, White, WhiteOutline };

    AppleSignInButton(Type type, Style style, QWidget* parent = nullptr);

    qreal cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(qreal radius);

private:
    void applyStyle();

    Style m_style;
    qreal m_cornerRadius = 6;
};

} // namespace platform::social
