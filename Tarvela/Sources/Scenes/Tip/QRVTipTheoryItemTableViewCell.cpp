/*
 * Builds one tip-theory row: a single wrapping label in a vertical column inside the content view.
 * setTip stores the record weakly and redraws the label at once from its content, using the
 * class's line-space factor. If the record has already been released, reloading leaves the label's
 * previous text.
 */
#include "Scenes/Tip/QRVTipTheoryItemTableViewCell.h"

#include "Data/QRVTipTheory.h"
#include "Platform/UI/Label.h"
#include "QKKit/Extensions/QKColorExtensions.h"
#include "QKKit/Extensions/QKFontExtensions.h"
#include "QKKit/Foundation/QKStringExtensions.h"

#include <QVBoxLayout>

QRVTipTheoryItemTableViewCell::QRVTipTheoryItemTableViewCell() {
    setSelectionStyle(SelectionStyle::None);
    // The column is parented to the content view, so it sizes the label and, through it, the row.
    auto* column = new QVBoxLayout(contentView());
    // Clear of the section index along the right edge.
    column->setContentsMargins(16, 10, 30, 14);
    lblContent = new platform::ui::Label(contentView());
    lblContent->setObjectName(QStringLiteral("lblContent"));
    lblContent->setFont(QKFontExtensions::font_SystemRegular(16));
    lblContent->setTextColor(QKColorExtensions::qk_label());
    // Zero lets the text wrap over as many lines as it needs, so the row grows with the tip's
    // length.
    lblContent->setNumberOfLines(0);
    column->addWidget(lblContent);
}

QRVTipTheoryItemTableViewCell::~QRVTipTheoryItemTableViewCell() = default;

void QRVTipTheoryItemTableViewCell::setTip(const std::shared_ptr<QRVTipTheory>& tip) {
    m_tip = tip;
    reloadCellContent();
}

void QRVTipTheoryItemTableViewCell::reloadCellContent() {
    // The screen's tip list owns the record. If it is gone, the label keeps what it last showed.
    const std::shared_ptr<QRVTipTheory> shown = m_tip.lock();
    if (!shown)
        return;
    lblContent->setAttributedText(QKStringExtensions::attributedText(shown->content, lblContent->font(),
                                                                     Qt::AlignLeft, kLineSpaceFactor));
}
