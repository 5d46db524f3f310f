/*
 * Lays out one comment row by hand: a round avatar at the left and a rounded bubble holding the
 * author's name, the date and the wrapping text. The constructor builds the views once.
 * reloadCellContent fills them from the comment the cell holds weakly, starts the avatar load and
 * lays out, and resizeEvent lays out again on any size change. cellHeight measures the same text
 * on one shared measuring cell at the screen width less kContentWidthInset, so a row's height is
 * known before any cell for it exists. avatarPlaceholder serves the picture shown until, or
 * instead of, a loaded avatar.
 */
#include "Scenes/QuestionComment/QRVQuestionCommentItemTableViewCell.h"

#include "Common/QRVImageCatalogue.h"
#include "Managers/QRVComment.h"
#include "Managers/QRVDataProviderManager.h"
#include "Managers/QRVUser.h"
#include "Platform/Net/ImageLoader.h"
#include "Platform/UI/Color.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Label.h"
#include "QKKit/Base/QKTableViewCellInitializeProtocol.h"
#include "QKKit/Extensions/QKColorExtensions.h"
#include "QKKit/Extensions/QKDeviceExtensions.h"
#include "QKKit/Extensions/QKFontExtensions.h"
#include "QKKit/Extensions/QKLabelExtensions.h"
#include "QKKit/Extensions/QKViewExtensions.h"
#include "QKKit/Foundation/QKDateExtensions.h"
#include "Scenes/LearningScreen/Cells/QRVLearningImageView.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmapCache>
#include <QPointer>

#include <cmath>

using platform::ui::Color;
using platform::ui::InterfaceStyle;
using platform::ui::SystemColor;

namespace {

// Across the row: 8, the avatar (40), 6, the bubble's padding (10), the text, the padding (10), 10; so the
// text is the row's width less 84.
constexpr int kAvatarLeft = 8;
constexpr int kAvatarSide = 40;
constexpr int kAvatarTop = 6;
constexpr int kBubbleLeft = kAvatarLeft + kAvatarSide + 6;
constexpr int kBubbleRight = 10;
constexpr int kBubbleTop = 2;
constexpr int kBubblePadding = 10;
constexpr int kNameTop = 4;
// Row coordinates: the text's top, and the gap from the text's bottom to the bubble's bottom. The
// same 41.5 and 8 are part of kFixedHeight's sum.
constexpr qreal kContentTop = 41.5;
constexpr qreal kBubbleBottomPadding = 8;

// The separator colour, faint: the avatar's ring.
Color avatarRing() {
    // Resolves the separator colour for each style, drops both to 10% opacity and builds a new
    // two-style colour from them, so the ring still follows light and dark mode.
    const Color& separator = QKColorExtensions::qk_separator();
    QColor light = separator.resolved(InterfaceStyle::Light);
    QColor dark = separator.resolved(InterfaceStyle::Dark);
    light.setAlphaF(0.1f);
    dark.setAlphaF(0.1f);
    return Color(light, dark);
}

} // namespace

// Builds the view tree once. The avatar and the bubble are children of the content view, and the
// three labels are children of the bubble, so their frames in layOut are relative to the bubble.
// Nothing is placed here; layOut does that.
QRVQuestionCommentItemTableViewCell::QRVQuestionCommentItemTableViewCell() {
    setSelectionStyle(SelectionStyle::None);
    imgUserAvatar = new QRVLearningImageView(contentView());
    imgUserAvatar->setObjectName(QStringLiteral("imgUserAvatar"));
    // Half of the 40-point side rounds the square into a circle.
    QKViewExtensions::makeRoundCorner(imgUserAvatar, kAvatarSide / 2);
    QKViewExtensions::makeBorder(imgUserAvatar, avatarRing(), 0.5);

    viewTextContainer = new QWidget(contentView());
    viewTextContainer->setObjectName(QStringLiteral("viewTextContainer"));
    platform::ui::setBackgroundColor(viewTextContainer, QKColorExtensions::qk_backgroundSecondary());
    QKViewExtensions::makeRoundCorner(viewTextContainer, 8);

    lblUserName = new platform::ui::Label(viewTextContainer);
    lblUserName->setObjectName(QStringLiteral("lblUserName"));
    lblUserName->setFont(QKFontExtensions::font_SystemSemiBold(13));
    lblUserName->setTextColor(QKColorExtensions::qk_label());
    lblCommentInfo = new platform::ui::Label(viewTextContainer);
    lblCommentInfo->setObjectName(QStringLiteral("lblCommentInfo"));
    lblCommentInfo->setFont(QKFontExtensions::font_SystemRegular(11));
    lblCommentInfo->setTextColor(QKColorExtensions::qk_labelSecondary());
    lblCommentContent = new platform::ui::Label(viewTextContainer);
    lblCommentContent->setObjectName(QStringLiteral("lblCommentContent"));
    lblCommentContent->setFont(QKFontExtensions::font_SystemRegular(15));
    // Zero lines lets the text wrap to any height; layOut and cellHeight both measure it at the
    // same width.
    lblCommentContent->setNumberOfLines(0);
    lblCommentContent->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblCommentContent->setTextColor(QKColorExtensions::qk_label());
}

QRVQuestionCommentItemTableViewCell::~QRVQuestionCommentItemTableViewCell() = default;

void QRVQuestionCommentItemTableViewCell::reloadCellContent() {
    // The comment is held weakly. If its owner has let it go, the cell keeps whatever it showed
    // before.
    const std::shared_ptr<QRVComment> c = comment();
    if (!c)
        return;
    const std::shared_ptr<QRVUser>& author = c->user;
    // A missing author or name sets an empty name, so a reused cell does not keep an earlier
    // author's name.
    lblUserName->setText(author && author->displayName ? *author->displayName : QString());
    lblCommentContent->setText(c->content.value_or(QString()));
    lblCommentInfo->setText(QKDateExtensions::qk_parseDateString(
                                c->createAt, QString::fromLatin1(kQKDateFormatString_dd_MM_yyyy_HH_mm_ss))
                                .value_or(QString()));

    auto& loader = platform::net::ImageLoader::shared();
    // A reused cell may still have an earlier author's avatar loading. Cancelling first keeps that
    // late image from landing over this one.
    loader.cancel(imgUserAvatar);
    const QPixmap placeholder = avatarPlaceholder();
    const std::optional<QUrl> avatar = author ? author->avatarURL : std::nullopt;
    // The rule every picture of a record follows: the web, or the file store's own pictures.
    if (QRVDataProviderManager::isPictureAddress(avatar)) {
        // The completion may run after the cell is gone; the QPointer is null by then and the
        // image is dropped.
        QPointer<QRVLearningImageView> view = imgUserAvatar;
        loader.setImage(
            imgUserAvatar,
            [view](const QPixmap& image) {
                if (view)
                    view->setImage(image);
            },
            avatar, placeholder, platform::net::ImageLoader::RefreshCached);
    } else {
        // No usable address: the placeholder is shown at once and no load is started.
        imgUserAvatar->setImage(placeholder);
    }
    // New text means new label and bubble heights, so the frames are worked out again.
    layOut();
}

qreal QRVQuestionCommentItemTableViewCell::cellHeight(const std::any& modelData) {
    // The pointer form of any_cast gives null for any other stored type; a null comment also gives
    // 0.
    const auto* c = std::any_cast<std::shared_ptr<QRVComment>>(&modelData);
    if (!c || !*c)
        return 0;
    // One cell measures every comment, for the life of the process. It is never deleted, so it cannot
    // outlive the application object's teardown.
    static QRVQuestionCommentItemTableViewCell* const prototype =
        QKTableViewCellInitializeProtocol::newCell<QRVQuestionCommentItemTableViewCell>().release();
    // layOut uses the content view's width less the same 84, so the two agree when the row is as
    // wide as the screen. Example: 375 wide gives text 291 wide, and text 40 high gives a row
    // 101.5 high.
    const qreal width = QKDeviceExtensions::screenSize().width() - kContentWidthInset;
    const qreal text = QKLabelExtensions::sizeWithText(prototype->lblCommentContent,
                                                       (*c)->content.value_or(QString()), width)
                           .height();
    return text + kFixedHeight;
}

QPixmap QRVQuestionCommentItemTableViewCell::avatarPlaceholder() {
    // The catalogue picture comes first; the drawn one is only a fallback.
    QPixmap image = QRVImageCatalogue::named(kAvatarPlaceholderName);
    if (!image.isNull())
        return image;
    const QString key = QStringLiteral("QRVQuestionCommentItemTableViewCell/") + kAvatarPlaceholderName;
    // The drawn fallback is kept in the shared pixmap cache under a key prefixed with this class,
    // so it is drawn again only if the cache has evicted it.
    if (QPixmapCache::find(key, &image))
        return image;
    // Without the icon font: a grey head and shoulders on a light disc.
    image = platform::ui::Image::drawn(QSizeF(kAvatarSide, kAvatarSide), 3, [](QPainter& p) {
        constexpr qreal s = kAvatarSide;
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xD1, 0xD5, 0xDB));
        p.drawEllipse(QRectF(0, 0, s, s));
        QPainterPath figure;
        // Head: a circle centred at (20, 15.2) with radius 6.8. Body: an ellipse from (8, 24.8),
        // 24 wide and 20 high, reaching 44.8, past the disc's bottom. Intersecting with the disc
        // trims it to the circle.
        figure.addEllipse(QPointF(s / 2, s * 0.38), s * 0.17, s * 0.17);
        figure.addEllipse(QRectF(s * 0.2, s * 0.62, s * 0.6, s * 0.5));
        QPainterPath disc;
        disc.addEllipse(QRectF(0, 0, s, s));
        p.setBrush(Qt::white);
        p.drawPath(figure.intersected(disc));
    });
    QPixmapCache::insert(key, image);
    return image;
}

void QRVQuestionCommentItemTableViewCell::resizeEvent(QResizeEvent* event) {
    // The base handling runs first, then the layout, since every frame depends on the content
    // view's width.
    QRVTableViewCell::resizeEvent(event);
    layOut();
}

// Example for a content view 375 wide: the bubble starts at x 54 and is 311 wide, and the inner
// width and the text width are both 291. With text 36 high the bubble is ceil(41.5 + 36 + 8) - 2 =
// 84 high and ends at 86 in the row. The text sits at 39 inside the bubble, which is 41 in the
// row.
void QRVQuestionCommentItemTableViewCell::layOut() {
    const int w = contentView()->width();
    imgUserAvatar->setGeometry(kAvatarLeft, kAvatarTop, kAvatarSide, kAvatarSide);
    // Clamped at 0 so a row narrower than 84 never gives a negative width.
    const int contentWidth = std::max(0, w - int(kContentWidthInset));
    const int contentHeight = int(std::ceil(lblCommentContent->sizeThatFits(contentWidth).height()));
    const int bubbleWidth = std::max(0, w - kBubbleLeft - kBubbleRight);
    // The text's bottom edge plus padding is in row coordinates; subtracting kBubbleTop turns it
    // into the height of a bubble that starts 2 down.
    const int bubbleHeight = int(std::ceil(kContentTop + contentHeight + kBubbleBottomPadding)) - kBubbleTop;
    viewTextContainer->setGeometry(kBubbleLeft, kBubbleTop, bubbleWidth, bubbleHeight);
    // Inside the bubble, whose top is kBubbleTop down the row.
    const int inner = std::max(0, bubbleWidth - 2 * kBubblePadding);
    // The name and the date share the fixed part above the text, each as high as its one line.
    const int nameHeight = int(std::ceil(lblUserName->sizeThatFits(inner).height()));
    const int infoHeight = int(std::ceil(lblCommentInfo->sizeThatFits(inner).height()));
    // Frames are relative to the bubble, so the row offset kNameTop loses the bubble's own top.
    lblUserName->setGeometry(kBubblePadding, kNameTop - kBubbleTop, inner, nameHeight);
    lblCommentInfo->setGeometry(kBubblePadding, kNameTop - kBubbleTop + nameHeight, inner, infoHeight);
    // This is the width the text was measured at, so the label gets exactly the height it needs.
    lblCommentContent->setGeometry(kBubblePadding, int(kContentTop) - kBubbleTop, contentWidth,
                                   contentHeight);
}
