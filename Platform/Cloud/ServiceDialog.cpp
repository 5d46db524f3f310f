/*
 * Puts a prompt card over the host window, which is shaded by a translucent black overlay: a
 * title, a message, then the buttons in a row or a column. placeCard sizes and centres the card,
 * and it runs both at construction and on every resize. Pressing a button calls answer. answer
 * emits finished with that button's index and dismisses the overlay. A dialog destroyed before any
 * answer emits finished(-1), and the m_answered flag keeps finished from firing twice.
 */
#include "Platform/Cloud/ServiceDialog.h"

#include "Platform/UI/Font.h"
#include "Platform/UI/PlainLabel.h"

#include <QBoxLayout>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

namespace platform::cloud {

namespace {
// This is the narrowest the card gets. placeCard widens it for a long button title, up to the
// window's width less kWindowMargin on each side.
constexpr int kCardWidth = 270;
constexpr int kWindowMargin = 20;
// This matches the 12px horizontal padding in the buttons' style sheet, so textWidth measures what
// a button really needs.
constexpr int kButtonPadding = 12;      // each side
constexpr int kSmallestButtonFont = 12; // pixels
using platform::ui::Font;

int textWidth(const QPushButton* button) {
    return QFontMetrics(button->font()).horizontalAdvance(button->text()) + 2 * kButtonPadding;
}
} // namespace

ServiceDialog::ServiceDialog(QWidget* host, const QString& title, const QString& message,
                             const std::vector<Button>& buttons)
    : ServiceOverlay(host, QColor(0, 0, 0, 100)) {
    setObjectName(QStringLiteral("serviceDialog"));
    m_card = new QFrame(this);
    m_card->setObjectName(QStringLiteral("serviceDialogCard"));
    m_card->setStyleSheet(QStringLiteral("#serviceDialogCard { background: #F2F2F2; border-radius: 14px; }"
                                         "QLabel { color: black; }"
                                         "QPushButton { border: none; border-top: 1px solid #C8C8CC;"
                                         " color: #007AFF; padding: 11px 12px; background: transparent; }"));
    auto* layout = new QVBoxLayout(m_card);
    layout->setContentsMargins(0, 18, 0, 0);
    layout->setSpacing(6);

    auto* titleLabel = new platform::ui::PlainLabel(title, m_card);
    titleLabel->setObjectName(QStringLiteral("serviceDialogTitle"));
    titleLabel->setFont(Font::system(17, Font::Weight::Semibold));
    auto* messageLabel = new platform::ui::PlainLabel(message, m_card);
    messageLabel->setObjectName(QStringLiteral("serviceDialogMessage"));
    messageLabel->setFont(Font::system(13));
    for (QLabel* label : {titleLabel, messageLabel}) {
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignCenter);
        label->setContentsMargins(16, 0, 16, 0);
        layout->addWidget(label);
    }
    layout->addSpacing(12);

    // Two short answers sit side by side, as on the phone; longer ones stack.
    const bool sideBySide =
        buttons.size() == 2 && buttons[0].title.size() <= 16 && buttons[1].title.size() <= 16;
    // The cast gives the conditional's two branches one common type.
    QBoxLayout* row = sideBySide ? static_cast<QBoxLayout*>(new QHBoxLayout) : new QVBoxLayout;
    row->setSpacing(0);
    for (size_t i = 0; i < buttons.size(); ++i) {
        auto* button = new QPushButton(buttons[i].title, m_card);
        button->setObjectName(buttons[i].objectName);
        button->setFont(
            Font::system(17, buttons[i].preferred ? Font::Weight::Semibold : Font::Weight::Regular));
        button->setCursor(Qt::PointingHandCursor);
        // Each lambda holds its own copy of the index. After the first answer, further clicks do
        // nothing.
        connect(button, &QPushButton::clicked, this, [this, index = int(i)] { answer(index); });
        row->addWidget(button);
        m_buttons.push_back(button);
    }
    layout->addLayout(row);
    // The card is laid out before it is shown. resizeEvent repeats this whenever the overlay's
    // size changes.
    placeCard();
    show();
    raise();
}

ServiceDialog::~ServiceDialog() {
    if (!m_answered)
        emit finished(-1);
}

void ServiceDialog::answer(int index) {
    if (m_answered)
        return;
    // The flag is set before dismiss, so a destructor that runs afterwards does not also emit -1.
    m_answered = true;
    dismiss();
    emit finished(index);
}

void ServiceDialog::resizeEvent(QResizeEvent*) {
    placeCard();
}

void ServiceDialog::placeCard() {
    // The card is as wide as its widest button needs, from the phone's usual width up to the window's
    // margins; a button still too wide for that gets a smaller font, as the phone shrinks its text.
    int wanted = kCardWidth;
    for (const QPushButton* button : m_buttons)
        wanted = qMax(wanted, textWidth(button));
    // For example, a 280px window leaves 280 − 40 = 240, so even a card that wants 270 is 240
    // wide. qMax keeps the width at least 1 in a window narrower than 40px.
    const int width = qMax(1, qMin(wanted, this->width() - 2 * kWindowMargin));
    for (QPushButton* button : m_buttons) {
        QFont font = button->font();
        // The font shrinks one pixel at a time and stops at kSmallestButtonFont, so a very long
        // title can still be wider than the card.
        while (textWidth(button) > width && font.pixelSize() > kSmallestButtonFont) {
            font.setPixelSize(font.pixelSize() - 1);
            button->setFont(font);
        }
    }
    // Wrapped labels only know their height for a width: the card's height comes from its layout's.
    m_card->setFixedWidth(width);
    const int height = m_card->layout()->hasHeightForWidth() ? m_card->layout()->totalHeightForWidth(width)
                                                             : m_card->sizeHint().height();
    m_card->setFixedHeight(height);
    // The card is centred, and its top is clamped to 0 when it is taller than the window, so the
    // title stays visible.
    m_card->move((this->width() - width) / 2, qMax(0, (this->height() - height) / 2));
}

} // namespace platform::cloud
