/*
 * Makes a collection item whose card fills the whole item with no margins, rounded on reload
 * through the shared card helper.
 */
#include "CustomUI/Cell/QRVBubbleCardCollectionViewCell.h"

QRVBubbleCardCollectionViewCell::QRVBubbleCardCollectionViewCell(const QString& reuseIdentifier,
                                                                 QWidget* parent)
    : QRVCollectionViewCell(reuseIdentifier, parent) {
    m_card.build(contentView(), QMargins(0, 0, 0, 0));
}

QRVBubbleCardCollectionViewCell::~QRVBubbleCardCollectionViewCell() = default;

void QRVBubbleCardCollectionViewCell::reloadCellContent() {
    m_card.reloadDecoration();
}
