#pragma once

#include "CustomUI/Cell/QRVTwoTextTableViewCell.h"

#include <any>
#include <memory>

class QRVLaw;

// A penalty row: the offence and, under it, its fine. Its height is computed from the record (see
// cellHeight), not from the layout.
class QRVLawItemTableViewCell : public QRVTwoTextTableViewCell {
    Q_OBJECT
public:
    QRVLawItemTableViewCell();
    ~QRVLawItemTableViewCell() override;

    // The shown record, held weakly.
    std::weak_ptr<QRVLaw> law;

    // Stored records are no kit models: the row's model is the law itself, handed over as
    // std::shared_ptr<QRVLaw>. Anything else leaves the row without a law.
    using QRVTableViewCell::setModel;
    void setModel(const std::any& object);
    void reloadCellContent() override;

    // 0 for anything but a std::shared_ptr<QRVLaw>; otherwise 15 + the offence's height + 10 + the fine's
    // height + 15, the texts measured at the screen width less 26.
    static qreal cellHeight(const std::any& modelData);
};
