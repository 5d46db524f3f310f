/*
 * Builds the haptics setting row: a title that takes the spare width and a switch on the right,
 * both centred vertically. The switch starts from the stored setting, inverted because the
 * configuration keeps a disabled flag. Each change writes the inverse back at once. The row itself
 * cannot be selected, so only the switch responds to touch.
 */
#include "Scenes/Setting/QRVSettingHapticFeedbackTableViewCell.h"

#include "Data/QRVConfigurationManager.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Switch.h"
#include "QKKit/Extensions/QKColorExtensions.h"
#include "QKKit/Extensions/QKFontExtensions.h"

#include <QHBoxLayout>

QRVSettingHapticFeedbackTableViewCell::QRVSettingHapticFeedbackTableViewCell(Style style,
                                                                             const QString& reuseIdentifier,
                                                                             QWidget* parent)
    : QKTableViewCell(style, reuseIdentifier, parent) {
    // Without selection, a tap on the row does not highlight it; only the switch reacts.
    setSelectionStyle(SelectionStyle::None);
    auto* row = new QHBoxLayout(contentView());
    row->setContentsMargins(16, 0, 16, 0);
    row->setSpacing(12);
    m_lblTitle = new platform::ui::Label(QStringLiteral("Rung khi chọn đáp án"), contentView());
    m_lblTitle->setObjectName(QStringLiteral("lblTitle"));
    m_lblTitle->setFont(QKFontExtensions::font_SystemRegular(16));
    m_lblTitle->setTextColor(QKColorExtensions::qk_label());
    row->addWidget(m_lblTitle, 1, Qt::AlignVCenter);
    m_switchHapticFeedback = new platform::ui::Switch(contentView());
    m_switchHapticFeedback->setObjectName(QStringLiteral("switchHapticFeedback"));
    // The configuration stores "disabled", so the switch shows the negation: on means haptics are
    // enabled.
    m_switchHapticFeedback->setOn(!QRVConfigurationManager::isHapticFeedbackDisabled());
    row->addWidget(m_switchHapticFeedback, 0, Qt::AlignVCenter);
    connect(m_switchHapticFeedback, &platform::ui::Switch::valueChanged, this,
            &QRVSettingHapticFeedbackTableViewCell::switchHapticFeedbackValueChanged);
}

QRVSettingHapticFeedbackTableViewCell::~QRVSettingHapticFeedbackTableViewCell() = default;

void QRVSettingHapticFeedbackTableViewCell::switchHapticFeedbackValueChanged(bool on) {
    // Stores the inverse of the switch, in line with how the constructor reads it.
    QRVConfigurationManager::setIsHapticFeedbackDisabled(!on);
}
