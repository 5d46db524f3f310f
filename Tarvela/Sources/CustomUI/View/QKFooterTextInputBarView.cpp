/*
 * Builds the comment bar's widgets, keeps the send button, placeholder and room counter in step
 * with the input's text, and places every child by hand in layOut rather than through a layout.
 * Each text change runs growFor, which measures the text, clamps the input height into its bounds
 * and writes it into the input's and the bar's height constraints, and then updateSendState. A tap
 * on send checks the text against the limit, clears the input and only then calls the delegate.
 * Keyboard notifications, observed from construction to destruction, move the bottom constraint
 * and animate the parent's layout.
 */
#include "CustomUI/View/QKFooterTextInputBarView.h"

#include "Common/QRVImageCatalogue.h"
#include "CustomUI/View/QKFooterTextInputBarTextView.h"
#include "CustomUI/View/QKFooterTextInputBarViewDelegate.h"
#include "CustomUI/View/QRVTextRoomLabel.h"
#include "Platform/UI/ActivityIndicator.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Color.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Keyboard.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/ViewController.h"
#include "QKKit/Extensions/QKApplicationExtensions.h"
#include "QKKit/Extensions/QKColorExtensions.h"
#include "QKKit/Extensions/QKDeviceExtensions.h"
#include "QKKit/Extensions/QKFontExtensions.h"
#include "QKKit/Extensions/QKLabelExtensions.h"
#include "QKKit/Extensions/QKLayoutConstraint.h"
#include "QKKit/Extensions/QKViewExtensions.h"
#include "QKKit/Manager/QKGUIManager.h"

#include <QLayout>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// Point size shared by the input and the placeholder, which growFor uses to measure the input's
// text, so the two must match.
constexpr qreal kFontSize = 15;
// Shared by the background field and the input so their rounded edges coincide.
constexpr qreal kCornerRadius = 18;
// The bar is this much taller than its input.
constexpr qreal kBarExtraHeight = 12;
// The input's text is measured this much narrower than the screen: the leading margin, the send button and
// the text insets.
constexpr qreal kMeasureWidthInset = 98;
// The send icon's side, used both as the button's icon size and for the drawn fallback.
constexpr qreal kIconSide = 26;

// The send picture of the catalogue.
QPixmap sendImage() {
    // A null pixmap from the catalogue is the only case that falls through to the drawn plane.
    const QPixmap image = QRVImageCatalogue::named(QStringLiteral("icon_comment_submit_normal"));
    if (!image.isNull())
        return image;
    // Without the icon font: a paper plane of the same size.
    return platform::ui::Image::drawn(QSizeF(kIconSide, kIconSide), 3, [](QPainter& p) {
        const qreal s = kIconSide;
        // With a side of 26 the outline runs from (2, 11.96) to the top-right tip (24, 3), down to
        // (15.6, 24), then back in to the fold point (11.7, 15.08).
        QPainterPath plane;
        plane.moveTo(2, s * 0.46);
        plane.lineTo(s - 2, 3);
        plane.lineTo(s * 0.6, s - 2);
        plane.lineTo(s * 0.45, s * 0.58);
        plane.closeSubpath();
        // The blue is resolved for the light look once, so the drawn icon keeps that colour in the
        // dark look too.
        p.fillPath(plane, platform::ui::Color::system(platform::ui::SystemColor::SystemBlue)
                              .resolved(platform::ui::InterfaceStyle::Light));
        // A white fold line from the fold point toward the top-right tip, drawn over the fill.
        p.setPen(QPen(Qt::white, 1.6, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(s * 0.45, s * 0.58), QPointF(s - 4, 5));
    });
}

// Takes the text by value so the removals work on a copy; an empty text or one of only spaces and
// line feeds is not sendable, while tabs and other white space count as content.
bool isSendable(QString text) {
    return !text.remove(QLatin1Char(' ')).remove(QLatin1Char('\n')).isEmpty();
}

// Height of the room-left counter that layOut places above the send button.
constexpr int kCounterHeight = 16;

} // namespace

// Order matters: the button and spinner must exist before setUpTextViewInput raises them over the
// background, and the input and counter must exist before updateSendState reads the text and
// layOut sizes everything.
QKFooterTextInputBarView::QKFooterTextInputBarView(QWidget* parent) : QKView(parent) {
    setUpSendButton();
    // Hides itself whenever stopped, so it shows only while it is running.
    _indicatorProcessing =
        new platform::ui::ActivityIndicator(platform::ui::ActivityIndicator::Size::Medium, this);
    _indicatorProcessing->setObjectName(QStringLiteral("indicatorProcessing"));
    _indicatorProcessing->setHidesWhenStopped(true);
    _lblCharactersLeft = new QRVTextRoomLabel(this);
    _lblCharactersLeft->setObjectName(QStringLiteral("lblCharactersLeft"));
    setUpTextViewInput();
    startKeyboardObservation();
    updateSendState();
    layOut();
}

// Clears the keyboard observer tokens kept since construction; the observer blocks also hold only
// a guarded pointer and do nothing once the bar is gone.
QKFooterTextInputBarView::~QKFooterTextInputBarView() {
    endKeyboardObservation();
}

// A QObject delegate reads as none once its guarded pointer has gone null; a plain C++ delegate
// never had a guard, so the dynamic_cast test keeps it returned.
QKFooterTextInputBarViewDelegate* QKFooterTextInputBarView::delegate() const {
    if (m_delegateObject.isNull() && dynamic_cast<QObject*>(m_delegate))
        return nullptr;
    return m_delegate;
}

// The QObject side goes into a QPointer so delegate() can tell when it is destroyed; passing
// nullptr clears both.
void QKFooterTextInputBarView::setDelegate(QKFooterTextInputBarViewDelegate* delegate) {
    m_delegate = delegate;
    m_delegateObject = dynamic_cast<QObject*>(delegate);
}

void QKFooterTextInputBarView::setUpSendButton() {
    _btnSend = new platform::ui::Button(this);
    _btnSend->setObjectName(QStringLiteral("btnSend"));
    _btnSend->setAccessibleName(QStringLiteral("Gửi"));
    // Transparent and borderless, so only the icon shows.
    _btnSend->setStyleSheet(QStringLiteral("QPushButton { background: transparent; border: none; }"));
    _btnSend->setIcon(QIcon(sendImage()));
    _btnSend->setIconSize(QSize(int(kIconSide), int(kIconSide)));
    _btnSend->setCursor(Qt::PointingHandCursor);
    // A tap on it leaves the keyboard with the input, as on the phone.
    _btnSend->setFocusPolicy(Qt::NoFocus);
    // The submit handler repeats its own blank and limit checks rather than relying on the
    // button's enabled state.
    connect(_btnSend, &platform::ui::Button::touchUpInside, this,
            &QKFooterTextInputBarView::btnSubmitTouchUpInside);
}

// Builds the rounded background, the placeholder and the input, then fixes their stacking:
// background lowest, button and spinner on top.
void QKFooterTextInputBarView::setUpTextViewInput() {
    // Behind everything: the rounded field the text sits on.
    m_background = new QWidget(this);
    m_background->setObjectName(QStringLiteral("viewTextViewInputBackground"));
    platform::ui::setBackgroundColor(m_background, QKColorExtensions::qk_backgroundSecondary());
    QKViewExtensions::makeRoundCorner(m_background, kCornerRadius);
    QKViewExtensions::makeBorder(m_background, QKColorExtensions::qk_separator(), 0.5);

    // The placeholder doubles as the measuring label in growFor, so its font and wrapping must
    // match the input's.
    _lblTextViewInputPlaceholder = new platform::ui::Label(kPlaceholderText, this);
    _lblTextViewInputPlaceholder->setObjectName(QStringLiteral("lblTextViewInputPlaceholder"));
    _lblTextViewInputPlaceholder->setFont(QKFontExtensions::font_SystemRegular(kFontSize));
    _lblTextViewInputPlaceholder->setTextColor(QKColorExtensions::qk_labelSecondary());
    // With a line count of 0 the label wraps freely, so measuring long text gives its full wrapped
    // height.
    _lblTextViewInputPlaceholder->setNumberOfLines(0);
    // The placeholder never takes mouse events, so clicks on its area reach the input.
    _lblTextViewInputPlaceholder->setAttribute(Qt::WA_TransparentForMouseEvents);

    _txvInput = new QKFooterTextInputBarTextView(this);
    _txvInput->setObjectName(QStringLiteral("txvInput"));
    _txvInput->setFont(QKFontExtensions::font_SystemRegular(kFontSize));
    _txvInput->setTextColor(QKColorExtensions::qk_label());
    // The insets are truncated to whole points for the input's container; 14 and 8 are whole
    // already.
    const QMarginsF inset = _textViewInputTextInset;
    _txvInput->setTextContainerInset(
        QMargins(int(inset.left()), int(inset.top()), int(inset.right()), int(inset.bottom())));
    QKViewExtensions::makeRoundCorner(_txvInput, kCornerRadius);
    // Starts at the 36-point minimum; growFor changes the constant and layOut reads it back.
    _constraintTextViewInputHeight = QKLayoutConstraint::height(_txvInput, _textViewInputHeightMin);
    // Each edit resizes first, then refreshes the button, placeholder and counter for the same
    // text.
    connect(_txvInput, &QTextEdit::textChanged, this, [this] {
        growFor(_txvInput->text());
        updateSendState();
    });

    m_background->lower();
    _btnSend->raise();
    _indicatorProcessing->raise();
}

QString QKFooterTextInputBarView::text() const {
    return _txvInput->text();
}

void QKFooterTextInputBarView::setText(const QString& text) {
    _txvInput->setText(text);
    // Leaves the cursor after a restored text so typing continues at its end.
    _txvInput->moveCursor(QTextCursor::End);
}

void QKFooterTextInputBarView::setTextLimit(QRVTextLimit limit) {
    _lblCharactersLeft->setLimit(limit);
    // Refreshes the counter at once for the current text instead of waiting for the next edit.
    _lblCharactersLeft->showRoomFor(_txvInput->text());
}

QRVTextLimit QKFooterTextInputBarView::textLimit() const {
    return _lblCharactersLeft->limit();
}

void QKFooterTextInputBarView::updateSendState() {
    const QString text = _txvInput->text();
    // A text over the limit keeps the button: a tap on it says why the text cannot go.
    _btnSend->setEnabled(isSendable(text));
    // Reset every time because growFor borrows this label for measuring.
    _lblTextViewInputPlaceholder->setText(kPlaceholderText);
    // Shown only for an empty input; a text of only spaces hides it yet leaves the button
    // disabled.
    _lblTextViewInputPlaceholder->setVisible(text.isEmpty());
    _lblCharactersLeft->showRoomFor(text);
}

// Height is ceil(measured) plus the 8 and 8 insets, clamped to 36…80, and the bar gets 12 more: a
// measured 18.2 gives 19 + 16 = 35, raised to 36, bar 48; a measured 70 gives 86, cut to 80, bar
// 92, after which the input scrolls.
void QKFooterTextInputBarView::growFor(const QString& text) {
    // On a 390-point-wide screen text is measured at 292.
    const qreal width = QKDeviceExtensions::screenSize().width() - kMeasureWidthInset;
    // The input's own layout wins where it needs a little more than the label, so no line is cut.
    const qreal measured =
        std::max(QKLabelExtensions::sizeWithText(_lblTextViewInputPlaceholder, text, width).height(),
                 text.isEmpty() ? 0 : _txvInput->contentHeight());
    const qreal height =
        std::clamp(std::ceil(measured) + _textViewInputTextInset.top() + _textViewInputTextInset.bottom(),
                   _textViewInputHeightMin, _textViewInputHeightMax);
    _constraintTextViewInputHeight->setConstant(height);
    // The bar's own constraint is optional; without one only the input changes size.
    if (constraintHeight)
        constraintHeight->setConstant(height + kBarExtraHeight);
    // The measuring took the placeholder's text.
    _lblTextViewInputPlaceholder->setText(kPlaceholderText);
    // Re-places every child so the new input height and the bar's new size take effect at once.
    layOut();
}

void QKFooterTextInputBarView::btnSubmitTouchUpInside() {
    const QString typed = _txvInput->text();
    // Returns without doing anything when the text holds nothing but spaces.
    if (QString(typed).remove(QLatin1Char(' ')).isEmpty())
        return;
    // Never sent only to be refused: the text stays in the bar, and the person learns why.
    if (QRVTextRoomLabel::refuseTooLong(QKApplicationExtensions::topMostViewController(), kTooLongTitle,
                                        kTooLongSubject, typed, textLimit()))
        return;
    // The keyboard goes, the input is cleared and shrunk back to its minimum, and only then does
    // the delegate get the copy taken before clearing, so it sees an empty bar and may put a text
    // back.
    _txvInput->resignFirstResponder();
    _txvInput->setText(QString());
    updateSendState();
    growFor(QString());
    // With no delegate, or one that is gone, the text is dropped after clearing.
    if (QKFooterTextInputBarViewDelegate* target = delegate())
        target->footerTextInputBarDidSubmit(typed);
}

// Each block captures only a QPointer to the bar, so a notification after destruction does
// nothing; show goes to the overridable handleKeyboardWillShow, hide to the private handler.
void QKFooterTextInputBarView::startKeyboardObservation() {
    auto& center = platform::NotificationCenter::defaultCenter();
    QPointer<QKFooterTextInputBarView> self(this);
    _keyboardObservers.push_back(center.addObserver(platform::ui::Keyboard::WillShowNotification, nullptr,
                                                    [self](const platform::Notification& notification) {
                                                        if (self)
                                                            self->handleKeyboardWillShow(notification);
                                                    }));
    _keyboardObservers.push_back(center.addObserver(platform::ui::Keyboard::WillHideNotification, nullptr,
                                                    [self](const platform::Notification& notification) {
                                                        if (self)
                                                            self->keyboardWillHide(notification);
                                                    }));
}

void QKFooterTextInputBarView::endKeyboardObservation() {
    _keyboardObservers.clear();
}

namespace {

// What both keyboard handlers need: the keyboard's end frame and its animation time in seconds.
struct KeyboardChange {
    QRectF frame;
    double duration = 0;
};

// Absent when either key is missing or not convertible, so a malformed notification moves nothing.
std::optional<KeyboardChange> keyboardChange(const platform::Notification& notification) {
    const QVariant frame = notification.userInfo.value(platform::ui::Keyboard::FrameEndUserInfoKey);
    const QVariant duration =
        notification.userInfo.value(platform::ui::Keyboard::AnimationDurationUserInfoKey);
    if (!frame.canConvert<QRectF>() || !duration.canConvert<double>())
        return std::nullopt;
    return KeyboardChange{frame.toRectF(), duration.toDouble()};
}

} // namespace

void QKFooterTextInputBarView::handleKeyboardWillShow(const platform::Notification& notification) {
    // Only a bar whose input has focus follows the keyboard, so a keyboard raised for another
    // input leaves it alone.
    if (!_txvInput->isFirstResponder())
        return;
    const std::optional<KeyboardChange> change = keyboardChange(notification);
    if (!change)
        return;
    // A keyboard lower than the home-indicator area (a desktop's, which has no height) leaves the bar where
    // it is rather than pulling it below the bottom edge.
    const qreal bottom = change->frame.height() - QKGUIManager::safeAreaAdditionalInset().bottom();
    // Without a bottom constraint from the screen the bar stays put, but the parent is still laid
    // out again.
    if (constraintBottom)
        constraintBottom->setConstant(std::max<qreal>(0, bottom));
    followKeyboard(change->duration);
}

// Unlike showing, this runs whether or not the input has focus, and returns the bar to the bottom
// edge.
void QKFooterTextInputBarView::keyboardWillHide(const platform::Notification& notification) {
    const std::optional<KeyboardChange> change = keyboardChange(notification);
    if (!change)
        return;
    if (constraintBottom)
        constraintBottom->setConstant(0);
    followKeyboard(change->duration);
}

// The duration arrives in seconds and becomes milliseconds, so 0.25 runs for 250; with no parent
// there is nothing to animate.
void QKFooterTextInputBarView::followKeyboard(qreal duration) {
    QWidget* superview = parentWidget();
    if (!superview)
        return;
    // The step ignores its progress value and simply lays the parent out again each time it runs,
    // so the changed constraint shows over the animation.
    platform::ui::Animation::run(superview, int(duration * 1000), true, [superview](qreal) {
        superview->updateGeometry();
        if (QLayout* layout = superview->layout())
            layout->activate();
    });
}

void QKFooterTextInputBarView::resizeEvent(QResizeEvent* event) {
    QKView::resizeEvent(event);
    // Every size change re-places the children, because none of them sit in a layout.
    layOut();
}

// The send button goes in the bottom-right corner, the counter just above it, the spinner centred
// on it, and the input with its background vertically centred in the room to the button's left.
void QKFooterTextInputBarView::layOut() {
    const int w = width();
    const int h = height();
    const QSize send = _buttonSendSize.toSize();
    // For a bar 375 wide and 82 high the 60 by 50 button lands at x 315, y 32.
    _btnSend->setGeometry(w - send.width(), h - send.height(), send.width(), send.height());
    // Above the send button, in the room the grown bar leaves there.
    _lblCharactersLeft->setGeometry(w - send.width(), std::max(0, h - send.height() - kCounterHeight + 6),
                                    send.width(), kCounterHeight);
    const QSize spinner = _indicatorProcessing->sizeHint();
    // Shifts the spinner's hint-sized rectangle from the origin by the difference of the two
    // centres, centring it on the button.
    _indicatorProcessing->setGeometry(
        QRect(QPoint(0, 0), spinner)
            .translated(_btnSend->geometry().center() - QRect(QPoint(0, 0), spinner).center()));
    // Reads the height growFor wrote into the constraint, rounded up to whole pixels.
    const int inputHeight = int(std::ceil(_constraintTextViewInputHeight->constant()));
    const int leading = int(_textViewInputLeadingMargin);
    // For a bar 375 wide and 82 high with a 70-high input: x 10, y 6, width 375 − 60 − 10 = 305.
    const QRect input(leading, (h - inputHeight) / 2, std::max(0, w - send.width() - leading), inputHeight);
    _txvInput->setGeometry(input);
    // Grown to fit, the input shows its text from the first line; at its largest it follows the cursor.
    if (inputHeight < _textViewInputHeightMax)
        _txvInput->verticalScrollBar()->setValue(0);
    else
        _txvInput->ensureCursorVisible();
    // The background takes exactly the input's rectangle, so the field and the text line up.
    m_background->setGeometry(input);
    const QMarginsF inset = _textViewInputTextInset;
    // Inside the text insets: a 305-wide input gives a placeholder 277 wide at x 24, 8 below the
    // input's top, as tall as its text fits.
    const int placeholderWidth = std::max(0, input.width() - int(inset.left() + inset.right()));
    _lblTextViewInputPlaceholder->setGeometry(
        input.x() + int(inset.left()), input.y() + int(inset.top()), placeholderWidth,
        int(std::ceil(_lblTextViewInputPlaceholder->sizeThatFits(placeholderWidth).height())));
}
