#pragma once

#include "CustomUI/Cell/QRVTableViewCell.h"

namespace platform::ui {
class Label;
}

// The title over a part of a list; its user sets the text.
class QRVBusinessSectionHeaderTitleTableViewCell : public QRVTableViewCell {
    Q_OBJECT
public:
    QRVBusinessSectionHeaderTitleTableViewCell();
    ~QRVBusinessSectionHeaderTitleTableViewCell() override;

    platform::ui::Label* lblTitle = nullptr;
};
