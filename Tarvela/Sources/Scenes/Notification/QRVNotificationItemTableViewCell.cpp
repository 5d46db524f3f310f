/*
 * Lays out a notification card in code and computes the row height without needing a cell
 * instance. The constructor puts the card inside the content view, then places the round picture
 * beside a column of title, message and time. The named constants are shared by the layout and by
 * cellHeight, so changing a margin changes both. reloadCellContent fills the labels from the
 * weakly held record and restarts the picture load; cellHeight measures the two wrapped texts at
 * the width the layout leaves them.
 */
#include "Scenes/Notification/QRVNotificationItemTableViewCell.h"

#include "Managers/QRVDataProviderManager.h"
#include "Managers/QRVNotification.h"
#include "Platform/Net/ImageLoader.h"
#include "Platform/UI/Label.h"
#include "QKKit/Extensions/QKColorExtensions.h"
#include "QKKit/Extensions/QKDeviceExtensions.h"
#include "QKKit/Extensions/QKFontExtensions.h"
#include "QKKit/Extensions/QKLabelExtensions.h"
#include "QKKit/Extensions/QKViewExtensions.h"
#include "QKKit/Foundation/QKDateExtensions.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// The card stands 16 in from the row's sides; inside it the picture takes 12 + 60 + 12 on the left and the
// texts keep 14 on the right, which leaves the texts the screen width less 130.
constexpr int kCardSideInset = 16;
// The gap below each card, made by the row layout's bottom margin.
constexpr int kCardBottomGap = 4;
constexpr int kPictureLeft = 12;
constexpr int kPictureSide = 60;
constexpr int kPictureGap = 12;
constexpr int kTextRight = 14;
constexpr int kTextTop = 14;
constexpr int kTitleGap = 8;
constexpr int kMessageGap = 8;
constexpr int kTimeHeight = 16;
constexpr int kTextBottom = 10;
constexpr qreal kTextInsetFromScreen =
    2 * kCardSideInset + kPictureLeft + kPictureSide + kPictureGap + kTextRight;
// The build fails if the insets stop adding up to 130: 2*16 + 12 + 60 + 12 + 14.
static_assert(kTextInsetFromScreen == 130);
// The fixed part of the height: 14 + 8 + 8 + 16 + 10 + 4 = 60, to which the two measured text
// heights are added.
static_assert(kTextTop + kTitleGap + kMessageGap + kTimeHeight + kTextBottom + kCardBottomGap == 60);

// Measures the text as a label with this font and no line limit would wrap it at the given width;
// the label exists only for the measurement.
qreal textHeight(const std::optional<QString>& text, const QFont& font, qreal width) {
    platform::ui::Label measuring;
    measuring.setFont(font);
    measuring.setNumberOfLines(0);
    return QKLabelExtensions::sizeWithText(&measuring, text, width).height();
}

} // namespace

QFont QRVNotificationItemTableViewCell::titleFont() {
    return QKFontExtensions::font_SystemSemiBold(16);
}

QFont QRVNotificationItemTableViewCell::messageFont() {
    return QKFontExtensions::font_SystemRegular(14);
}

QRVNotificationItemTableViewCell::QRVNotificationItemTableViewCell() {
    setSelectionStyle(SelectionStyle::None);
    // The cards stand on the list's own ground.
    platform::ui::setBackgroundColor(this, platform::ui::Color::system(platform::ui::SystemColor::Clear));
    auto* row = new QVBoxLayout(contentView());
    // Only the sides and the bottom get margins, so two cards in a row are separated by the 4 gap
    // alone.
    row->setContentsMargins(kCardSideInset, 0, kCardSideInset, kCardBottomGap);
    viewRoundedContainer = new QWidget(contentView());
    viewRoundedContainer->setObjectName(QStringLiteral("viewRoundedContainer"));
    platform::ui::setBackgroundColor(viewRoundedContainer, QKColorExtensions::qk_GroupedBackgroundSecond());
    row->addWidget(viewRoundedContainer);

    auto* card = new QHBoxLayout(viewRoundedContainer);
    // The card's own margins: 12 to the left of the picture, 14 above the texts, 14 to their right
    // and 10 below them.
    card->setContentsMargins(kPictureLeft, kTextTop, kTextRight, kTextBottom);
    card->setSpacing(kPictureGap);
    imgImage = new QLabel(viewRoundedContainer);
    imgImage->setObjectName(QStringLiteral("imgImage"));
    imgImage->setFixedSize(kPictureSide, kPictureSide);
    imgImage->setScaledContents(true);
    // The picture is pinned to the top, so a tall text column does not centre it vertically.
    card->addWidget(imgImage, 0, Qt::AlignTop);

    auto* texts = new QVBoxLayout();
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(0);
    lblTitle = new platform::ui::Label(viewRoundedContainer);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    lblTitle->setFont(titleFont());
    lblTitle->setTextColor(QKColorExtensions::qk_label());
    lblTitle->setNumberOfLines(0);
    lblMessage = new platform::ui::Label(viewRoundedContainer);
    lblMessage->setObjectName(QStringLiteral("lblMessage"));
    lblMessage->setFont(messageFont());
    lblMessage->setTextColor(QKColorExtensions::qk_labelSecondary());
    lblMessage->setNumberOfLines(0);
    lblPublishTime = new platform::ui::Label(viewRoundedContainer);
    lblPublishTime->setObjectName(QStringLiteral("lblPublishTime"));
    lblPublishTime->setFont(QKFontExtensions::font_SystemRegular(11));
    lblPublishTime->setTextColor(QKColorExtensions::qk_labelTertiary());
    // Fixed at 16 so the label matches kTimeHeight, which cellHeight counts.
    lblPublishTime->setFixedHeight(kTimeHeight);
    texts->addWidget(lblTitle);
    texts->addSpacing(kTitleGap);
    texts->addWidget(lblMessage);
    texts->addSpacing(kMessageGap);
    texts->addWidget(lblPublishTime);
    // Extra height collects at the bottom, keeping the texts packed at the top as cellHeight
    // assumes.
    texts->addStretch();
    card->addLayout(texts, 1);

    QKViewExtensions::makeRoundCorner(viewRoundedContainer, 10);
    // A radius of half the 60 side makes the picture a circle.
    QKViewExtensions::makeRoundCorner(imgImage, kPictureSide / 2.0);
    platform::ui::Color border = QKColorExtensions::qk_separator();
    // The separator color is resolved for the light and the dark style, and each is set to 10%
    // opacity, giving a faint 0.5-wide ring that follows the interface style.
    QColor light = border.resolved(platform::ui::InterfaceStyle::Light);
    QColor dark = border.resolved(platform::ui::InterfaceStyle::Dark);
    light.setAlphaF(0.1);
    dark.setAlphaF(0.1);
    QKViewExtensions::makeBorder(imgImage, platform::ui::Color(light, dark), 0.5);
}

QRVNotificationItemTableViewCell::~QRVNotificationItemTableViewCell() = default;

void QRVNotificationItemTableViewCell::reloadCellContent() {
    const std::shared_ptr<QRVNotification> shown = notification.lock();
    if (!shown)
        return;
    // A reused row's download must not land on the next notification.
    platform::net::ImageLoader& loader = platform::net::ImageLoader::shared();
    loader.cancel(imgImage);
    // Only an address that the data provider accepts as a picture is loaded; otherwise the
    // previous picture is cleared.
    if (QRVDataProviderManager::isPictureAddress(shown->imageURL))
        loader.setImage(imgImage, shown->imageURL);
    else
        imgImage->clear();
    lblTitle->setText(shown->title.value_or(QString()));
    lblMessage->setText(shown->message.value_or(QString()));
    // A publish time that fails to parse leaves the label empty.
    lblPublishTime->setText(
        QKDateExtensions::qk_parseDateString(shown->publishAt,
                                             QString::fromLatin1(kQKDateFormatString_dd_MM_yyyy_HH_mm_ss))
            .value_or(QString()));
}

qreal QRVNotificationItemTableViewCell::cellHeight(const std::any& modelData) {
    // The pointer form of any_cast returns null on a type mismatch instead of throwing, so any
    // other data, or a null record, gives 0.
    const auto* record = std::any_cast<std::shared_ptr<QRVNotification>>(&modelData);
    if (!record || !*record)
        return 0;
    // For example, a 390-wide screen leaves the texts 260 of width.
    const qreal width = QKDeviceExtensions::screenSize().width() - kTextInsetFromScreen;
    return textHeight((*record)->title, titleFont(), width) + kTextTop + kTitleGap +
           textHeight((*record)->message, messageFont(), width) + kMessageGap + kTimeHeight + kTextBottom +
           kCardBottomGap;
}
