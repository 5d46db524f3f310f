/*
 * Sets up the tip row on the shared two-text cell; one look() serves both drawing and the static
 * height, so the two agree.
 */
#include "Scenes/Tip/QRVTipItemTableViewCell.h"

#include "Data/QRVTip.h"
#include "QKKit/Extensions/QKColorExtensions.h"
#include "QKKit/Extensions/QKFontExtensions.h"

namespace {

// 15 above the text, the rest between the two texts, none under the description.
constexpr qreal kTop = 15;

QRVTwoTextTableViewCell::Look look() {
    // With kVerticalSpace 35 and kTop 15, the gap between the texts is 20, so the padding totals
    // 15 + 20 + 0 = 35.
    return {.nameFont = QKFontExtensions::font_SystemMedium(16),
            .fineDescFont = QKFontExtensions::font_SystemRegular(15),
            .fineDescColor = QKColorExtensions::qk_labelSecondary(),
            .top = kTop,
            .gap = QRVTipItemTableViewCell::kVerticalSpace - kTop,
            .bottom = 0};
}

} // namespace

QRVTipItemTableViewCell::QRVTipItemTableViewCell() : QRVTwoTextTableViewCell(look()) {}

QRVTipItemTableViewCell::~QRVTipItemTableViewCell() = default;

void QRVTipItemTableViewCell::setModel(const std::any& object) {
    const auto* shared = std::any_cast<std::shared_ptr<QRVTip>>(&object);
    // A failed cast leaves tip empty, and reloadCellContent then returns without touching the
    // texts.
    tip = shared ? *shared : std::weak_ptr<QRVTip>();
    reloadCellContent();
}

void QRVTipItemTableViewCell::reloadCellContent() {
    const std::shared_ptr<QRVTip> shown = tip.lock();
    if (!shown)
        return;
    // A tip without a description shows an empty second text.
    showTexts(shown->content, shown->desc.value_or(QString()));
}

qreal QRVTipItemTableViewCell::cellHeight(const std::any& modelData) {
    const auto* shared = std::any_cast<std::shared_ptr<QRVTip>>(&modelData);
    // A null pointer inside the any also counts as no tip.
    if (!shared || !*shared)
        return 0;
    return heightForTexts(look(), (*shared)->content, (*shared)->desc.value_or(QString()));
}
