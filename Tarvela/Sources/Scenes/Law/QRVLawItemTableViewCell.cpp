#include "Scenes/Law/QRVLawItemTableViewCell.h"

#include "Common/QRVColor.h"
#include "Data/QRVLaw.h"
#include "Platform/UI/Label.h"
#include "QKKit/Extensions/QKColorExtensions.h"
#include "QKKit/Extensions/QKDeviceExtensions.h"
#include "QKKit/Extensions/QKFontExtensions.h"
#include "QKKit/Extensions/QKLabelExtensions.h"
#include "QKKit/Foundation/QKStringExtensions.h"

#include <QVBoxLayout>

namespace {

constexpr qreal kHorizontalInset = 13;
constexpr qreal kTop = 15;
constexpr qreal kGap = 10;
constexpr qreal kBottom = 15;

QFont nameFont() {
    return QKFontExtensions::font_SystemRegular(16);
}

QFont fineDescFont() {
    return QKFontExtensions::font_SystemMedium(15);
}

platform::AttributedText attributed(const QString& text, const QFont& font) {
    return QKStringExtensions::attributedText(text, font, Qt::AlignLeft,
                                              QRVLawItemTableViewCell::kLineSpaceFactor);
}

// The height of the text in a label of the row's kind.
qreal textHeight(const QString& text, const QFont& font, qreal width) {
    platform::ui::Label measuring;
    measuring.setFont(font);
    measuring.setNumberOfLines(0);
    return QKLabelExtensions::sizeWithText(&measuring, attributed(text, font), width).height();
}

} // namespace

QRVLawItemTableViewCell::QRVLawItemTableViewCell() {
    setSelectionStyle(SelectionStyle::None);
    auto* column = new QVBoxLayout(contentView());
    column->setContentsMargins(int(kHorizontalInset), int(kTop), int(kHorizontalInset), int(kBottom));
    column->setSpacing(int(kGap));
    lblName = new platform::ui::Label(contentView());
    lblName->setObjectName(QStringLiteral("lblName"));
    lblName->setFont(nameFont());
    lblName->setTextColor(QKColorExtensions::qk_label());
    lblName->setNumberOfLines(0);
    lblFineDesc = new platform::ui::Label(contentView());
    lblFineDesc->setObjectName(QStringLiteral("lblFineDesc"));
    lblFineDesc->setFont(fineDescFont());
    lblFineDesc->setTextColor(QRVColor::appRed());
    lblFineDesc->setNumberOfLines(0);
    column->addWidget(lblName);
    column->addWidget(lblFineDesc);
    column->addStretch();
}

QRVLawItemTableViewCell::~QRVLawItemTableViewCell() = default;

void QRVLawItemTableViewCell::setModel(const std::any& object) {
    const auto* shared = std::any_cast<std::shared_ptr<QRVLaw>>(&object);
    law = shared ? *shared : std::weak_ptr<QRVLaw>();
    reloadCellContent();
}

void QRVLawItemTableViewCell::reloadCellContent() {
    const std::shared_ptr<QRVLaw> shown = law.lock();
    if (!shown)
        return;
    lblName->setAttributedText(attributed(shown->name, lblName->font()));
    lblFineDesc->setAttributedText(attributed(shown->fineDesc, lblFineDesc->font()));
}

qreal QRVLawItemTableViewCell::cellHeight(const std::any& modelData) {
    const auto* shared = std::any_cast<std::shared_ptr<QRVLaw>>(&modelData);
    if (!shared || !*shared)
        return 0;
    const QRVLaw& law = **shared;
    const qreal width = QKDeviceExtensions::screenSize().width() - 2 * kHorizontalInset;
    return kTop + textHeight(law.name, nameFont(), width) + kGap +
           textHeight(law.fineDesc, fineDescFont(), width) + kBottom;
}
