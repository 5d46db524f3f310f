#pragma once

#include "Platform/UI/Color.h"

#include <QMargins>
#include <QTextEdit>

namespace platform::ui {

// The platform's editable text view: plain text on a clear background, wrapped at words and scrolled inside
// (by points, not whole lines) once it is taller than the view, with the text held in from the edges by the
// text container inset and no padding of its own around the lines.
class TextView : public QTextEdit {
    Q_OBJECT
public:
    explicit TextView(QWidget* parent = nullptr);

    QString text() const { return toPlainText(); }
    void setText(const QString& text) { setPlainText(text); }
    void setTextColor(const Color& color);

    // The height the text takes at the view's width, insets not included.
    qreal contentHeight() const;

    QMargins textContainerInset() const { return m_inset; }
    void setTextContainerInset(const QMargins& inset);

    bool isFirstResponder() const { return hasFocus(); }
    void becomeFirstResponder() { setFocus(Qt::OtherFocusReason); }
    void resignFirstResponder() { clearFocus(); }

private:
    QMargins m_inset;
};

} // namespace platform::ui
