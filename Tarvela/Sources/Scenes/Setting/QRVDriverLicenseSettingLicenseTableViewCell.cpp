/*
 * Lays out a licence row with a disclosure indicator, a bold title that stretches on the left, and
 * a secondary "Thay đổi" label on the right. The licence is held as an optional. It can be set
 * directly with setLicense, or through setModelValue from a std::any, which also reloads.
 * reloadCellContent writes the licence's shortName only when a licence is present. Otherwise the
 * title keeps the "Chưa chọn" placeholder it was built with, or whatever text it last had.
 */
#include "Scenes/Setting/QRVDriverLicenseSettingLicenseTableViewCell.h"

#include "Platform/UI/Label.h"
#include "QKKit/Extensions/QKColorExtensions.h"
#include "QKKit/Extensions/QKFontExtensions.h"

#include <QHBoxLayout>

QRVDriverLicenseSettingLicenseTableViewCell::QRVDriverLicenseSettingLicenseTableViewCell(
    Style style, const QString& reuseIdentifier, QWidget* parent)
    : QRVTableViewCell(style, reuseIdentifier, parent) {
    setAccessoryType(Accessory::DisclosureIndicator);
    auto* row = new QHBoxLayout(contentView());
    row->setContentsMargins(16, 0, 8, 0);
    row->setSpacing(12);
    m_lblTitle = new platform::ui::Label(QStringLiteral("Chưa chọn"), contentView());
    m_lblTitle->setObjectName(QStringLiteral("lblTitle"));
    m_lblTitle->setFont(QKFontExtensions::font_SystemSemiBold(17));
    m_lblTitle->setTextColor(QKColorExtensions::qk_label());
    row->addWidget(m_lblTitle, 1, Qt::AlignVCenter);
    m_lblSubtitle = new platform::ui::Label(QStringLiteral("Thay đổi"), contentView());
    m_lblSubtitle->setObjectName(QStringLiteral("lblSubtitle"));
    m_lblSubtitle->setFont(QKFontExtensions::font_SystemRegular(15));
    m_lblSubtitle->setTextColor(QKColorExtensions::qk_labelSecondary());
    m_lblSubtitle->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row->addWidget(m_lblSubtitle, 0, Qt::AlignVCenter);
}

QRVDriverLicenseSettingLicenseTableViewCell::~QRVDriverLicenseSettingLicenseTableViewCell() = default;

std::any QRVDriverLicenseSettingLicenseTableViewCell::modelValue() const {
    // An empty licence becomes an empty std::any, so passing the value back through setModelValue
    // gives an empty licence again.
    return m_license ? std::any(*m_license) : std::any();
}

void QRVDriverLicenseSettingLicenseTableViewCell::setModelValue(const std::any& object) {
    // The pointer form of any_cast returns null on a type mismatch instead of throwing. Any object
    // that is not a QRVLicenseType therefore clears the licence.
    const auto* license = std::any_cast<QRVLicenseType>(&object);
    m_license = license ? std::optional<QRVLicenseType>(*license) : std::nullopt;
    reloadCellContent();
}

void QRVDriverLicenseSettingLicenseTableViewCell::reloadCellContent() {
    if (m_license)
        m_lblTitle->setText(m_license->shortName());
}
