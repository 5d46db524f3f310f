/*
 * Declares the introduction row. Its listing is private and set only through setBusiness, so each
 * change of listing redraws the row. business() hands the listing back, or null once nothing else
 * keeps it alive.
 */
#pragma once

#include "CustomUI/Cell/QRVTableViewCell.h"

#include <memory>

class QRVBusiness;

namespace platform::ui {
class Label;
}

// A listing's introduction text.
class QRVBusinessDetailInstructionTableViewCell : public QRVTableViewCell {
    Q_OBJECT
public:
    QRVBusinessDetailInstructionTableViewCell();
    ~QRVBusinessDetailInstructionTableViewCell() override;

    platform::ui::Label* lblContent = nullptr;

    std::shared_ptr<QRVBusiness> business() const { return m_business.lock(); }
    // Shows the listing's introduction at once.
    void setBusiness(const std::shared_ptr<QRVBusiness>& business);
    void reloadCellContent() override;

private:
    std::weak_ptr<QRVBusiness> m_business;
};
