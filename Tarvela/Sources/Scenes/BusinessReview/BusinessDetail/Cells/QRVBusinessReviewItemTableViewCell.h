#pragma once

#include "CustomUI/Cell/QRVTableViewCell.h"

#include <memory>

class QRVReview;
class QRVReviewRatingInteractiveView;

namespace platform::ui {
class Label;
}

// One review of a listing on a card: its stars, its text, and who wrote it when. The moderators' list also
// shows its publication status as a coloured dot beside the stars.
class QRVBusinessReviewItemTableViewCell : public QRVTableViewCell {
    Q_OBJECT
public:
    QRVBusinessReviewItemTableViewCell();
    ~QRVBusinessReviewItemTableViewCell() override;

    QWidget* viewContainer = nullptr;
    QWidget* viewRatingContainer = nullptr;
    platform::ui::Label* lblContent = nullptr;
    platform::ui::Label* lblInfos = nullptr;
    QRVReviewRatingInteractiveView* viewRatingInteractive = nullptr;
    // Hidden unless the list shows it.
    QWidget* contentStatusIndicatorView = nullptr;
    std::weak_ptr<QRVReview> review;

    void reloadCellContent() override;
    // The author's name, then " - " and the day written (dd/MM/yyyy) when there is one; either part alone
    // when the other is missing.
    static QString infosText(const QRVReview& review);
};
