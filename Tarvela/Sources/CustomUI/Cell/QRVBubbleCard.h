#pragma once

#include <QMargins>

class QWidget;

// The rounded card that the table and the collection card cells share: a card container filling the cell's
// content (inside the given margins) and the rounded container inside it, rounded the first time only.
class QRVBubbleCard {
public:
    void build(QWidget* contentView, const QMargins& margins);
    void reloadDecoration();

    QWidget* viewCardContainer() const { return m_viewCardContainer; }
    QWidget* viewRoundedCornerContainer() const { return m_viewRoundedCornerContainer; }
    bool isDidAddBaseDecorationEffects() const { return m_isDidAddBaseDecorationEffects; }

private:
    QWidget* m_viewCardContainer = nullptr;
    QWidget* m_viewRoundedCornerContainer = nullptr;
    bool m_isDidAddBaseDecorationEffects = false;
};
