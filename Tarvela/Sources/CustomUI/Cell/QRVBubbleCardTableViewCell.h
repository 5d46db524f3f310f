#pragma once

#include "CustomUI/Cell/QRVBubbleCard.h"
#include "CustomUI/Cell/QRVTableViewCell.h"

// A row drawn as a card: viewCardContainer inset in the row, viewRoundedCornerContainer filling it with the
// card's colour. Subclasses put their content in viewRoundedCornerContainer and call this reloadCellContent()
// first in their own.
class QRVBubbleCardTableViewCell : public QRVTableViewCell {
    Q_OBJECT
public:
    explicit QRVBubbleCardTableViewCell(Style style = Style::Default, const QString& reuseIdentifier = {},
                                        QWidget* parent = nullptr);
    ~QRVBubbleCardTableViewCell() override;

    QWidget* viewCardContainer() const { return m_card.viewCardContainer(); }
    QWidget* viewRoundedCornerContainer() const { return m_card.viewRoundedCornerContainer(); }
    bool isDidAddBaseDecorationEffects() const { return m_card.isDidAddBaseDecorationEffects(); }

    // Rounds the card on the first call only; a reused cell keeps its corners.
    void reloadCellContent() override;

private:
    QRVBubbleCard m_card;
};
