/*
 * Builds the card's two nested widgets inside a cell's content view and rounds the inner one the
 * first time it is decorated. build must run first, because reloadDecoration works on the widget
 * that build creates. The flag makes every later reload return at once.
 */
#include "CustomUI/Cell/QRVBubbleCard.h"

#include "Platform/UI/Color.h"
#include "QKKit/Extensions/QKColorExtensions.h"
#include "QKKit/Extensions/QKViewExtensions.h"

#include <QVBoxLayout>
#include <QWidget>

namespace {
constexpr qreal kCornerRadius = 10;
}

void QRVBubbleCard::build(QWidget* contentView, const QMargins& margins) {
    auto* outerLayout = new QVBoxLayout(contentView);
    // The given margins are the only inset; the inner layout has none, so the coloured rounded
    // container fills the card container exactly.
    outerLayout->setContentsMargins(margins);
    m_viewCardContainer = new QWidget(contentView);
    m_viewCardContainer->setObjectName(QStringLiteral("viewCardContainer"));
    outerLayout->addWidget(m_viewCardContainer);

    auto* cardLayout = new QVBoxLayout(m_viewCardContainer);
    cardLayout->setContentsMargins(0, 0, 0, 0);
    m_viewRoundedCornerContainer = new QWidget(m_viewCardContainer);
    m_viewRoundedCornerContainer->setObjectName(QStringLiteral("viewRoundedCornerContainer"));
    platform::ui::setBackgroundColor(m_viewRoundedCornerContainer,
                                     QKColorExtensions::qk_GroupedBackgroundSecond());
    cardLayout->addWidget(m_viewRoundedCornerContainer);
}

void QRVBubbleCard::reloadDecoration() {
    // Rounding happens once per card, and nothing shown ever clears this flag.
    if (m_isDidAddBaseDecorationEffects)
        return;
    QKViewExtensions::makeRoundCorner(m_viewRoundedCornerContainer, kCornerRadius);
    m_isDidAddBaseDecorationEffects = true;
}
