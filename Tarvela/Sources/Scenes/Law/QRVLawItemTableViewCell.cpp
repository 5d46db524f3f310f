/*
 * Shows a law's name over its fine description in a two-text cell, and measures the same layout
 * without needing a cell. The constructor and cellHeight both take their fonts and spacing from
 * look(), so the drawn height and the computed height agree.
 */
#include "Scenes/Law/QRVLawItemTableViewCell.h"

#include "Common/QRVColor.h"
#include "Data/QRVLaw.h"
#include "Platform/UI/Label.h"
#include "QKKit/Extensions/QKFontExtensions.h"

namespace {

QRVTwoTextTableViewCell::Look look() {
    return {.nameFont = QKFontExtensions::font_SystemRegular(16),
            .fineDescFont = QKFontExtensions::font_SystemMedium(15),
            .fineDescColor = QRVColor::appRed(),
            .top = 15,
            .gap = 10,
            .bottom = 15};
}

} // namespace

QRVLawItemTableViewCell::QRVLawItemTableViewCell() : QRVTwoTextTableViewCell(look()) {
    lblName->setObjectName(QStringLiteral("lblName"));
    lblFineDesc->setObjectName(QStringLiteral("lblFineDesc"));
}

QRVLawItemTableViewCell::~QRVLawItemTableViewCell() = default;

void QRVLawItemTableViewCell::setModel(const std::any& object) {
    const auto* shared = std::any_cast<std::shared_ptr<QRVLaw>>(&object);
    // A model of any other type, or an empty pointer, clears the weak reference, and the reload
    // then leaves the texts as they were.
    law = shared ? *shared : std::weak_ptr<QRVLaw>();
    reloadCellContent();
}

void QRVLawItemTableViewCell::reloadCellContent() {
    const std::shared_ptr<QRVLaw> shown = law.lock();
    // The law may already be gone, since the cell holds it only weakly.
    if (!shown)
        return;
    showTexts(shown->name, shown->fineDesc);
}

qreal QRVLawItemTableViewCell::cellHeight(const std::any& modelData) {
    const auto* shared = std::any_cast<std::shared_ptr<QRVLaw>>(&modelData);
    // An empty shared_ptr also gives 0 instead of being dereferenced.
    if (!shared || !*shared)
        return 0;
    return heightForTexts(look(), (*shared)->name, (*shared)->fineDesc);
}
