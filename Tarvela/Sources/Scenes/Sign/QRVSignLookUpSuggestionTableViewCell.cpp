/*
 * Builds a row of fixed height holding a rounded, tinted container with a centred caption. The
 * container is inset 16 on the sides and 8 at the top and bottom. Nothing in the row depends on a
 * model.
 */
#include "Scenes/Sign/QRVSignLookUpSuggestionTableViewCell.h"

#include "Common/QRVColor.h"
#include "Platform/UI/Label.h"
#include "QKKit/Extensions/QKColorExtensions.h"
#include "QKKit/Extensions/QKFontExtensions.h"
#include "QKKit/Extensions/QKViewExtensions.h"

#include <QHBoxLayout>

QRVSignLookUpSuggestionTableViewCell::QRVSignLookUpSuggestionTableViewCell() {
    // A tap on the row draws no selection highlight.
    setSelectionStyle(SelectionStyle::None);
    auto* row = new QHBoxLayout(contentView());
    row->setContentsMargins(16, 8, 16, 8);

    viewButtonContainer = new QWidget(contentView());
    platform::ui::setBackgroundColor(viewButtonContainer, QKColorExtensions::qk_backgroundSecondary());
    auto* inside = new QHBoxLayout(viewButtonContainer);
    inside->setContentsMargins(12, 0, 12, 0);
    lblTitle = new platform::ui::Label(QStringLiteral("Tra cứu biển báo giao thông"), viewButtonContainer);
    lblTitle->setFont(QKFontExtensions::font_SystemMedium(15));
    lblTitle->setTextColor(QRVColor::appBlue());
    lblTitle->setAlignment(Qt::AlignCenter);
    inside->addWidget(lblTitle);
    row->addWidget(viewButtonContainer);

    QKViewExtensions::makeRoundCorner(viewButtonContainer, 8);
}

QRVSignLookUpSuggestionTableViewCell::~QRVSignLookUpSuggestionTableViewCell() = default;

qreal QRVSignLookUpSuggestionTableViewCell::cellHeight(const std::any&) {
    // Fixed at 60 whatever the model: after the 8-point top and bottom margins, 44 are left for
    // the container.
    return 60;
}
