/*
 * Shows a listing's introduction in one wrapping label. setBusiness stores the listing weakly and
 * redraws at once, and reloadCellContent reads it back from the weak pointer.
 */
#include "Scenes/BusinessReview/BusinessDetail/Cells/QRVBusinessDetailInstructionTableViewCell.h"

#include "Managers/QRVBusiness.h"
#include "Platform/UI/Label.h"
#include "QKKit/Extensions/QKColorExtensions.h"
#include "QKKit/Extensions/QKFontExtensions.h"

#include <QVBoxLayout>

QRVBusinessDetailInstructionTableViewCell::QRVBusinessDetailInstructionTableViewCell() {
    // The detail screen's selection handler reacts only to contact rows, so this row gets no
    // highlight.
    setSelectionStyle(SelectionStyle::None);
    auto* column = new QVBoxLayout(contentView());
    column->setContentsMargins(16, 4, 16, 8);
    lblContent = new platform::ui::Label(contentView());
    lblContent->setObjectName(QStringLiteral("lblContent"));
    lblContent->setFont(QKFontExtensions::font_SystemRegular(15));
    lblContent->setTextColor(QKColorExtensions::qk_label());
    lblContent->setNumberOfLines(0);
    column->addWidget(lblContent);
}

QRVBusinessDetailInstructionTableViewCell::~QRVBusinessDetailInstructionTableViewCell() = default;

void QRVBusinessDetailInstructionTableViewCell::setBusiness(const std::shared_ptr<QRVBusiness>& business) {
    m_business = business;
    reloadCellContent();
}

void QRVBusinessDetailInstructionTableViewCell::reloadCellContent() {
    const std::shared_ptr<QRVBusiness> shown = m_business.lock();
    // When the listing is gone, the label keeps its previous text.
    if (!shown)
        return;
    // A missing introduction shows as empty text.
    lblContent->setText(shown->instruction.value_or(QString()));
}
