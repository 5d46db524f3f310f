/*
 * Builds the title cell that heads a part of a list: a bold 20-point label that wraps to as many
 * lines as it needs, set in a column inside the content view, in a cell that shows no highlight
 * when tapped.
 */
#include "Scenes/BusinessReview/BusinessListing/QRVBusinessSectionHeaderTitleTableViewCell.h"

#include "Platform/UI/Label.h"
#include "QKKit/Extensions/QKColorExtensions.h"
#include "QKKit/Extensions/QKFontExtensions.h"

#include <QVBoxLayout>

QRVBusinessSectionHeaderTitleTableViewCell::QRVBusinessSectionHeaderTitleTableViewCell() {
    setSelectionStyle(SelectionStyle::None);
    auto* column = new QVBoxLayout(contentView());
    // More room above the title than below it, so the title sits closer to the rows it heads.
    column->setContentsMargins(16, 18, 16, 8);
    lblTitle = new platform::ui::Label(contentView());
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    lblTitle->setFont(QKFontExtensions::font_SystemBold(20));
    lblTitle->setTextColor(QKColorExtensions::qk_label());
    lblTitle->setNumberOfLines(0);
    column->addWidget(lblTitle);
}

QRVBusinessSectionHeaderTitleTableViewCell::~QRVBusinessSectionHeaderTitleTableViewCell() = default;
