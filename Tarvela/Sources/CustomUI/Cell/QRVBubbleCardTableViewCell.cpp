#include "CustomUI/Cell/QRVBubbleCardTableViewCell.h"

#include "Platform/UI/Color.h"
#include "QKKit/Extensions/QKColorExtensions.h"
#include "QKKit/Extensions/QKViewExtensions.h"

#include <QVBoxLayout>

namespace {
constexpr qreal kCornerRadius = 10;
}

QRVBubbleCardTableViewCell::QRVBubbleCardTableViewCell(Style style, const QString& reuseIdentifier,
                                                       QWidget* parent)
    : QRVTableViewCell(style, reuseIdentifier, parent) {
    setSelectionStyle(SelectionStyle::None);
    // The list's background shows around the card.
    platform::ui::setBackgroundColor(this, platform::ui::Color::system(platform::ui::SystemColor::Clear));
    auto* rowLayout = new QVBoxLayout(contentView());
    rowLayout->setContentsMargins(16, 6, 16, 6);
    m_viewCardContainer = new QWidget(contentView());
    m_viewCardContainer->setObjectName(QStringLiteral("viewCardContainer"));
    rowLayout->addWidget(m_viewCardContainer);

    auto* cardLayout = new QVBoxLayout(m_viewCardContainer);
    cardLayout->setContentsMargins(0, 0, 0, 0);
    m_viewRoundedCornerContainer = new QWidget(m_viewCardContainer);
    m_viewRoundedCornerContainer->setObjectName(QStringLiteral("viewRoundedCornerContainer"));
    platform::ui::setBackgroundColor(m_viewRoundedCornerContainer,
                                     QKColorExtensions::qk_GroupedBackgroundSecond());
    cardLayout->addWidget(m_viewRoundedCornerContainer);
}

QRVBubbleCardTableViewCell::~QRVBubbleCardTableViewCell() = default;

void QRVBubbleCardTableViewCell::reloadCellContent() {
    if (m_isDidAddBaseDecorationEffects)
        return;
    QKViewExtensions::makeRoundCorner(m_viewRoundedCornerContainer, kCornerRadius);
    m_isDidAddBaseDecorationEffects = true;
}
