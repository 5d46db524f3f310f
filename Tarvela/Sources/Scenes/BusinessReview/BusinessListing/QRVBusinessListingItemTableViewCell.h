#pragma once

#include "CustomUI/Cell/QRVTableViewCell.h"
#include "Platform/UI/Color.h"
#include "Scenes/BusinessReview/BusinessListing/QRVBusinessListingItemPosition.h"

#include <QString>

#include <any>
#include <memory>
#include <optional>

class QKLayoutConstraint;
class QLabel;
class QRVBusiness;
class QRVContentEnableStatus;
class QRVLineView;

namespace platform::ui {
class Label;
}

// A listing of the directory: its picture, name, province and district, and its average rating with a star
// when it has reviews. The moderators' list also shows its publication status as a coloured dot.
class QRVBusinessListingItemTableViewCell : public QRVTableViewCell {
    Q_OBJECT
public:
    using ItemPosition = QRVBusinessListingItemPosition;

    static inline const QString kAverageFormat = QStringLiteral("%.1f");

    QRVBusinessListingItemTableViewCell();
    ~QRVBusinessListingItemTableViewCell() override;

    QLabel* imgProfile = nullptr;
    platform::ui::Label* lblName = nullptr;
    platform::ui::Label* lblInfos = nullptr;
    QLabel* imgRatingAvg = nullptr;
    platform::ui::Label* lblRatingAvg = nullptr;
    QRVLineView* viewLineTop = nullptr;
    QRVLineView* viewLineBot = nullptr;
    QKLayoutConstraint* constraintLineTopLeftMargin = nullptr;
    QKLayoutConstraint* constraintLineBotLeftMargin = nullptr;
    QWidget* contentStatusIndicatorView = nullptr;

    std::weak_ptr<QRVBusiness> business;
    bool isAdminReview = false;
    ItemPosition itemPosition = ItemPosition::first;

    void reloadCellContent() override;
    // The separator lines of the position: a top line always (inset but for the first row), a bottom line
    // under the last.
    void applyItemPosition();

    static qreal cellHeight(const std::any& modelData) { return 80; }
    // The star beside an average: full from 4.5, half from 2.5, else empty.
    static QString ratingIconName(double reviewAvg);
    // The province, " ・ " and the district; the separator stands even when both are missing.
    static QString infosText(const QRVBusiness& business);
    static platform::ui::Color statusColor(const std::optional<QRVContentEnableStatus>& status);
};
