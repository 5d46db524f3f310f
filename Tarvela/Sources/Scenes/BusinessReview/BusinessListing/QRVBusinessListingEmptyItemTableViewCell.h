#pragma once

#include "CustomUI/Cell/QRVTableViewCell.h"

namespace platform::ui {
class Label;
}

// A message in place of rows that are not there; its user sets the text.
class QRVBusinessListingEmptyItemTableViewCell : public QRVTableViewCell {
    Q_OBJECT
public:
    QRVBusinessListingEmptyItemTableViewCell();
    ~QRVBusinessListingEmptyItemTableViewCell() override;

    platform::ui::Label* lblTitle = nullptr;
};
