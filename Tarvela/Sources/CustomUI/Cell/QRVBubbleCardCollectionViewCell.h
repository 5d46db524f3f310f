#pragma once

#include "CustomUI/Cell/QRVCollectionViewCell.h"

// A collection item drawn as a card: viewCardContainer fills the item, viewRoundedCornerContainer fills it
// with the card's colour. Subclasses put their content in viewRoundedCornerContainer and call this
// reloadCellContent() first in their own.
class QRVBubbleCardCollectionViewCell : public QRVCollectionViewCell {
    Q_OBJECT
public:
    explicit QRVBubbleCardCollectionViewCell(const QString& reuseIdentifier = {}, QWidget* parent = nullptr);
    ~QRVBubbleCardCollectionViewCell() override;

    QWidget* viewCardContainer() const { return m_viewCardContainer; }
    QWidget* viewRoundedCornerContainer() const { return m_viewRoundedCornerContainer; }
    bool isDidAddBaseDecorationEffects() const { return m_isDidAddBaseDecorationEffects; }

    // Rounds the card on the first call only; a reused cell keeps its corners.
    void reloadCellContent() override;

private:
    QWidget* m_viewCardContainer = nullptr;
    QWidget* m_viewRoundedCornerContainer = nullptr;
    bool m_isDidAddBaseDecorationEffects = false;
};
