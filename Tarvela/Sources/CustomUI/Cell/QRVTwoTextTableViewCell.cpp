/*
 * Builds a two-label column from a Look, and can measure the height those labels would need
 * without creating a row. showTexts and heightForTexts format their texts through the same
 * attributed helper with 0.3 line spacing. The measuring label gets the same font and unlimited
 * line count as the row's labels. The measured height matches what a row draws only while both
 * paths format and configure the labels the same way.
 */
#include "CustomUI/Cell/QRVTwoTextTableViewCell.h"

#include "Platform/UI/Label.h"
#include "QKKit/Extensions/QKColorExtensions.h"
#include "QKKit/Extensions/QKDeviceExtensions.h"
#include "QKKit/Extensions/QKLabelExtensions.h"
#include "QKKit/Foundation/QKStringExtensions.h"

#include <QVBoxLayout>

namespace {

platform::AttributedText attributed(const QString& text, const QFont& font) {
    return QKStringExtensions::attributedText(text, font, Qt::AlignLeft,
                                              QRVTwoTextTableViewCell::kLineSpaceFactor);
}

// The height of the text in a label of the row's kind.
qreal textHeight(const QString& text, const QFont& font, qreal width) {
    // A fresh label is made on each call; only its font and line count are set, so any other
    // property a row label later gains is not measured.
    platform::ui::Label measuring;
    measuring.setFont(font);
    measuring.setNumberOfLines(0);
    return QKLabelExtensions::sizeWithText(&measuring, attributed(text, font), width).height();
}

} // namespace

QRVTwoTextTableViewCell::QRVTwoTextTableViewCell(const Look& look) {
    setSelectionStyle(SelectionStyle::None);
    auto* column = new QVBoxLayout(contentView());
    // The Look's top and bottom become the layout's vertical margins and its gap becomes the
    // spacing between the labels, the same three terms that heightForTexts adds.
    column->setContentsMargins(int(kHorizontalInset), int(look.top), int(kHorizontalInset), int(look.bottom));
    column->setSpacing(int(look.gap));
    lblName = new platform::ui::Label(contentView());
    lblName->setFont(look.nameFont);
    lblName->setTextColor(QKColorExtensions::qk_label());
    lblName->setNumberOfLines(0);
    lblFineDesc = new platform::ui::Label(contentView());
    lblFineDesc->setFont(look.fineDescFont);
    lblFineDesc->setTextColor(look.fineDescColor);
    lblFineDesc->setNumberOfLines(0);
    column->addWidget(lblName);
    column->addWidget(lblFineDesc);
    // When the row is taller than its texts, the stretch keeps both labels at the top.
    column->addStretch();
}

QRVTwoTextTableViewCell::~QRVTwoTextTableViewCell() = default;

void QRVTwoTextTableViewCell::showTexts(const QString& name, const QString& fineDesc) {
    // Each label's own font is reused, so the attributed text matches the font that the Look set
    // in the constructor.
    lblName->setAttributedText(attributed(name, lblName->font()));
    lblFineDesc->setAttributedText(attributed(fineDesc, lblFineDesc->font()));
}

qreal QRVTwoTextTableViewCell::heightForTexts(const Look& look, const QString& name,
                                              const QString& fineDesc) {
    // For example, a 375-wide screen leaves 375 − 2 × 13 = 349 as the wrapping width for both
    // texts.
    const qreal width = QKDeviceExtensions::screenSize().width() - 2 * kHorizontalInset;
    return look.top + textHeight(name, look.nameFont, width) + look.gap +
           textHeight(fineDesc, look.fineDescFont, width) + look.bottom;
}
