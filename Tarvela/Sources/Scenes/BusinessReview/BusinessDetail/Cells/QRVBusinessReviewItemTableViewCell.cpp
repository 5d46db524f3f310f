/*
 * Builds a review card: a rounded container on the secondary background holding small read-only
 * stars with a status dot to their right, the review text, and an author and date line.
 * reloadCellContent reads the weakly held review and fills all of these. It colours the dot from
 * the listing cell's statusColor for publishStatus.
 */
#include "Scenes/BusinessReview/BusinessDetail/Cells/QRVBusinessReviewItemTableViewCell.h"

#include "CustomUI/View/QRVReviewRatingInteractiveView.h"
#include "Managers/QRVReview.h"
#include "Managers/QRVUser.h"
#include "Platform/UI/Label.h"
#include "QKKit/Extensions/QKColorExtensions.h"
#include "QKKit/Extensions/QKFontExtensions.h"
#include "QKKit/Extensions/QKViewExtensions.h"
#include "QKKit/Foundation/QKDateExtensions.h"
#include "Scenes/BusinessReview/BusinessListing/QRVBusinessListingItemTableViewCell.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

QRVBusinessReviewItemTableViewCell::QRVBusinessReviewItemTableViewCell() {
    setSelectionStyle(SelectionStyle::None);
    auto* outer = new QVBoxLayout(contentView());
    outer->setContentsMargins(16, 6, 16, 6);
    // The card is an inner widget so the outer margins leave gaps between neighbouring cards.
    viewContainer = new QWidget(contentView());
    viewContainer->setObjectName(QStringLiteral("viewContainer"));
    platform::ui::setBackgroundColor(viewContainer, QKColorExtensions::qk_backgroundSecondary());
    QKViewExtensions::makeRoundCorner(viewContainer, 10);
    outer->addWidget(viewContainer);

    auto* column = new QVBoxLayout(viewContainer);
    column->setContentsMargins(12, 10, 12, 10);
    column->setSpacing(6);
    viewRatingContainer = new QWidget(viewContainer);
    auto* pin = new QHBoxLayout(viewRatingContainer);
    pin->setContentsMargins(0, 0, 0, 0);
    auto stars = QKView::newInstance<QRVReviewRatingInteractiveView>();
    stars->allowInteractiveAction = false;
    stars->style = QRVReviewRatingInteractiveView::Style::yellowSmall;
    stars->applyStyle();
    viewRatingInteractive = stars.release();
    pin->addWidget(viewRatingInteractive);
    // The stretch pushes the status dot to the far right of the stars' line.
    pin->addStretch();
    contentStatusIndicatorView = new QWidget(viewRatingContainer);
    contentStatusIndicatorView->setObjectName(QStringLiteral("contentStatusIndicatorView"));
    contentStatusIndicatorView->setFixedSize(10, 10);
    QKViewExtensions::makeRoundCorner(contentStatusIndicatorView, 5);
    // reloadCellContent colours the dot but never changes its visibility.
    contentStatusIndicatorView->hide();
    pin->addWidget(contentStatusIndicatorView, 0, Qt::AlignVCenter);
    column->addWidget(viewRatingContainer);
    lblContent = new platform::ui::Label(viewContainer);
    lblContent->setObjectName(QStringLiteral("lblContent"));
    lblContent->setFont(QKFontExtensions::font_SystemRegular(15));
    lblContent->setTextColor(QKColorExtensions::qk_label());
    lblContent->setNumberOfLines(0);
    column->addWidget(lblContent);
    lblInfos = new platform::ui::Label(viewContainer);
    lblInfos->setObjectName(QStringLiteral("lblInfos"));
    lblInfos->setFont(QKFontExtensions::font_SystemRegular(13));
    lblInfos->setTextColor(QKColorExtensions::qk_labelSecondary());
    column->addWidget(lblInfos);
}

QRVBusinessReviewItemTableViewCell::~QRVBusinessReviewItemTableViewCell() = default;

QString QRVBusinessReviewItemTableViewCell::infosText(const QRVReview& review) {
    // A missing user or a missing displayName both give an empty name.
    QString text = review.user ? review.user->displayName.value_or(QString()) : QString();
    // createAt is converted to dd/MM/yyyy, and a value that does not parse gives no day. A name
    // and a day give "name - day"; with only one of them, that one appears without the dash.
    if (const auto day =
            QKDateExtensions::qk_parseDateString(review.createAt, kQKDateFormatString_dd_MM_yyyy)) {
        if (!text.isEmpty())
            text += QStringLiteral(" - ");
        text += *day;
    }
    return text;
}

void QRVBusinessReviewItemTableViewCell::reloadCellContent() {
    const std::shared_ptr<QRVReview> shown = review.lock();
    if (!shown)
        return;
    // The star view takes a double, so the rating is converted.
    viewRatingInteractive->rateValue = double(shown->rating);
    viewRatingInteractive->reloadRating();
    lblContent->setText(shown->content.value_or(QString()));
    lblInfos->setText(infosText(*shown));
    // The colour is applied on every reload, so a reused cell does not carry over the previous
    // review's status colour.
    platform::ui::setBackgroundColor(contentStatusIndicatorView,
                                     QRVBusinessListingItemTableViewCell::statusColor(shown->publishStatus));
}
