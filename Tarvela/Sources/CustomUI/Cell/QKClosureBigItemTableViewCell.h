#pragma once

#include "CustomUI/Cell/QKClosureBigItemTableViewCellType.h"
#include "CustomUI/Cell/QRVTableViewCell.h"

#include <QString>

#include <optional>

class QLabel;
namespace platform::ui {
class Label;
}

// A large menu row: an icon, a title and a subtitle, all derived from the row's type. The screen stores the
// type and asks the cell to reload.
class QKClosureBigItemTableViewCell : public QRVTableViewCell {
    Q_OBJECT
public:
    // The image name in the application's images.
    static QString iconName(QKClosureBigItemTableViewCellType type);
    static QString title(QKClosureBigItemTableViewCellType type);
    static QString subtitle(QKClosureBigItemTableViewCellType type);

    explicit QKClosureBigItemTableViewCell(Style style = Style::Default, const QString& reuseIdentifier = {},
                                           QWidget* parent = nullptr);
    ~QKClosureBigItemTableViewCell() override;

    std::optional<QKClosureBigItemTableViewCellType> cellType() const { return m_cellType; }
    void setCellType(std::optional<QKClosureBigItemTableViewCellType> type) { m_cellType = type; }
    QLabel* imgIcon() const { return m_imgIcon; }
    platform::ui::Label* lblTitle() const { return m_lblTitle; }
    platform::ui::Label* lblSubtitle() const { return m_lblSubtitle; }

    // Without a type the cell keeps what it shows.
    void reloadCellContent() override;

    static qreal cellHeight(const std::any& modelData) { return 80; }

private:
    std::optional<QKClosureBigItemTableViewCellType> m_cellType;
    QLabel* m_imgIcon = nullptr;
    platform::ui::Label* m_lblTitle = nullptr;
    platform::ui::Label* m_lblSubtitle = nullptr;
};
