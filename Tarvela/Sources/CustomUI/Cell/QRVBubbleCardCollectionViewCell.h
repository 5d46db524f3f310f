#pragma once

#include "CustomUI/Cell/QRVBubbleCard.h"
#include "CustomUI/Cell/QRVCollectionViewCell.h"

// A collection item drawn as a card: viewCardContainer fills the item, viewRoundedCornerContainer fills it
// with the card's colour. Subclasses put their content in viewRoundedCornerContainer and call this
// reloadCellContent() first in their own.
class QRVBubbleCardCollectionViewCell : public QRVCollectionViewCell {
    Q_OBJECT
public:
    explicit QRVBubbleCardCollectionViewCell(const QString& reuseIdentifier = {}, QWidget* parent = nullptr);
    ~QRVBubbleCardCollectionViewCell() override;

    QWidget* viewCardContainer() const { return m_card.viewCardContainer(); }
    QWidget* viewRoundedCornerContainer() const { return m_card.viewRoundedCornerContainer(); }
    bool isDidAddBaseDecorationEffects() const { return m_card.isDidAddBaseDecorationEffects(); }

    // Rounds the card on the first call only; a reused cell keeps its corners.
    void reloadCellContent() override;

private:
    QRVBubbleCard m_card;
};
