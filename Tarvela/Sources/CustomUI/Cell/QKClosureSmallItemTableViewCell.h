#pragma once

#include "CustomUI/Cell/QRVTableViewCell.h"
#include "Platform/UI/Color.h"

#include <QString>

#include <optional>

class QLabel;
namespace platform::ui {
class Label;
}

// A small menu row: an icon and a title, both derived from the row's type. The screen stores the type and
// asks the cell to reload.
class QKClosureSmallItemTableViewCell : public QRVTableViewCell {
    Q_OBJECT
public:
    enum class CellType {
        facebookGroup,
        feedback,
        share,
        advertisingContact,
        clearData,
        privacyPolicy,
        termsOfUse,
        adsExplanation,
        signIn,
        signOut,
        accountDeleteRequest,
        adminMaster,
        appSettings,
    };
    // The image name in the application's images.
    static QString iconName(CellType type);
    static QString title(CellType type);
    // The system red for rows that remove something, the label colour for the others.
    static platform::ui::Color titleColor(CellType type);

    explicit QKClosureSmallItemTableViewCell(Style style = Style::Default,
                                             const QString& reuseIdentifier = {}, QWidget* parent = nullptr);
    ~QKClosureSmallItemTableViewCell() override;

    std::optional<CellType> cellType() const { return m_cellType; }
    void setCellType(std::optional<CellType> type) { m_cellType = type; }
    QLabel* imgIcon() const { return m_imgIcon; }
    platform::ui::Label* lblTitle() const { return m_lblTitle; }

    // Without a type the cell keeps what it shows; the colour is set on every reload, so a reused cell loses
    // the red of its previous row.
    void reloadCellContent() override;

    static qreal cellHeight(const std::any& modelData) { return 50; }

private:
    std::optional<CellType> m_cellType;
    QLabel* m_imgIcon = nullptr;
    platform::ui::Label* m_lblTitle = nullptr;
};
