#pragma once

#include "QKKit/Base/QKTableViewCell.h"

namespace platform::ui {
class SegmentedControl;
}

// The interface-style row: system, light and dark, in the order of the platform's style values. A change
// restyles the whole app at once and is kept for the next launch.
class QRVSettingThemeModeTableViewCell : public QKTableViewCell {
    Q_OBJECT
public:
    explicit QRVSettingThemeModeTableViewCell(Style style = Style::Default,
                                              const QString& reuseIdentifier = {}, QWidget* parent = nullptr);
    ~QRVSettingThemeModeTableViewCell() override;

    platform::ui::SegmentedControl* segmentTheme() const { return m_segmentTheme; }

    void segmentThemeDidChange(int selectedIndex);

private:
    platform::ui::SegmentedControl* m_segmentTheme = nullptr;
};
