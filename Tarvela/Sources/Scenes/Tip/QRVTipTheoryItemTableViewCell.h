#pragma once

#include "CustomUI/Cell/QRVTableViewCell.h"

#include <memory>

class QRVTipTheory;

namespace platform::ui {
class Label;
}

// A section's body in the tip-theory list: the tip's text. The row's height comes from its layout.
class QRVTipTheoryItemTableViewCell : public QRVTableViewCell {
    Q_OBJECT
public:
    static constexpr qreal kLineSpaceFactor = 0.3;

    QRVTipTheoryItemTableViewCell();
    ~QRVTipTheoryItemTableViewCell() override;

    platform::ui::Label* lblContent = nullptr;

    // The screen's record, held weakly; setting it shows it at once.
    std::shared_ptr<QRVTipTheory> tip() const { return m_tip.lock(); }
    void setTip(const std::shared_ptr<QRVTipTheory>& tip);

    void reloadCellContent() override;

private:
    std::weak_ptr<QRVTipTheory> m_tip;
};
