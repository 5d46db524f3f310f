/*
 * Builds the message row shown in place of listing rows: one centred label, in the kit's secondary
 * colour, with 24-point sides and 20-point top and bottom margins.
 */
#include "Scenes/BusinessReview/BusinessListing/QRVBusinessListingEmptyItemTableViewCell.h"

#include "Platform/UI/Label.h"
#include "QKKit/Extensions/QKColorExtensions.h"
#include "QKKit/Extensions/QKFontExtensions.h"

#include <QVBoxLayout>

QRVBusinessListingEmptyItemTableViewCell::QRVBusinessListingEmptyItemTableViewCell() {
    // Tapping the message highlights nothing.
    setSelectionStyle(SelectionStyle::None);
    auto* column = new QVBoxLayout(contentView());
    column->setContentsMargins(24, 20, 24, 20);
    lblTitle = new platform::ui::Label(contentView());
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    lblTitle->setFont(QKFontExtensions::font_SystemRegular(15));
    lblTitle->setTextColor(QKColorExtensions::qk_labelSecondary());
    lblTitle->setAlignment(Qt::AlignHCenter);
    lblTitle->setNumberOfLines(0);
    column->addWidget(lblTitle);
}

QRVBusinessListingEmptyItemTableViewCell::~QRVBusinessListingEmptyItemTableViewCell() = default;
