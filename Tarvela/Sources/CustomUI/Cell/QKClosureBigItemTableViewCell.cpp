/*
 * Builds and fills a large menu row. The constructor puts a fixed-size icon beside a column
 * holding a title and a subtitle. reloadCellContent then fills all three from the stored row type,
 * using three static lookups that map each type to an image name and two texts. A type must be
 * stored with setCellType before reloadCellContent does anything; until then the labels have no
 * text and the icon has no image.
 */
#include "CustomUI/Cell/QKClosureBigItemTableViewCell.h"

#include "Common/QRVImageCatalogue.h"
#include "Platform/UI/Label.h"
#include "QKKit/Extensions/QKColorExtensions.h"
#include "QKKit/Extensions/QKFontExtensions.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {
// Side of the icon square; because the label scales its contents, any image is stretched to 44 by
// 44.
constexpr int kIconSide = 44;
}

QString QKClosureBigItemTableViewCell::iconName(QKClosureBigItemTableViewCellType type) {
    switch (type) {
    case QKClosureBigItemTableViewCellType::trafficFineLookUp:
        return QStringLiteral("icon_traffic_law");
    case QKClosureBigItemTableViewCellType::guide3Steps:
        return QStringLiteral("icon_guide_3_steps");
    }
    // Reached only for a value outside the enum's cases, such as one cast from an integer; the
    // caller then gets an empty string.
    return {};
}

QString QKClosureBigItemTableViewCell::title(QKClosureBigItemTableViewCellType type) {
    switch (type) {
    case QKClosureBigItemTableViewCellType::trafficFineLookUp:
        return QStringLiteral("Tra cứu phạt nguội");
    case QKClosureBigItemTableViewCellType::guide3Steps:
        return QStringLiteral("3 bước ôn thi hiệu quả");
    }
    return {};
}

QString QKClosureBigItemTableViewCell::subtitle(QKClosureBigItemTableViewCellType type) {
    switch (type) {
    case QKClosureBigItemTableViewCellType::trafficFineLookUp:
        return QStringLiteral("Nguồn từ Bộ Công an, Cục CSGT");
    case QKClosureBigItemTableViewCellType::guide3Steps:
        return QStringLiteral("Kinh nghiệm để có kết quả ôn thi tốt");
    }
    return {};
}

QKClosureBigItemTableViewCell::QKClosureBigItemTableViewCell(Style style, const QString& reuseIdentifier,
                                                             QWidget* parent)
    : QRVTableViewCell(style, reuseIdentifier, parent) {
    auto* layout = new QHBoxLayout(contentView());
    // There is no top or bottom margin, so the stretches in the text column alone set vertical
    // placement; 14 separates icon and texts.
    layout->setContentsMargins(16, 0, 16, 0);
    layout->setSpacing(14);
    m_imgIcon = new QLabel(contentView());
    m_imgIcon->setObjectName(QStringLiteral("imgIcon"));
    m_imgIcon->setFixedSize(kIconSide, kIconSide);
    m_imgIcon->setScaledContents(true);
    layout->addWidget(m_imgIcon);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    // The stretches above and below the labels split the spare height evenly, centring the two
    // texts in the 80-high row that cellHeight gives.
    texts->addStretch();
    m_lblTitle = new platform::ui::Label(contentView());
    m_lblTitle->setObjectName(QStringLiteral("lblTitle"));
    m_lblTitle->setFont(QKFontExtensions::font_SystemSemiBold(17));
    m_lblTitle->setTextColor(QKColorExtensions::qk_label());
    texts->addWidget(m_lblTitle);
    m_lblSubtitle = new platform::ui::Label(contentView());
    m_lblSubtitle->setObjectName(QStringLiteral("lblSubtitle"));
    m_lblSubtitle->setFont(QKFontExtensions::font_SystemRegular(14));
    m_lblSubtitle->setTextColor(QKColorExtensions::qk_labelSecondary());
    texts->addWidget(m_lblSubtitle);
    texts->addStretch();
    // Stretch factor 1 hands the text column all the width the fixed icon leaves.
    layout->addLayout(texts, 1);
}

QKClosureBigItemTableViewCell::~QKClosureBigItemTableViewCell() = default;

void QKClosureBigItemTableViewCell::reloadCellContent() {
    // Without a type, the icon and texts keep what they showed, which for a reused cell is its
    // previous row's content.
    if (!m_cellType)
        return;
    m_imgIcon->setPixmap(QRVImageCatalogue::named(iconName(*m_cellType)));
    m_lblTitle->setText(title(*m_cellType));
    // The colours are reset on every reload to the constructor's values, so a colour changed
    // through lblTitle() or lblSubtitle() lasts only until the next reload.
    m_lblTitle->setTextColor(QKColorExtensions::qk_label());
    m_lblSubtitle->setText(subtitle(*m_cellType));
    m_lblSubtitle->setTextColor(QKColorExtensions::qk_labelSecondary());
}
