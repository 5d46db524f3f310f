/*
 * Makes an unselectable table row that holds a card, inset 16 at the sides and 6 above and below,
 * and rounds the card on reload through the shared card helper.
 */
#include "CustomUI/Cell/QRVBubbleCardTableViewCell.h"

#include "Platform/UI/Color.h"

QRVBubbleCardTableViewCell::QRVBubbleCardTableViewCell(Style style, const QString& reuseIdentifier,
                                                       QWidget* parent)
    : QRVTableViewCell(style, reuseIdentifier, parent) {
    setSelectionStyle(SelectionStyle::None);
    // The list's background shows around the card.
    platform::ui::setBackgroundColor(this, platform::ui::Color::system(platform::ui::SystemColor::Clear));
    // Between two adjacent card rows there is a 12 gap: 6 below the first card plus 6 above the
    // next.
    m_card.build(contentView(), QMargins(16, 6, 16, 6));
}

QRVBubbleCardTableViewCell::~QRVBubbleCardTableViewCell() = default;

void QRVBubbleCardTableViewCell::reloadCellContent() {
    m_card.reloadDecoration();
}
