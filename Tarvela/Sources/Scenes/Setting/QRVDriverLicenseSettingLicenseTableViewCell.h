#pragma once

#include "CustomUI/Cell/QRVTableViewCell.h"
#include "Data/QRVLicenseType.h"

#include <any>
#include <optional>

namespace platform::ui {
class Label;
}

// The licence row of the licence settings: the class being learned; a tap opens the licence picker.
class QRVDriverLicenseSettingLicenseTableViewCell : public QRVTableViewCell {
    Q_OBJECT
public:
    explicit QRVDriverLicenseSettingLicenseTableViewCell(Style style = Style::Default,
                                                         const QString& reuseIdentifier = {},
                                                         QWidget* parent = nullptr);
    ~QRVDriverLicenseSettingLicenseTableViewCell() override;

    platform::ui::Label* lblTitle() const { return m_lblTitle; }
    platform::ui::Label* lblSubtitle() const { return m_lblSubtitle; }
    std::optional<QRVLicenseType> license() const { return m_license; }
    void setLicense(std::optional<QRVLicenseType> license) { m_license = license; }

    // The licence as a row value: a QRVLicenseType, or anything else for none. Setting reloads the content.
    std::any modelValue() const;
    void setModelValue(const std::any& object);

    // Without a licence the title keeps its own text.
    void reloadCellContent() override;

    static qreal cellHeight(const std::any& modelData) { return 50; }

private:
    platform::ui::Label* m_lblTitle = nullptr;
    platform::ui::Label* m_lblSubtitle = nullptr;
    std::optional<QRVLicenseType> m_license;
};
