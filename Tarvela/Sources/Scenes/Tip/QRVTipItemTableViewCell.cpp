#include "Scenes/Tip/QRVTipItemTableViewCell.h"

#include "Data/QRVTip.h"
#include "Platform/UI/Label.h"
#include "QKKit/Extensions/QKColorExtensions.h"
#include "QKKit/Extensions/QKDeviceExtensions.h"
#include "QKKit/Extensions/QKFontExtensions.h"
#include "QKKit/Extensions/QKLabelExtensions.h"
#include "QKKit/Foundation/QKStringExtensions.h"

#include <QVBoxLayout>

namespace {

// The texts are 13 points in from either edge.
constexpr qreal kHorizontalInsets = 26;

QFont nameFont() {
    return QKFontExtensions::font_SystemMedium(16);
}

QFont fineDescFont() {
    return QKFontExtensions::font_SystemRegular(15);
}

platform::AttributedText attributed(const QString& text, const QFont& font) {
    return QKStringExtensions::attributedText(text, font, Qt::AlignLeft,
                                              QRVTipItemTableViewCell::kLineSpaceFactor);
}

// The height of the text in a label of the row's kind.
qreal textHeight(const QString& text, const QFont& font, qreal width) {
    platform::ui::Label measuring;
    measuring.setFont(font);
    measuring.setNumberOfLines(0);
    return QKLabelExtensions::sizeWithText(&measuring, attributed(text, font), width).height();
}

} // namespace

QRVTipItemTableViewCell::QRVTipItemTableViewCell() {
    setSelectionStyle(SelectionStyle::None);
    auto* column = new QVBoxLayout(contentView());
    column->setContentsMargins(13, 15, 13, 0);
    column->setSpacing(0);
    lblName = new platform::ui::Label(contentView());
    lblName->setFont(nameFont());
    lblName->setTextColor(QKColorExtensions::qk_label());
    lblName->setNumberOfLines(0);
    lblFineDesc = new platform::ui::Label(contentView());
    lblFineDesc->setFont(fineDescFont());
    lblFineDesc->setTextColor(QKColorExtensions::qk_labelSecondary());
    lblFineDesc->setNumberOfLines(0);
    column->addWidget(lblName);
    column->addSpacing(kVerticalSpace - 15);
    column->addWidget(lblFineDesc);
    column->addStretch();
}

QRVTipItemTableViewCell::~QRVTipItemTableViewCell() = default;

void QRVTipItemTableViewCell::setModel(const std::any& object) {
    const auto* shared = std::any_cast<std::shared_ptr<QRVTip>>(&object);
    tip = shared ? *shared : std::weak_ptr<QRVTip>();
    reloadCellContent();
}

void QRVTipItemTableViewCell::reloadCellContent() {
    const std::shared_ptr<QRVTip> shown = tip.lock();
    if (!shown)
        return;
    lblName->setAttributedText(attributed(shown->content, lblName->font()));
    lblFineDesc->setAttributedText(attributed(shown->desc.value_or(QString()), lblFineDesc->font()));
}

qreal QRVTipItemTableViewCell::cellHeight(const std::any& modelData) {
    const auto* shared = std::any_cast<std::shared_ptr<QRVTip>>(&modelData);
    if (!shared || !*shared)
        return 0;
    const QRVTip& tip = **shared;
    const qreal width = QKDeviceExtensions::screenSize().width() - kHorizontalInsets;
    return textHeight(tip.content, nameFont(), width) + 15 + 20 +
           textHeight(tip.desc.value_or(QString()), fineDescFont(), width);
}
