/*
 * Builds a rounded, tinted button-like row inside the cell's content view. An outer horizontal
 * layout insets a rounded container, and the container lays out a stretching blue title beside a
 * red pill badge with white "Mới" text. Every widget is created once in the constructor and
 * exposed through the public pointer fields; nothing in this file changes them afterwards.
 */
#include "Scenes/QuestionComment/QRVQuestionCommentsShortcutTableViewCell.h"

#include "Common/QRVColor.h"
#include "Platform/UI/Label.h"
#include "QKKit/Extensions/QKColorExtensions.h"
#include "QKKit/Extensions/QKFontExtensions.h"
#include "QKKit/Extensions/QKViewExtensions.h"

#include <QHBoxLayout>

QRVQuestionCommentsShortcutTableViewCell::QRVQuestionCommentsShortcutTableViewCell() {
    auto* row = new QHBoxLayout(contentView());
    // The 6-point top and bottom margins set the container's height. With the row at the 60 points
    // that cellHeight returns, the container gets 60 − 6 − 6 = 48.
    row->setContentsMargins(10, 6, 10, 6);
    viewButtonContainer = new QWidget(contentView());
    viewButtonContainer->setObjectName(QStringLiteral("viewButtonContainer"));
    platform::ui::setBackgroundColor(viewButtonContainer, QKColorExtensions::qk_backgroundSecondary());
    QKViewExtensions::makeRoundCorner(viewButtonContainer, 8);
    row->addWidget(viewButtonContainer);

    auto* inside = new QHBoxLayout(viewButtonContainer);
    inside->setContentsMargins(14, 0, 14, 0);
    lblTitle = new platform::ui::Label(QStringLiteral("Xem bình luận về câu hỏi này"), viewButtonContainer);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    lblTitle->setFont(QKFontExtensions::font_SystemMedium(15));
    lblTitle->setTextColor(QRVColor::appBlue());
    // Stretch 1 gives the title all leftover width, so the badge keeps its natural size and sits
    // at the container's right edge.
    inside->addWidget(lblTitle, 1);

    viewBadgeNew = new QWidget(viewButtonContainer);
    viewBadgeNew->setObjectName(QStringLiteral("viewBadgeNew"));
    platform::ui::setBackgroundColor(viewBadgeNew,
                                     platform::ui::Color::system(platform::ui::SystemColor::SystemRed));
    QKViewExtensions::makeRoundCorner(viewBadgeNew, 8);
    auto* badge = new QHBoxLayout(viewBadgeNew);
    badge->setContentsMargins(8, 2, 8, 2);
    auto* badgeText = new platform::ui::Label(QStringLiteral("Mới"), viewBadgeNew);
    badgeText->setFont(QKFontExtensions::font_SystemSemiBold(12));
    badgeText->setTextColor(QColor(Qt::white));
    badge->addWidget(badgeText);
    // Stretch 0 with vertical centring keeps the badge a small pill instead of stretching to the
    // container's 48-point height.
    inside->addWidget(viewBadgeNew, 0, Qt::AlignVCenter);
}

QRVQuestionCommentsShortcutTableViewCell::~QRVQuestionCommentsShortcutTableViewCell() = default;
