/*
 * The Sign in with Apple push button. The constructor sets its text by type, and its font and
 * cursor. applyStyle turns the style and corner radius into a style sheet, and setCornerRadius
 * runs it again whenever the radius changes.
 */
#include "Platform/Social/AppleSignInButton.h"

#include "Platform/UI/Font.h"

namespace platform::social {

AppleSignInButton::AppleSignInButton(Type type, Style style, QWidget* parent)
    : QPushButton(parent), m_style(style) {
    setObjectName(QStringLiteral("appleSignInButton"));
    setText(type == Type::SignIn ? QStringLiteral("Đăng nhập bằng Apple")
                                 : QStringLiteral("Tiếp tục với Apple"));
    setFont(platform::ui::Font::system(17, platform::ui::Font::Weight::Medium));
    setCursor(Qt::PointingHandCursor);
    applyStyle();
}

void AppleSignInButton::setCornerRadius(qreal radius) {
    // A negative radius is clamped to zero before the sheet is rebuilt: -3 gives a 0px radius.
    m_cornerRadius = qMax<qreal>(0, radius);
    applyStyle();
}

void AppleSignInButton::applyStyle() {
    const bool black = m_style == Style::Black;
    const QString border =
        m_style == Style::WhiteOutline ? QStringLiteral("1px solid black") : QStringLiteral("none");
    // Black gives white text on black. White and WhiteOutline both give black text on white, and
    // only WhiteOutline draws a 1px border.
    setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border: %3; border-radius: %4px;"
                                 " padding: 8px; }")
                      .arg(black ? QStringLiteral("black") : QStringLiteral("white"),
                           black ? QStringLiteral("white") : QStringLiteral("black"), border)
                      .arg(m_cornerRadius));
}

} // namespace platform::social
