#pragma once

#include "CustomUI/Cell/QRVTableViewCell.h"

#include <any>
#include <memory>

class QRVLaw;

namespace platform::ui {
class Label;
}

// A penalty row: the offence and, under it, its fine. Its height is computed from the record (see
// cellHeight), not from the layout.
class QRVLawItemTableViewCell : public QRVTableViewCell {
    Q_OBJECT
public:
    static constexpr qreal kLineSpaceFactor = 0.3;

    QRVLawItemTableViewCell();
    ~QRVLawItemTableViewCell() override;

    platform::ui::Label* lblName = nullptr;
    platform::ui::Label* lblFineDesc = nullptr;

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
