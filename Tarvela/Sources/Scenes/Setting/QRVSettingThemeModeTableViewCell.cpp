/*
 * Builds the theme setting row: one segmented control with system, light and dark segments filling
 * the row. The selected segment starts at the theme manager's current style cast to int, so the
 * segment order has to match the InterfaceStyle values. A change maps the index back to a style
 * and hands it to the theme manager.
 */
#include "Scenes/Setting/QRVSettingThemeModeTableViewCell.h"

#include "Common/QRVThemeManager.h"
#include "Platform/UI/SegmentedControl.h"

#include <QHBoxLayout>

using platform::ui::InterfaceStyle;

QRVSettingThemeModeTableViewCell::QRVSettingThemeModeTableViewCell(Style style,
                                                                   const QString& reuseIdentifier,
                                                                   QWidget* parent)
    : QKTableViewCell(style, reuseIdentifier, parent) {
    setSelectionStyle(SelectionStyle::None);
    auto* row = new QHBoxLayout(contentView());
    // Small vertical margins, because the control fills nearly the whole row height.
    row->setContentsMargins(16, 3, 16, 3);
    m_segmentTheme = new platform::ui::SegmentedControl(
        {QStringLiteral("Hệ thống"), QStringLiteral("Sáng"), QStringLiteral("Tối")}, contentView());
    m_segmentTheme->setObjectName(QStringLiteral("segmentTheme"));
    row->addWidget(m_segmentTheme);
    // The int cast relies on InterfaceStyle values matching the segment positions.
    m_segmentTheme->setSelectedSegmentIndex(int(QRVThemeManager::shared().userInterfaceStyle()));
    connect(m_segmentTheme, &platform::ui::SegmentedControl::valueChanged, this,
            &QRVSettingThemeModeTableViewCell::segmentThemeDidChange);
}

QRVSettingThemeModeTableViewCell::~QRVSettingThemeModeTableViewCell() = default;

void QRVSettingThemeModeTableViewCell::segmentThemeDidChange(int selectedIndex) {
    switch (selectedIndex) {
    case int(InterfaceStyle::Light):
        QRVThemeManager::shared().setUserInterfaceStyle(InterfaceStyle::Light);
        break;
    case int(InterfaceStyle::Dark):
        QRVThemeManager::shared().setUserInterfaceStyle(InterfaceStyle::Dark);
        break;
    // Any index other than Light or Dark, including the system segment, falls back to Unspecified.
    default:
        QRVThemeManager::shared().setUserInterfaceStyle(InterfaceStyle::Unspecified);
        break;
    }
}
