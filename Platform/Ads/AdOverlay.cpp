/*
 * Builds a test ad that fills the host over its whole area. A top row holds a badge and the close
 * button; below come the centred title, kind and body text, a reward line for rewarded ads only,
 * the content button and a hidden note. The format picks the close button's wording, the kind text
 * and whether the reward line exists. Button clicks become the closeRequested and clicked signals,
 * and whatever follows from them is up to the listeners. The object names tie the widgets to the
 * style sheet and let them be found by name.
 */
#include "Platform/Ads/AdOverlay.h"

#include "Platform/UI/Font.h"
#include "Platform/UI/PlainLabel.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace platform::ads {

using platform::ui::Font;

AdOverlay::AdOverlay(QWidget* host, AdsService::Format format, const QString& adUnitID)
    : ServiceOverlay(host, QColor(24, 24, 28)), m_adUnitID(adUnitID) {
    setObjectName(QStringLiteral("fullScreenAd"));
    // The "#..." selectors match object names, so renaming a widget's objectName below drops its
    // styling.
    setStyleSheet(QStringLiteral("QLabel { color: white; }"
                                 "#adCloseButton { color: white; background: rgba(255,255,255,40);"
                                 " border: none; border-radius: 16px; padding: 6px 12px; }"
                                 "#adContentButton { color: white; background: #1A73E8; border: none;"
                                 " border-radius: 8px; padding: 12px 24px; }"));
    auto* layout = new QVBoxLayout(this);
    // Margins are given as left, top, right and bottom: 16, 54, 16 and 40.
    layout->setContentsMargins(16, 54, 16, 40);
    auto* top = new QHBoxLayout;
    auto* badge = new platform::ui::PlainLabel(QStringLiteral("Quảng cáo"), this);
    badge->setFont(Font::system(12, Font::Weight::Semibold));
    top->addWidget(badge);
    top->addStretch();
    // An app-open ad leads on into the app; the others just close.
    auto* close =
        new QPushButton(format == AdsService::Format::AppOpen ? QStringLiteral("Tiếp tục vào ứng dụng ›")
                                                              : QStringLiteral("✕"),
                        this);
    close->setObjectName(QStringLiteral("adCloseButton"));
    close->setFont(Font::system(15, Font::Weight::Semibold));
    close->setCursor(Qt::PointingHandCursor);
    top->addWidget(close);
    layout->addLayout(top);
    // This stretch and the one added last share the spare height, which keeps the text and button
    // block vertically centred.
    layout->addStretch();

    auto* title = new platform::ui::PlainLabel(QStringLiteral("Quảng cáo thử nghiệm"), this);
    title->setObjectName(QStringLiteral("adTitle"));
    title->setFont(Font::system(26, Font::Weight::Bold));
    // Interstitial, banner and native formats keep this default text; only app-open and rewarded
    // replace it.
    QString kindText = QStringLiteral("Quảng cáo toàn màn hình");
    if (format == AdsService::Format::AppOpen)
        kindText = QStringLiteral("Quảng cáo khi mở ứng dụng");
    else if (format == AdsService::Format::Rewarded)
        kindText = QStringLiteral("Quảng cáo có tặng thưởng");
    auto* kind = new platform::ui::PlainLabel(kindText, this);
    kind->setFont(Font::system(15));
    auto* body = new platform::ui::PlainLabel(QStringLiteral("Nội dung của nhà quảng cáo sẽ hiện ở đây."), this);
    body->setObjectName(QStringLiteral("adBody"));
    body->setFont(Font::system(15));
    // The three labels get the same centring and wrapping and are stacked in this order: title,
    // kind, body.
    for (QLabel* label : {title, kind, body}) {
        label->setAlignment(Qt::AlignCenter);
        label->setWordWrap(true);
        layout->addWidget(label);
    }
    // Only a rewarded ad creates m_reward; for every other format it stays null, which
    // showRewardEarned checks for.
    if (format == AdsService::Format::Rewarded) {
        m_reward = new platform::ui::PlainLabel(QStringLiteral("Xem hết quảng cáo để nhận thưởng"), this);
        m_reward->setObjectName(QStringLiteral("adRewardLabel"));
        m_reward->setFont(Font::system(15, Font::Weight::Semibold));
        m_reward->setAlignment(Qt::AlignCenter);
        layout->addWidget(m_reward);
    }
    layout->addSpacing(24);
    auto* content = new QPushButton(QStringLiteral("Tìm hiểu thêm"), this);
    content->setObjectName(QStringLiteral("adContentButton"));
    content->setFont(Font::system(17, Font::Weight::Semibold));
    content->setCursor(Qt::PointingHandCursor);
    layout->addWidget(content, 0, Qt::AlignHCenter);
    auto* note = new platform::ui::PlainLabel(kClickNote, this);
    note->setObjectName(QStringLiteral("adClickNote"));
    note->setFont(Font::system(14));
    note->setAlignment(Qt::AlignCenter);
    note->setWordWrap(true);
    // Its room is kept while it is hidden, so that nothing moves when it appears.
    QSizePolicy keepRoom = note->sizePolicy();
    keepRoom.setRetainSizeWhenHidden(true);
    note->setSizePolicy(keepRoom);
    note->hide();
    layout->addSpacing(12);
    layout->addWidget(note);
    layout->addStretch();

    connect(close, &QPushButton::clicked, this, &AdOverlay::closeRequested);
    // Both connections fire on every click, so clicked is emitted each time; showing an already
    // visible note changes nothing.
    connect(content, &QPushButton::clicked, note, &QLabel::show);
    connect(content, &QPushButton::clicked, this, &AdOverlay::clicked);
    // The overlay is shown and raised at construction, so it sits above the host's other children
    // without any further call.
    show();
    raise();
}

// For a non-rewarded overlay m_reward is null and this does nothing; repeated calls set the same
// text again.
void AdOverlay::showRewardEarned() {
    if (m_reward)
        m_reward->setText(QStringLiteral("Bạn đã nhận được phần thưởng"));
}

} // namespace platform::ads
