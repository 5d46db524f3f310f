/*
 * Lays out a contact row as a 22 by 22 icon beside a wrapping text and fills both from the weakly
 * held listing and cellType. The owner sets business and cellType, then calls reloadCellContent.
 * That method uses the two static helpers to map the type to an icon name and to the text.
 */
#include "Scenes/BusinessReview/BusinessDetail/Cells/QRVBusinessDetailContactInfoItemTableViewCell.h"

#include "Common/QRVColor.h"
#include "CustomUI/View/QRVBusinessImage.h"
#include "Managers/QRVBusiness.h"
#include "Platform/UI/Label.h"
#include "QKKit/Extensions/QKColorExtensions.h"
#include "QKKit/Extensions/QKFontExtensions.h"

#include <QHBoxLayout>
#include <QLabel>

QRVBusinessDetailContactInfoItemTableViewCell::QRVBusinessDetailContactInfoItemTableViewCell() {
    auto* row = new QHBoxLayout(contentView());
    row->setContentsMargins(16, 10, 16, 10);
    row->setSpacing(12);
    // A plain QLabel serves as the icon; scaled contents stretches any pixmap to the fixed 22 by
    // 22 size.
    imgIcon = new QLabel(contentView());
    imgIcon->setFixedSize(22, 22);
    imgIcon->setScaledContents(true);
    row->addWidget(imgIcon, 0, Qt::AlignTop);
    lblTitle = new platform::ui::Label(contentView());
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    // Zero lines means no limit, so a long address wraps instead of being cut.
    lblTitle->setNumberOfLines(0);
    row->addWidget(lblTitle, 1, Qt::AlignVCenter);
}

QRVBusinessDetailContactInfoItemTableViewCell::~QRVBusinessDetailContactInfoItemTableViewCell() = default;

QString QRVBusinessDetailContactInfoItemTableViewCell::iconName(CellType cellType) {
    switch (cellType) {
    case CellType::phone:
        return QStringLiteral("icon_phone");
    case CellType::email:
        return QStringLiteral("icon_email");
    case CellType::website:
        return QStringLiteral("icon_globe");
    case CellType::address:
        return QStringLiteral("icon_location");
    }
    // Reached only for a value outside the four enumerators, which then answers an empty name.
    return {};
}

QString QRVBusinessDetailContactInfoItemTableViewCell::text(const QRVBusiness& business, CellType cellType) {
    switch (cellType) {
    case CellType::phone:
        // A missing phone, e-mail or website shows as empty text. The address case instead builds
        // its text with fullAddress.
        return business.phone.value_or(QString());
    case CellType::email:
        return business.email.value_or(QString());
    case CellType::website:
        return business.website.value_or(QString());
    case CellType::address:
        return business.fullAddress();
    }
    return {};
}

void QRVBusinessDetailContactInfoItemTableViewCell::reloadCellContent() {
    const std::shared_ptr<QRVBusiness> shown = business.lock();
    // When the listing is gone, the row keeps whatever it showed before.
    if (!shown)
        return;
    imgIcon->setPixmap(QRVBusinessImage::named(iconName(cellType)));
    // Address is the only plain type. For example, email gets the 15-point font underlined in
    // appBlue, while address gets the same font without underline in the label colour.
    const bool isLink = cellType != CellType::address;
    QFont font = QKFontExtensions::font_SystemRegular(15);
    font.setUnderline(isLink);
    lblTitle->setFont(font);
    lblTitle->setTextColor(isLink ? platform::ui::Color(QRVColor::appBlue()) : QKColorExtensions::qk_label());
    lblTitle->setText(text(*shown, cellType));
}
