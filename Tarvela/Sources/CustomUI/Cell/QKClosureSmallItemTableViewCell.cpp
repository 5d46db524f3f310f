/*
 * Builds and fills a small menu row: a fixed icon square and a single title label side by side.
 * Static lookups map the stored CellType to an image name, a title and a title colour.
 * reloadCellContent does nothing until setCellType has stored a type; after that, each call sets
 * icon, text and colour together from that one type.
 */
#include "CustomUI/Cell/QKClosureSmallItemTableViewCell.h"

#include "Common/QRVImageCatalogue.h"
#include "Platform/UI/Label.h"
#include "QKKit/Extensions/QKColorExtensions.h"
#include "QKKit/Extensions/QKFontExtensions.h"

#include <QHBoxLayout>
#include <QLabel>

namespace {
// Side of the icon square; scaled contents stretch every image to 26 by 26.
constexpr int kIconSide = 26;
}

QString QKClosureSmallItemTableViewCell::iconName(CellType type) {
    switch (type) {
    case CellType::facebookGroup:
        return QStringLiteral("icon_facebook");
    case CellType::feedback:
        return QStringLiteral("icon_feedback");
    case CellType::share:
        return QStringLiteral("icon_share");
    case CellType::advertisingContact:
        return QStringLiteral("icon_ads_contact");
    case CellType::clearData:
        return QStringLiteral("icon_clean");
    case CellType::privacyPolicy:
        return QStringLiteral("icon_privacy_policy");
    case CellType::termsOfUse:
        return QStringLiteral("icon_terms_of_use");
    case CellType::adsExplanation:
        return QStringLiteral("icon_ads_explanation");
    // The four account rows share one icon and differ only in their titles.
    case CellType::signIn:
    case CellType::signOut:
    case CellType::accountDeleteRequest:
    case CellType::adminMaster:
        return QStringLiteral("icon_user");
    case CellType::appSettings:
        return QStringLiteral("icon_app_settings");
    }
    // Reached only for a value outside the listed cases; the image catalogue is then asked for an
    // empty name.
    return {};
}

QString QKClosureSmallItemTableViewCell::title(CellType type) {
    switch (type) {
    case CellType::facebookGroup:
        return QStringLiteral("Nhóm hỏi đáp Facebook");
    case CellType::feedback:
        return QStringLiteral("Báo lỗi, gửi góp ý");
    case CellType::share:
        return QStringLiteral("Link tải ứng dụng");
    case CellType::advertisingContact:
        return QStringLiteral("Liên hệ hỗ trợ");
    case CellType::clearData:
        return QStringLiteral("Xoá dữ liệu lịch sử");
    case CellType::privacyPolicy:
        return QStringLiteral("Chính sách riêng tư");
    case CellType::termsOfUse:
        return QStringLiteral("Điều khoản sử dụng");
    case CellType::adsExplanation:
        return QStringLiteral("Vì sao bạn thấy quảng cáo?");
    case CellType::signIn:
        return QStringLiteral("Đăng nhập");
    case CellType::signOut:
        return QStringLiteral("Đăng xuất");
    case CellType::accountDeleteRequest:
        return QStringLiteral("Yêu cầu xoá tài khoản");
    case CellType::adminMaster:
        return QStringLiteral("Admin master");
    case CellType::appSettings:
        return QStringLiteral("Thông báo và theo dõi");
    }
    return {};
}

platform::ui::Color QKClosureSmallItemTableViewCell::titleColor(CellType type) {
    switch (type) {
    // These three cases fall through to red; every other case, including a value outside the enum,
    // takes the default branch.
    case CellType::clearData:
    case CellType::signOut:
    case CellType::accountDeleteRequest:
        return platform::ui::Color::system(platform::ui::SystemColor::SystemRed);
    default:
        return QKColorExtensions::qk_label();
    }
}

QKClosureSmallItemTableViewCell::QKClosureSmallItemTableViewCell(Style style, const QString& reuseIdentifier,
                                                                 QWidget* parent)
    : QRVTableViewCell(style, reuseIdentifier, parent) {
    // Margins are 16 at each side and none at top and bottom, so the title's vertical alignment
    // alone places it in the 50-high row.
    auto* layout = new QHBoxLayout(contentView());
    layout->setContentsMargins(16, 0, 16, 0);
    layout->setSpacing(14);
    m_imgIcon = new QLabel(contentView());
    m_imgIcon->setObjectName(QStringLiteral("imgIcon"));
    m_imgIcon->setFixedSize(kIconSide, kIconSide);
    m_imgIcon->setScaledContents(true);
    layout->addWidget(m_imgIcon);
    m_lblTitle = new platform::ui::Label(contentView());
    m_lblTitle->setObjectName(QStringLiteral("lblTitle"));
    m_lblTitle->setFont(QKFontExtensions::font_SystemRegular(16));
    m_lblTitle->setTextColor(QKColorExtensions::qk_label());
    // Stretch 1 gives the title all the width the icon leaves, and AlignVCenter centres it
    // vertically.
    layout->addWidget(m_lblTitle, 1, Qt::AlignVCenter);
}

QKClosureSmallItemTableViewCell::~QKClosureSmallItemTableViewCell() = default;

void QKClosureSmallItemTableViewCell::reloadCellContent() {
    if (!m_cellType)
        return;
    m_imgIcon->setPixmap(QRVImageCatalogue::named(iconName(*m_cellType)));
    m_lblTitle->setText(title(*m_cellType));
    // The colour comes from titleColor rather than the constructor's fixed label colour, so the
    // three removing rows turn red and any other row goes back to the label colour.
    m_lblTitle->setTextColor(titleColor(*m_cellType));
}
