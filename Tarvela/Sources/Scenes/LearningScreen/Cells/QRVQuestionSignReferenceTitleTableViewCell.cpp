/*
 * Shows a fixed caption above the related-sign rows, in a row that cannot be selected; the caption
 * is placed again on each resize.
 */
#include "Scenes/LearningScreen/Cells/QRVQuestionSignReferenceTitleTableViewCell.h"

#include "Platform/UI/Font.h"
#include "Platform/UI/Label.h"
#include "QKKit/Extensions/QKColorExtensions.h"

QRVQuestionSignReferenceTitleTableViewCell::QRVQuestionSignReferenceTitleTableViewCell() {
    setSelectionStyle(SelectionStyle::None);
    m_lblTitle = new platform::ui::Label(QStringLiteral("BIỂN BÁO LIÊN QUAN"), contentView());
    m_lblTitle->setFont(platform::ui::Font::system(13, platform::ui::Font::Weight::Semibold));
    m_lblTitle->setTextColor(QKColorExtensions::qk_labelSecondary());
}

QRVQuestionSignReferenceTitleTableViewCell::~QRVQuestionSignReferenceTitleTableViewCell() = default;

void QRVQuestionSignReferenceTitleTableViewCell::resizeEvent(QResizeEvent* event) {
    QRVTableViewCell::resizeEvent(event);
    // 15-point margins on both sides (30 in all), with the width clamped at 0 for very narrow
    // rows.
    m_lblTitle->setGeometry(15, 4, std::max(0, contentView()->width() - 30), 25);
}
