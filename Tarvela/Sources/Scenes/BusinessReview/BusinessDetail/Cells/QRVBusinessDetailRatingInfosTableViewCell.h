/*
 * Declares the average-rating row. The owner sets business and calls reloadCellContent, and
 * because business is weak a listing that is gone leaves the row unchanged.
 */
#pragma once

#include "CustomUI/Cell/QRVTableViewCell.h"

#include <memory>

class QRVBusiness;
class QRVReviewRatingInteractiveView;

namespace platform::ui {
class Label;
}

// A listing's average rating, as a number and as stars.
class QRVBusinessDetailRatingInfosTableViewCell : public QRVTableViewCell {
    Q_OBJECT
public:
    QRVBusinessDetailRatingInfosTableViewCell();
    ~QRVBusinessDetailRatingInfosTableViewCell() override;

    platform::ui::Label* lblRating = nullptr;
    QWidget* viewRatingContainer = nullptr;
    // Owned by the cell's widget tree; the pointer is kept only to update the stars.
    QRVReviewRatingInteractiveView* viewRatingInteractive = nullptr;
    std::weak_ptr<QRVBusiness> business;

    void reloadCellContent() override;
};
