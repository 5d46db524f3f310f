/*
 * Builds the centred head of the detail screen: a round picture, a bold wrapping name and a
 * secondary line below. reloadCellContent fills these from the weakly held listing, and infosText
 * composes the secondary line from the province and review count.
 */
#include "Scenes/BusinessReview/BusinessDetail/Cells/QRVBusinessDetailProfileBasicInfoTableViewCell.h"

#include "CustomUI/View/QRVBusinessImage.h"
#include "Managers/QRVBusiness.h"
#include "Platform/UI/Label.h"
#include "QKKit/Extensions/QKColorExtensions.h"
#include "QKKit/Extensions/QKFontExtensions.h"
#include "QKKit/Extensions/QKViewExtensions.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {
// Side of the square picture; a corner radius of half this side turns it into a circle.
constexpr int kProfileSide = 88;
}

QRVBusinessDetailProfileBasicInfoTableViewCell::QRVBusinessDetailProfileBasicInfoTableViewCell() {
    setSelectionStyle(SelectionStyle::None);
    auto* column = new QVBoxLayout(contentView());
    column->setContentsMargins(16, 20, 16, 12);
    column->setSpacing(6);
    imgProfile = new QLabel(contentView());
    imgProfile->setObjectName(QStringLiteral("imgProfile"));
    imgProfile->setFixedSize(kProfileSide, kProfileSide);
    imgProfile->setScaledContents(true);
    // The radius is 88 / 2.0 = 44, exactly half the side, which makes the picture round.
    QKViewExtensions::makeRoundCorner(imgProfile, kProfileSide / 2.0);
    column->addWidget(imgProfile, 0, Qt::AlignHCenter);
    column->addSpacing(6);
    lblName = new platform::ui::Label(contentView());
    lblName->setFont(QKFontExtensions::font_SystemBold(20));
    lblName->setTextColor(QKColorExtensions::qk_label());
    lblName->setAlignment(Qt::AlignHCenter);
    lblName->setNumberOfLines(0);
    lblInfos = new platform::ui::Label(contentView());
    lblInfos->setFont(QKFontExtensions::font_SystemRegular(14));
    lblInfos->setTextColor(QKColorExtensions::qk_labelSecondary());
    lblInfos->setAlignment(Qt::AlignHCenter);
    column->addWidget(lblName);
    column->addWidget(lblInfos);
}

QRVBusinessDetailProfileBasicInfoTableViewCell::~QRVBusinessDetailProfileBasicInfoTableViewCell() = default;

QString QRVBusinessDetailProfileBasicInfoTableViewCell::infosText(const QRVBusiness& business) {
    QString text = business.provinceName.value_or(QString());
    // With a province and 12 reviews the line reads "<province>・12 đánh giá"; with no province it
    // reads "12 đánh giá". With zero reviews the province appears alone, and with neither the text
    // is empty.
    if (business.reviewCount > 0) {
        if (!text.isEmpty())
            text += QStringLiteral("\u30FB");
        text += QString::number(business.reviewCount) + QStringLiteral(" đánh giá");
    }
    return text;
}

void QRVBusinessDetailProfileBasicInfoTableViewCell::reloadCellContent() {
    const std::shared_ptr<QRVBusiness> shown = business.lock();
    // When the listing is gone, all three parts keep what they showed.
    if (!shown)
        return;
    // A reused row's download must not land on the next listing.
    QRVBusinessImage::showAvatar(imgProfile, shown->avatarURL);
    // A missing name shows as empty text.
    lblName->setText(shown->name.value_or(QString()));
    lblInfos->setText(infosText(*shown));
}
