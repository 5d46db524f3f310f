#pragma once

#include "CustomUI/Cell/QRVTableViewCell.h"

#include <memory>

class QRVSign;
class QRVSignImageView;

namespace platform::ui {
class Label;
}

// A row of the sign list: the sign's picture, its code, its name and its description. The row's height comes
// from its layout.
class QRVSignItemTableViewCell : public QRVTableViewCell {
    Q_OBJECT
public:
    QRVSignItemTableViewCell();
    ~QRVSignItemTableViewCell() override;

    QRVSignImageView* imgImage = nullptr;
    platform::ui::Label* lblSignID = nullptr;
    platform::ui::Label* lblTitle = nullptr;
    platform::ui::Label* lblDesc = nullptr;

    // The screen's record, held weakly.
    std::weak_ptr<QRVSign> sign;

    void reloadCellContent() override;
};
