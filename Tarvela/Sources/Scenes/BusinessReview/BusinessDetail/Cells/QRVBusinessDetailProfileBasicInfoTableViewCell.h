#pragma once

#include "CustomUI/Cell/QRVTableViewCell.h"

#include <memory>

class QLabel;
class QRVBusiness;

namespace platform::ui {
class Label;
}

// The head of a listing's detail: its picture, name, and its province with the number of reviews.
class QRVBusinessDetailProfileBasicInfoTableViewCell : public QRVTableViewCell {
    Q_OBJECT
public:
    QRVBusinessDetailProfileBasicInfoTableViewCell();
    ~QRVBusinessDetailProfileBasicInfoTableViewCell() override;

    QLabel* imgProfile = nullptr;
    platform::ui::Label* lblName = nullptr;
    platform::ui::Label* lblInfos = nullptr;
    std::weak_ptr<QRVBusiness> business;

    void reloadCellContent() override;
    // The province, then "・" and "<n> đánh giá" when there are reviews (the count alone without a province).
    static QString infosText(const QRVBusiness& business);
};
