#pragma once

#include "Data/QRVTextLimits.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "QKKit/Base/QKView.h"

#include <QMarginsF>
#include <QPointer>
#include <QSizeF>
#include <QString>

#include <vector>

class QKFooterTextInputBarTextView;
class QKFooterTextInputBarViewDelegate;
class QKLayoutConstraint;
class QRVTextRoomLabel;

namespace platform::ui {
class ActivityIndicator;
class Button;
class Label;
} // namespace platform::ui

// The message bar at the bottom of the comment screen: a rounded input that grows with its text (36 to 80
// points, the bar 12 more), a placeholder, a send button enabled for any text that holds more than spaces and
// line feeds, and a spinner the screen runs over the button while it posts. It follows the keyboard while
// its input has it, and hands the text, exactly as typed, to its delegate after clearing itself. The screen
// gives it its height constraint and the constraint that keeps it above the bottom edge. With a limit (the
// service's, in characters and lines), the room left shows above the send button once the text comes near
// it, and a text over the limit is not sent: the bar says why and keeps it.
class QKFooterTextInputBarView : public QKView {
    Q_OBJECT
public:
    static inline const QString kPlaceholderText = QStringLiteral("Gửi bình luận");
    static inline const QString kTooLongTitle = QStringLiteral("Bình luận quá dài");
    static inline const QString kTooLongSubject = QStringLiteral("Mỗi bình luận");

    explicit QKFooterTextInputBarView(QWidget* parent = nullptr);
    ~QKFooterTextInputBarView() override;

    QKFooterTextInputBarViewDelegate* delegate() const;
    // Held weakly: a delegate that is a QObject is forgotten when it goes.
    void setDelegate(QKFooterTextInputBarViewDelegate* delegate);

    platform::ui::Button* _btnSend = nullptr;
    QKFooterTextInputBarTextView* _txvInput = nullptr;
    platform::ui::Label* _lblTextViewInputPlaceholder = nullptr;
    QKLayoutConstraint* _constraintTextViewInputHeight = nullptr;
    platform::ui::ActivityIndicator* _indicatorProcessing = nullptr;
    // The room left under the limit (negative beyond it), shown near the limit.
    QRVTextRoomLabel* _lblCharactersLeft = nullptr;
    // Given by the screen: the whole bar's height, and its distance from the bottom of its superview.
    QPointer<QKLayoutConstraint> constraintHeight;
    QPointer<QKLayoutConstraint> constraintBottom;

    const qreal _textViewInputLeadingMargin = 10;
    const QMarginsF _textViewInputTextInset{14, 8, 14, 8};
    const qreal _textViewInputHeightMin = 36;
    const qreal _textViewInputHeightMax = 80;
    const QSizeF _buttonSendSize{60, 50};

    // The text the input holds.
    QString text() const;
    // Puts a text into the input (a post that did not go through gives it back), as if typed.
    void setText(const QString& text);
    // The most characters (not UTF-16 units) and lines a text may have to be sent; 0: no limit.
    void setTextLimit(QRVTextLimit limit);
    QRVTextLimit textLimit() const;

    // Hands a non-blank text to the delegate after clearing the input.
    void btnSubmitTouchUpInside();
    void startKeyboardObservation();
    void endKeyboardObservation();

protected:
    virtual void setUpSendButton();
    virtual void setUpTextViewInput();
    virtual void handleKeyboardWillShow(const platform::Notification& notification);
    void resizeEvent(QResizeEvent* event) override;

private:
    void updateSendState();
    // Sizes the input (and the bar) for the text.
    void growFor(const QString& text);
    void layOut();
    void keyboardWillHide(const platform::Notification& notification);
    // Lays the superview out again over the keyboard's animation time.
    void followKeyboard(qreal bottom);

    QWidget* m_background = nullptr;
    QKFooterTextInputBarViewDelegate* m_delegate = nullptr;
    QPointer<QObject> m_delegateObject;
    std::vector<platform::NotificationCenter::Token> _keyboardObservers;
};
