#pragma once

#include "CustomUI/Cell/QRVTableViewCell.h"
#include "Scenes/BusinessReview/BusinessDetail/Cells/QRVBusinessDetailContactInfoItemCellType.h"

#include <memory>

class QLabel;
class QRVBusiness;

namespace platform::ui {
class Label;
}

// One contact of a listing with its icon: the telephone number, e-mail and web address underlined in the
// tint colour (they can be tapped), the full postal address plain.
class QRVBusinessDetailContactInfoItemTableViewCell : public QRVTableViewCell {
    Q_OBJECT
public:
    using CellType = QRVBusinessDetailContactInfoItemCellType;

    QRVBusinessDetailContactInfoItemTableViewCell();
    ~QRVBusinessDetailContactInfoItemTableViewCell() override;

    QLabel* imgIcon = nullptr;
    platform::ui::Label* lblTitle = nullptr;
    CellType cellType = CellType::phone;
    std::weak_ptr<QRVBusiness> business;

    void reloadCellContent() override;
    static QString iconName(CellType cellType);
    // The text the row shows.
    static QString text(const QRVBusiness& business, CellType cellType);
};
