/*
 * Builds the exam intro's rules-text cell: a row that can't be selected, holding one label inset
 * 16 by 12 points that wraps onto as many lines as its text needs.
 */
#include "Scenes/Exam/QRVExamTakingIntroDescriptionTableViewCell.h"

#include "Platform/UI/Label.h"
#include "QKKit/Extensions/QKColorExtensions.h"

#include <QVBoxLayout>

QRVExamTakingIntroDescriptionTableViewCell::QRVExamTakingIntroDescriptionTableViewCell(
    Style style, const QString& reuseIdentifier, QWidget* parent)
    : QKTableViewCell(style, reuseIdentifier, parent) {
    setSelectionStyle(SelectionStyle::None);
    auto* layout = new QVBoxLayout(contentView());
    layout->setContentsMargins(16, 12, 16, 12);
    m_lblContent = new platform::ui::Label(contentView());
    m_lblContent->setObjectName(QStringLiteral("lblContent"));
    // Zero lines lets the label grow with its text, so a row sized to its content can fit the
    // whole description.
    m_lblContent->setNumberOfLines(0);
    m_lblContent->setTextColor(QKColorExtensions::qk_label());
    layout->addWidget(m_lblContent);
}

QRVExamTakingIntroDescriptionTableViewCell::~QRVExamTakingIntroDescriptionTableViewCell() = default;
