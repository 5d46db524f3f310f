#pragma once

#include "CustomUI/Cell/QRVTwoTextTableViewCell.h"

#include <any>
#include <memory>

class QRVTip;

// A row for one tip: its text and, under it, its description. Its height is computed from the record (see
// cellHeight), not from the layout.
class QRVTipItemTableViewCell : public QRVTwoTextTableViewCell {
    Q_OBJECT
public:
    // The room around and between the two texts.
    static constexpr qreal kVerticalSpace = 35;

    QRVTipItemTableViewCell();
    ~QRVTipItemTableViewCell() override;

    // The shown record, held weakly.
    std::weak_ptr<QRVTip> tip;

    // Stored records are no kit models: the row's model is the tip itself, handed over as
    // std::shared_ptr<QRVTip>. Anything else leaves the row without a tip.
    using QRVTableViewCell::setModel;
    void setModel(const std::any& object);
    void reloadCellContent() override;

    // 0 for anything but a std::shared_ptr<QRVTip>; otherwise the two texts' heights at the screen width
    // less 26, plus 35.
    static qreal cellHeight(const std::any& modelData);
};
