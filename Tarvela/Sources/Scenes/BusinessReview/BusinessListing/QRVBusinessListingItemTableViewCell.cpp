/*
 * Lays out one directory row as a column: a separator line, a body, then another separator line.
 * The body holds a round picture, the name over the province and district, the star and average,
 * and a status dot. reloadCellContent fills the body from the listing the cell points at.
 * applyItemPosition turns the two lines on and off and sets their left margins from itemPosition.
 * The owner sets business and itemPosition before calling these two.
 */
#include "Scenes/BusinessReview/BusinessListing/QRVBusinessListingItemTableViewCell.h"

#include "CustomUI/View/QRVBusinessImage.h"
#include "CustomUI/View/QRVLineView.h"
#include "Data/QRVContentEnableStatus.h"
#include "Managers/QRVBusiness.h"
#include "Platform/UI/Label.h"
#include "QKKit/Extensions/QKColorExtensions.h"
#include "QKKit/Extensions/QKFontExtensions.h"
#include "QKKit/Extensions/QKLayoutConstraint.h"
#include "QKKit/Extensions/QKViewExtensions.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using platform::ui::Color;
using platform::ui::Label;
using platform::ui::SystemColor;

namespace {

// Half of this side is the corner radius, so the 50-point picture is drawn as a circle.
constexpr qreal kProfileSide = 50;
constexpr qreal kInsetLineMargin = 15;

// The kit's separator colour at a tenth of full strength, in either look.
Color faintSeparator() {
    // Each look gets its own resolved colour, so the alpha is set on a plain QColor and both
    // results go back into one Color.
    auto faint = [](platform::ui::InterfaceStyle style) {
        QColor colour = QKColorExtensions::qk_separator().resolved(style);
        colour.setAlphaF(0.1);
        return colour;
    };
    return Color(faint(platform::ui::InterfaceStyle::Light), faint(platform::ui::InterfaceStyle::Dark));
}

// A separator line with a left margin the cell can change.
QRVLineView* addLine(QVBoxLayout* column, QWidget* parent, QKLayoutConstraint*& leftMargin) {
    // The margin widget and the line sit side by side. The line takes stretch 1, so whatever width
    // the margin constraint gives up goes to the line.
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto* margin = new QWidget(parent);
    // The margin starts at 0, a full-width line. applyItemPosition later sets it to 0 or
    // kInsetLineMargin through the pointer passed back.
    leftMargin = QKLayoutConstraint::width(margin, 0);
    auto* line = new QRVLineView(parent);
    row->addWidget(margin);
    row->addWidget(line, 1);
    column->addLayout(row);
    return line;
}

} // namespace

QRVBusinessListingItemTableViewCell::QRVBusinessListingItemTableViewCell() {
    auto* column = new QVBoxLayout(contentView());
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Each line goes into the column once, and the same widget is then shown or hidden for every
    // position.
    viewLineTop = addLine(column, contentView(), constraintLineTopLeftMargin);

    auto* body = new QHBoxLayout;
    body->setContentsMargins(16, 14, 16, 14);
    body->setSpacing(12);
    imgProfile = new QLabel(contentView());
    imgProfile->setObjectName(QStringLiteral("imgProfile"));
    imgProfile->setFixedSize(int(kProfileSide), int(kProfileSide));
    imgProfile->setScaledContents(true);
    // Radius 25 on a 50-point square makes the picture a circle.
    QKViewExtensions::makeRoundCorner(imgProfile, kProfileSide / 2);
    QKViewExtensions::makeBorder(imgProfile, faintSeparator(), 0.5);
    body->addWidget(imgProfile, 0, Qt::AlignVCenter);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(3);
    // The stretches above and below centre the name and the province line against the 50-point
    // picture.
    texts->addStretch();
    lblName = new Label(contentView());
    lblName->setFont(QKFontExtensions::font_SystemSemiBold(16));
    lblName->setTextColor(QKColorExtensions::qk_label());
    lblName->setNumberOfLines(2);
    lblInfos = new Label(contentView());
    lblInfos->setFont(QKFontExtensions::font_SystemRegular(13));
    lblInfos->setTextColor(QKColorExtensions::qk_labelSecondary());
    texts->addWidget(lblName);
    texts->addWidget(lblInfos);
    texts->addStretch();
    // Stretch 1 gives the text block all the width the picture, rating and dot leave free, so a
    // long name wraps within it.
    body->addLayout(texts, 1);

    imgRatingAvg = new QLabel(contentView());
    imgRatingAvg->setFixedSize(14, 14);
    imgRatingAvg->setScaledContents(true);
    lblRatingAvg = new Label(contentView());
    lblRatingAvg->setFont(QKFontExtensions::font_SystemSemiBold(14));
    lblRatingAvg->setTextColor(QKColorExtensions::qk_label());
    auto* rating = new QHBoxLayout;
    rating->setSpacing(4);
    rating->addWidget(imgRatingAvg, 0, Qt::AlignVCenter);
    rating->addWidget(lblRatingAvg, 0, Qt::AlignVCenter);
    body->addLayout(rating);

    // The dot starts hidden. reloadCellContent gives it a colour but does not change whether it
    // shows.
    contentStatusIndicatorView = new QWidget(contentView());
    contentStatusIndicatorView->setFixedSize(10, 10);
    QKViewExtensions::makeRoundCorner(contentStatusIndicatorView, 5);
    contentStatusIndicatorView->hide();
    body->addWidget(contentStatusIndicatorView, 0, Qt::AlignVCenter);
    // Only the body stretches, so the two lines keep their own height whatever the row's height.
    column->addLayout(body, 1);

    viewLineBot = addLine(column, contentView(), constraintLineBotLeftMargin);
    // itemPosition still holds its default, first, so a new cell has a full-width top line and no
    // bottom line.
    applyItemPosition();
}

QRVBusinessListingItemTableViewCell::~QRVBusinessListingItemTableViewCell() = default;

// For example, 4.5 gives the full star, 3.96 the half star and 2.4 the empty one. There is no
// upper or lower bound check.
QString QRVBusinessListingItemTableViewCell::ratingIconName(double reviewAvg) {
    if (reviewAvg >= 4.5)
        return QStringLiteral("icon_star_full");
    if (reviewAvg >= 2.5)
        return QStringLiteral("icon_star_half");
    return QStringLiteral("icon_start_empty");
}

// For example, a province with no district gives the province followed by " ・ " and nothing after
// it.
QString QRVBusinessListingItemTableViewCell::infosText(const QRVBusiness& business) {
    return business.provinceName.value_or(QString()) + QStringLiteral(" \u30FB ") +
           business.districtName.value_or(QString());
}

// With no status the dot is clear. A value outside the four cases also falls through to clear.
Color QRVBusinessListingItemTableViewCell::statusColor(const std::optional<QRVContentEnableStatus>& status) {
    if (!status)
        return Color::system(SystemColor::Clear);
    switch (status->value()) {
    case QRVContentEnableStatus::enable:
        return Color::system(SystemColor::SystemGreen);
    case QRVContentEnableStatus::disable:
        return Color::system(SystemColor::SystemRed);
    case QRVContentEnableStatus::waitingForReview:
        return Color::system(SystemColor::SystemBlue);
    case QRVContentEnableStatus::rejected:
        return Color::system(SystemColor::SystemOrange);
    }
    // Reached only when the value matches none of the cases above.
    return Color::system(SystemColor::Clear);
}

void QRVBusinessListingItemTableViewCell::reloadCellContent() {
    // The cell holds the listing weakly. If the record is already gone, the labels keep whatever
    // they showed before.
    const std::shared_ptr<QRVBusiness> shown = business.lock();
    if (!shown)
        return;
    // A reused row's download must not land on the next listing.
    QRVBusinessImage::showAvatar(imgProfile, shown->avatarURL);
    lblName->setText(shown->name.value_or(QString()));
    lblInfos->setText(infosText(*shown));
    // A listing with no reviews hides both the star and the average. The text and icon below are
    // still set, so showing them again needs no other update.
    const bool rated = shown->reviewCount >= 1;
    lblRatingAvg->setVisible(rated);
    imgRatingAvg->setVisible(rated);
    // The average goes through "%.1f", so 3.96 shows as "4.0". The star for the same value is
    // chosen from the unrounded figure, here the half star.
    lblRatingAvg->setText(QString::asprintf(kAverageFormat.toLatin1().constData(), shown->reviewAvg));
    imgRatingAvg->setPixmap(QRVBusinessImage::named(ratingIconName(shown->reviewAvg)));
    platform::ui::setBackgroundColor(contentStatusIndicatorView, statusColor(shown->publishStatus));
}

void QRVBusinessListingItemTableViewCell::applyItemPosition() {
    // Every position has a top line. Only the left margin differs.
    viewLineTop->show();
    // The bottom line shows only under the last row, so neighbouring rows never draw two lines
    // between them.
    viewLineBot->setVisible(itemPosition == ItemPosition::end);
    switch (itemPosition) {
    case ItemPosition::first:
        // The first row's top line is flush with the edge. Later rows inset theirs by 15 points.
        constraintLineTopLeftMargin->setConstant(0);
        break;
    case ItemPosition::middle:
        constraintLineTopLeftMargin->setConstant(kInsetLineMargin);
        break;
    case ItemPosition::end:
        constraintLineTopLeftMargin->setConstant(kInsetLineMargin);
        // Only here does the bottom margin matter. In the other cases the bottom line is hidden.
        constraintLineBotLeftMargin->setConstant(0);
        break;
    }
}
