#pragma once

#include "CustomUI/Cell/QRVTableViewCell.h"
#include "Data/QRVLicenseType.h"

#include <any>
#include <optional>

class QRVCheckMarkView;
namespace platform::ui {
class Label;
}

// One licence class of the licence picker: its short name, what it lets you drive, and a check mark when it
// is the class being learned.
class QRVLicensePickerLicenseItemTableViewCell : public QRVTableViewCell {
    Q_OBJECT
public:
    explicit QRVLicensePickerLicenseItemTableViewCell(Style style = Style::Default,
                                                      const QString& reuseIdentifier = {},
                                                      QWidget* parent = nullptr);
    ~QRVLicensePickerLicenseItemTableViewCell() override;

    platform::ui::Label* lblTitle() const { return m_lblTitle; }
    platform::ui::Label* lblSubtitle() const { return m_lblSubtitle; }
    QRVCheckMarkView* imgChecked() const { return m_imgChecked; }
    bool isChecked() const { return m_isChecked; }
    void setIsChecked(bool checked) { m_isChecked = checked; }
    std::optional<QRVLicenseType> license() const { return m_license; }
    void setLicense(std::optional<QRVLicenseType> license) { m_license = license; }

    // The licence as a row value: a QRVLicenseType, or anything else for none. Setting reloads the content.
    std::any modelValue() const;
    void setModelValue(const std::any& object);

    // Without a licence the cell keeps what it shows.
    void reloadCellContent() override;

    static qreal cellHeight(const std::any& modelData) { return 70; }

private:
    platform::ui::Label* m_lblTitle = nullptr;
    platform::ui::Label* m_lblSubtitle = nullptr;
    QRVCheckMarkView* m_imgChecked = nullptr;
    bool m_isChecked = false;
    std::optional<QRVLicenseType> m_license;
};
