/*
 * Builds the failure row as a column of three labels, centred vertically: the fixed failure text,
 * an optional reason, and the retry prompt. setReason is the only shown method that changes
 * content after construction, and it shows the reason line only when the reason has text.
 */
#include "CustomUI/Cell/QRVLoadFailedTableViewCell.h"

#include "Platform/UI/Color.h"
#include "Platform/UI/Label.h"
#include "QKKit/Extensions/QKColorExtensions.h"
#include "QKKit/Extensions/QKFontExtensions.h"

#include <QVBoxLayout>

QRVLoadFailedTableViewCell::QRVLoadFailedTableViewCell() {
    auto* column = new QVBoxLayout(contentView());
    column->setContentsMargins(16, 12, 16, 12);
    column->setSpacing(6);
    lblMessage = new platform::ui::Label(kFailureText, contentView());
    lblMessage->setObjectName(QStringLiteral("lblMessage"));
    lblMessage->setFont(QKFontExtensions::font_SystemRegular(15));
    lblMessage->setTextColor(QKColorExtensions::qk_labelSecondary());
    lblMessage->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // Zero lines lets the message wrap onto as many lines as the width needs.
    lblMessage->setNumberOfLines(0);
    // The reason is the service's own words.
    lblReason = new platform::ui::Label(QString(), contentView());
    lblReason->setObjectName(QStringLiteral("lblReason"));
    lblReason->setFont(QKFontExtensions::font_SystemRegular(13));
    lblReason->setTextColor(QKColorExtensions::qk_labelSecondary());
    lblReason->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    lblReason->setNumberOfLines(0);
    // Hidden from the start, so a row that never gets a reason shows only the message and the
    // retry prompt.
    lblReason->setHidden(true);
    lblRetry = new platform::ui::Label(kRetryText, contentView());
    lblRetry->setObjectName(QStringLiteral("lblRetry"));
    lblRetry->setFont(QKFontExtensions::font_SystemMedium(15));
    lblRetry->setTextColor(platform::ui::Color::system(platform::ui::SystemColor::SystemBlue));
    lblRetry->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // The stretches on both ends split the leftover height evenly, centring the three labels.
    column->addStretch();
    column->addWidget(lblMessage);
    column->addWidget(lblReason);
    column->addWidget(lblRetry);
    column->addStretch();
}

QRVLoadFailedTableViewCell::~QRVLoadFailedTableViewCell() = default;

void QRVLoadFailedTableViewCell::setReason(const QString& reason) {
    lblReason->setText(reason);
    // The layout skips hidden widgets, so hiding on an empty reason also drops that line's 6 of
    // spacing.
    lblReason->setHidden(reason.isEmpty());
}
