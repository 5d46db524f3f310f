#include "CustomUI/Cell/QRVBubbleCardCollectionViewCell.h"

#include "Platform/UI/Color.h"
#include "QKKit/Extensions/QKColorExtensions.h"
#include "QKKit/Extensions/QKViewExtensions.h"

#include <QVBoxLayout>

namespace {
constexpr qreal kCornerRadius = 10;
}

QRVBubbleCardCollectionViewCell::QRVBubbleCardCollectionViewCell(const QString& reuseIdentifier,
                                                                 QWidget* parent)
    : QRVCollectionViewCell(reuseIdentifier, parent) {
    auto* itemLayout = new QVBoxLayout(contentView());
    itemLayout->setContentsMargins(0, 0, 0, 0);
    m_viewCardContainer = new QWidget(contentView());
    m_viewCardContainer->setObjectName(QStringLiteral("viewCardContainer"));
    itemLayout->addWidget(m_viewCardContainer);

    auto* cardLayout = new QVBoxLayout(m_viewCardContainer);
    cardLayout->setContentsMargins(0, 0, 0, 0);
    m_viewRoundedCornerContainer = new QWidget(m_viewCardContainer);
    m_viewRoundedCornerContainer->setObjectName(QStringLiteral("viewRoundedCornerContainer"));
    platform::ui::setBackgroundColor(m_viewRoundedCornerContainer,
                                     QKColorExtensions::qk_GroupedBackgroundSecond());
    cardLayout->addWidget(m_viewRoundedCornerContainer);
}

QRVBubbleCardCollectionViewCell::~QRVBubbleCardCollectionViewCell() = default;

void QRVBubbleCardCollectionViewCell::reloadCellContent() {
    if (m_isDidAddBaseDecorationEffects)
        return;
    QKViewExtensions::makeRoundCorner(m_viewRoundedCornerContainer, kCornerRadius);
    m_isDidAddBaseDecorationEffects = true;
}
