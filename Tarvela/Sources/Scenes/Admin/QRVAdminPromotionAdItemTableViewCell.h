#pragma once

#include "CustomUI/Cell/QRVTableViewCell.h"

#include <memory>

class QLabel;
class QRVPromotionAd;

namespace platform::ui {
class Label;
}

// One house promotion in the moderators' list: its banner, title and outside address, and its publication
// status as a coloured mark in the colours of the moderators' listing rows.
class QRVAdminPromotionAdItemTableViewCell : public QRVTableViewCell {
    Q_OBJECT
public:
    QRVAdminPromotionAdItemTableViewCell();
    ~QRVAdminPromotionAdItemTableViewCell() override;

    QLabel* imgImage = nullptr;
    platform::ui::Label* lblName = nullptr;
    platform::ui::Label* lblTargetURL = nullptr;
    QWidget* viewContentStatus = nullptr;

    std::shared_ptr<QRVPromotionAd> promotionAd;

    void reloadCellContent() override;
    void resetCellContent() override {}
    void setUpDataBinding() override {}
};
