/*
 * Lays out a listing's average as a bold number and a read-only yellow star view, both centred
 * between two stretches. reloadCellContent refreshes both from the weakly held listing's
 * reviewAvg.
 */
#include "Scenes/BusinessReview/BusinessDetail/Cells/QRVBusinessDetailRatingInfosTableViewCell.h"

#include "CustomUI/View/QRVReviewRatingInteractiveView.h"
#include "Managers/QRVBusiness.h"
#include "Platform/UI/Label.h"
#include "QKKit/Extensions/QKColorExtensions.h"
#include "QKKit/Extensions/QKFontExtensions.h"
#include "Scenes/BusinessReview/BusinessListing/QRVBusinessListingItemTableViewCell.h"

#include <QHBoxLayout>

QRVBusinessDetailRatingInfosTableViewCell::QRVBusinessDetailRatingInfosTableViewCell() {
    setSelectionStyle(SelectionStyle::None);
    auto* row = new QHBoxLayout(contentView());
    row->setContentsMargins(16, 4, 16, 8);
    row->setSpacing(8);
    row->addStretch();
    lblRating = new platform::ui::Label(contentView());
    lblRating->setObjectName(QStringLiteral("lblRating"));
    lblRating->setFont(QKFontExtensions::font_SystemBold(22));
    lblRating->setTextColor(QKColorExtensions::qk_label());
    row->addWidget(lblRating, 0, Qt::AlignVCenter);
    // A zero-margin wrapper holds the star view, so the row's layout aligns the wrapper rather
    // than the star view itself.
    viewRatingContainer = new QWidget(contentView());
    auto* pin = new QHBoxLayout(viewRatingContainer);
    pin->setContentsMargins(0, 0, 0, 0);
    // newInstance hands back ownership. Adding the view to the layout reparents it into the cell,
    // and the raw pointer is kept only for later reloads.
    auto stars = QKView::newInstance<QRVReviewRatingInteractiveView>();
    // With interaction off, the stars only display the value and cannot be changed by taps.
    stars->allowInteractiveAction = false;
    stars->style = QRVReviewRatingInteractiveView::Style::yellow;
    stars->applyStyle();
    viewRatingInteractive = stars.release();
    pin->addWidget(viewRatingInteractive);
    row->addWidget(viewRatingContainer, 0, Qt::AlignVCenter);
    row->addStretch();
}

QRVBusinessDetailRatingInfosTableViewCell::~QRVBusinessDetailRatingInfosTableViewCell() = default;

void QRVBusinessDetailRatingInfosTableViewCell::reloadCellContent() {
    const std::shared_ptr<QRVBusiness> shown = business.lock();
    if (!shown)
        return;
    // kAverageFormat from the listing cell is used as a printf format for reviewAvg, so the number
    // reads the same here as in the listing.
    lblRating->setText(QString::asprintf(
        QRVBusinessListingItemTableViewCell::kAverageFormat.toLatin1().constData(), shown->reviewAvg));
    // rateValue must be set before reloadRating, which draws from it.
    viewRatingInteractive->rateValue = shown->reviewAvg;
    viewRatingInteractive->reloadRating();
}
