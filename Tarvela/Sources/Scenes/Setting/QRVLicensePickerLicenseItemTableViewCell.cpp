/*
 * Builds one row of the licence picker: a title and a two-line description stacked on the left,
 * and a check mark on the right that starts hidden. A licence can be given through setModelValue,
 * which copies a QRVLicenseType out of a std::any or clears it and then redraws. reloadCellContent
 * fills both labels from the licence and shows or hides the check mark from the stored checked
 * flag. So setIsChecked has to be called before a reload for the mark to follow it.
 */
#include "Scenes/Setting/QRVLicensePickerLicenseItemTableViewCell.h"

#include "Platform/UI/Label.h"
#include "QKKit/Extensions/QKColorExtensions.h"
#include "QKKit/Extensions/QKFontExtensions.h"
#include "QKKit/Foundation/QKStringExtensions.h"
#include "Scenes/Setting/QRVCheckMarkView.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

QRVLicensePickerLicenseItemTableViewCell::QRVLicensePickerLicenseItemTableViewCell(
    Style style, const QString& reuseIdentifier, QWidget* parent)
    : QRVTableViewCell(style, reuseIdentifier, parent) {
    auto* row = new QHBoxLayout(contentView());
    // The 4-point top and bottom margins leave room for a wrapped second description line inside
    // the fixed 70-point row height.
    row->setContentsMargins(16, 4, 16, 4);
    row->setSpacing(12);

    // Centred by stretches rather than by alignment: an aligned layout gets only its one-line height, and a
    // description that wraps beside the check mark would be cut.
    auto* texts = new QVBoxLayout;
    texts->setSpacing(1);
    texts->addStretch();
    m_lblTitle = new platform::ui::Label(contentView());
    m_lblTitle->setObjectName(QStringLiteral("lblTitle"));
    m_lblTitle->setFont(QKFontExtensions::font_SystemSemiBold(16));
    m_lblTitle->setTextColor(QKColorExtensions::qk_label());
    texts->addWidget(m_lblTitle);
    m_lblSubtitle = new platform::ui::Label(contentView());
    m_lblSubtitle->setObjectName(QStringLiteral("lblSubtitle"));
    m_lblSubtitle->setFont(QKFontExtensions::font_SystemRegular(12));
    m_lblSubtitle->setTextColor(QKColorExtensions::qk_labelSecondary());
    m_lblSubtitle->setNumberOfLines(2);
    texts->addWidget(m_lblSubtitle);
    texts->addStretch();
    // Stretch factor 1 gives the text column all spare width, which pushes the check mark to the
    // right edge.
    row->addLayout(texts, 1);

    m_imgChecked = new QRVCheckMarkView(contentView());
    m_imgChecked->setObjectName(QStringLiteral("imgChecked"));
    // Stays hidden until reloadCellContent finds m_isChecked set.
    m_imgChecked->hide();
    row->addWidget(m_imgChecked);
}

QRVLicensePickerLicenseItemTableViewCell::~QRVLicensePickerLicenseItemTableViewCell() = default;

std::any QRVLicensePickerLicenseItemTableViewCell::modelValue() const {
    // No licence becomes an empty std::any, so passing this value back to setModelValue keeps the
    // no-licence state.
    return m_license ? std::any(*m_license) : std::any();
}

void QRVLicensePickerLicenseItemTableViewCell::setModelValue(const std::any& object) {
    const auto* license = std::any_cast<QRVLicenseType>(&object);
    // The pointer form of any_cast returns null for any other type, including an empty any, so
    // such input clears the licence instead of throwing.
    m_license = license ? std::optional<QRVLicenseType>(*license) : std::nullopt;
    reloadCellContent();
}

void QRVLicensePickerLicenseItemTableViewCell::reloadCellContent() {
    if (!m_license)
        return;
    m_lblTitle->setText(m_license->shortName());
    m_lblSubtitle->setAttributedText(QKStringExtensions::attributedText(
        m_license->licenseDescription(), m_lblSubtitle->font(), Qt::AlignLeft, 0.3));
    m_imgChecked->setHidden(!m_isChecked);
}
