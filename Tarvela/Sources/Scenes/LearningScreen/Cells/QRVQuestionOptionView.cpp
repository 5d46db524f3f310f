/*
 * Builds one answer option and routes touches from a transparent cover button. setQuestionOption
 * stores the option, and showOption fills the icon and the numbered text, reapplies the current
 * state and lays out. setState pushes one state to the icon, background and label together. Press
 * and drag signals reach trackTouch, which previews the background only when the delegate allows
 * selection, and a release inside reaches handleTap, which reports the option index. viewHeight
 * measures the text with the same inset layOut gives the label, so the row heights match the drawn
 * views.
 */
#include "Scenes/LearningScreen/Cells/QRVQuestionOptionView.h"

#include "Common/QRVInterfaceConstants.h"
#include "Platform/UI/Button.h"
#include "QKKit/Extensions/QKColorExtensions.h"
#include "QKKit/Extensions/QKDeviceExtensions.h"
#include "QKKit/Extensions/QKLabelExtensions.h"
#include "QKKit/Extensions/QKViewExtensions.h"
#include "QKKit/Foundation/QKStringExtensions.h"
#include "Scenes/LearningScreen/Cells/QRVQuestionOptionBackgroundView.h"
#include "Scenes/LearningScreen/Cells/QRVQuestionOptionContentLabel.h"
#include "Scenes/LearningScreen/Cells/QRVQuestionOptionIconImageView.h"
#include "Scenes/LearningScreen/Cells/QRVQuestionOptionViewDelegate.h"

namespace {

// The text starts at 44 and is the view's width less 61 wide, leaving 17 on the right.
constexpr qreal kTextLeft = 44;
constexpr qreal kIconLeft = 15;
constexpr qreal kIconSide = 22;
constexpr qreal kBackgroundInsetX = 8;
constexpr qreal kBackgroundInsetY = 3;

// "2- " followed by the option's text.
platform::AttributedText contentText(const QRVQuestionOption& option) {
    // The index is printed as its integer value; index 2 with the text "X" gives "2- X".
    const QString text = QString::number(int(option.index)) + QStringLiteral("- ") + option.content;
    return QKStringExtensions::attributedText(text, QRVInterfaceConstants::optionTextFont(), Qt::AlignLeft,
                                              0.3);
}

} // namespace

QRVQuestionOptionView::QRVQuestionOptionView(QWidget* parent) : QRVView(parent) {
    viewBackground = new QRVQuestionOptionBackgroundView(this);
    QKViewExtensions::makeRoundCorner(viewBackground, 10);
    imgIcon = new QRVQuestionOptionIconImageView(this);
    lblContent = new QRVQuestionOptionContentLabel(this);
    lblContent->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    viewLineTop = new QWidget(this);
    viewLineBot = new QWidget(this);
    // The separators start hidden, and setState hides them again on every state change.
    for (QWidget* line : {viewLineTop, viewLineBot}) {
        platform::ui::setBackgroundColor(line, QKColorExtensions::qk_separator());
        line->hide();
    }
    // Created last so that it sits above the other subviews and receives every touch; the
    // background and label let touches through.
    btnCover = new platform::ui::Button(this);
    btnCover->setFocusPolicy(Qt::NoFocus);
    btnCover->setStyleSheet(QStringLiteral("QPushButton { background: transparent; border: none; }"));
    // A touch inside previews, a drag out restores the stored look, and a cancel or release
    // outside also ends the preview.
    connect(btnCover, &platform::ui::Button::touchDown, this, [this] { trackTouch(true, false); });
    connect(btnCover, &platform::ui::Button::touchDragEnter, this, [this] { trackTouch(true, false); });
    connect(btnCover, &platform::ui::Button::touchDragExit, this, [this] { trackTouch(false, false); });
    connect(btnCover, &platform::ui::Button::touchCancel, this, [this] { trackTouch(false, true); });
    connect(btnCover, &platform::ui::Button::touchUpOutside, this, [this] { trackTouch(false, true); });
    connect(btnCover, &platform::ui::Button::touchUpInside, this, [this] { handleTap(); });
    // Applies the normal look before any option is set.
    setState(State::normal);
}

QRVQuestionOptionView::~QRVQuestionOptionView() = default;

// An absent option keeps the previous one and its display.
void QRVQuestionOptionView::setQuestionOption(const std::optional<QRVQuestionOption>& option) {
    if (!option)
        return;
    m_questionOption = option;
    showOption();
}

void QRVQuestionOptionView::reloadViewContent() {
    if (m_questionOption)
        showOption();
}

// Requires m_questionOption to be set; both callers check it first.
void QRVQuestionOptionView::showOption() {
    imgIcon->optionIndex = m_questionOption->index;
    imgIcon->refresh();
    lblContent->setAttributedText(contentText(*m_questionOption));
    // Reapplies the stored state so that the icon and background match it after the new content.
    setState(m_state);
    layOut();
}

// Accepts a plain option or an engaged optional; an empty optional or any other type gives 0.
qreal QRVQuestionOptionView::viewHeight(const std::any& model) {
    const qreal screenWidth = QKDeviceExtensions::screenSize().width();
    if (const auto* option = std::any_cast<QRVQuestionOption>(&model))
        return viewHeight(*option, screenWidth);
    if (const auto* maybe = std::any_cast<std::optional<QRVQuestionOption>>(&model); maybe && *maybe)
        return viewHeight(**maybe, screenWidth);
    return 0;
}

qreal QRVQuestionOptionView::viewHeight(const QRVQuestionOption& option, qreal screenWidth) {
    platform::ui::Label measuring;
    measuring.setNumberOfLines(0);
    const QSizeF size =
        QKLabelExtensions::sizeWithText(&measuring, contentText(option), screenWidth - kTextWidthInset);
    // For example, a 40-point text gives 40 + 2 * 15 = 70.
    return size.height() + 2 * kVerticalPadding;
}

// The background is reset to the stored state before the delegate is told, so the delegate's own
// setState call decides the final look. With no delegate the tap only ends the preview.
void QRVQuestionOptionView::handleTap() {
    viewBackground->refresh();
    if (QRVQuestionOptionViewDelegate* d = m_delegate.get())
        d->didSelectOption(m_questionOption ? std::optional(m_questionOption->index) : std::nullopt);
}

void QRVQuestionOptionView::setState(State state) {
    m_state = state;
    imgIcon->state = state;
    imgIcon->refresh();
    viewBackground->state = state;
    viewBackground->refresh();
    lblContent->state = state;
    lblContent->setTextColor(QKColorExtensions::qk_label());
    viewLineTop->hide();
    viewLineBot->hide();
}

// Returns without any change when there is no delegate or it refuses the option. Only normal and
// highlighted preview: a finger inside shows the other one's colour, and outside shows the
// option's own. A positive or negative option keeps its colour. For example, on a normal option, a
// press shows the highlighted colour, a drag out shows normal, and a release inside goes to
// handleTap.
void QRVQuestionOptionView::trackTouch(bool isInside, bool isEnded) {
    QRVQuestionOptionViewDelegate* d = m_delegate.get();
    const std::optional<QRVQuestionOptionIndex> index =
        m_questionOption ? std::optional(m_questionOption->index) : std::nullopt;
    if (!d || !d->canSelectOption(index))
        return;
    if (m_state == State::normal || m_state == State::highlighted) {
        const State other = m_state == State::normal ? State::highlighted : State::normal;
        viewBackground->showColorOf(isInside ? other : m_state);
    }
    if (isEnded)
        viewBackground->refresh();
}

void QRVQuestionOptionView::resizeEvent(QResizeEvent* event) {
    QRVView::resizeEvent(event);
    layOut();
}

void QRVQuestionOptionView::layOut() {
    const qreal w = width();
    const qreal h = height();
    viewBackground->setGeometry(
        QRectF(kBackgroundInsetX, kBackgroundInsetY, w - 2 * kBackgroundInsetX, h - 2 * kBackgroundInsetY)
            .toRect());
    // The icon sits one point above the text's top padding.
    imgIcon->setGeometry(QRectF(kIconLeft, kVerticalPadding - 1, kIconSide, kIconSide).toRect());
    // Aligned outward so that rounding never makes the label smaller than its text.
    lblContent->setGeometry(
        QRectF(kTextLeft, kVerticalPadding, w - kTextWidthInset, h - 2 * kVerticalPadding).toAlignedRect());
    viewLineTop->setGeometry(0, 0, int(w), 1);
    viewLineBot->setGeometry(0, int(h) - 1, int(w), 1);
    // The cover spans the whole view, so every point of the option is tappable.
    btnCover->setGeometry(rect());
}
