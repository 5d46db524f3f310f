/*
 * Lays out a row holding a grading-mode title and a check mark on the right that starts hidden.
 * The owner sets the mode with setEvaluationMode and then calls reloadCellContent. That call
 * writes the mode's title and compares the mode with the one QRVConfigurationManager holds.
 * Because the stored mode is read on every reload, the check moves to the other row once the table
 * reloads after a change.
 */
#include "Scenes/Setting/QRVDriverLicenseSettingExamEvaluationModeTableViewCell.h"

#include "Data/QRVConfigurationManager.h"
#include "Platform/UI/Label.h"
#include "QKKit/Extensions/QKColorExtensions.h"
#include "QKKit/Extensions/QKFontExtensions.h"
#include "Scenes/Setting/QRVCheckMarkView.h"

#include <QHBoxLayout>

QRVDriverLicenseSettingExamEvaluationModeTableViewCell::
    QRVDriverLicenseSettingExamEvaluationModeTableViewCell(Style style, const QString& reuseIdentifier,
                                                           QWidget* parent)
    : QRVTableViewCell(style, reuseIdentifier, parent) {
    auto* row = new QHBoxLayout(contentView());
    row->setContentsMargins(16, 0, 16, 0);
    row->setSpacing(12);
    m_lblTitle = new platform::ui::Label(contentView());
    m_lblTitle->setObjectName(QStringLiteral("lblTitle"));
    m_lblTitle->setFont(QKFontExtensions::font_SystemRegular(16));
    m_lblTitle->setTextColor(QKColorExtensions::qk_label());
    row->addWidget(m_lblTitle, 1, Qt::AlignVCenter);
    m_imgCheck = new QRVCheckMarkView(contentView());
    m_imgCheck->setObjectName(QStringLiteral("imgCheck"));
    // A new cell shows no check until reloadCellContent decides.
    m_imgCheck->hide();
    row->addWidget(m_imgCheck);
}

QRVDriverLicenseSettingExamEvaluationModeTableViewCell::
    ~QRVDriverLicenseSettingExamEvaluationModeTableViewCell() = default;

// Only instantChooseAnswer gets "Sau mỗi câu hỏi"; every other mode falls to "Sau khi nộp bài".
QString QRVDriverLicenseSettingExamEvaluationModeTableViewCell::title(QRVExamEvaluationMode mode) {
    return mode == QRVExamEvaluationMode::instantChooseAnswer ? QStringLiteral("Sau mỗi câu hỏi")
                                                              : QStringLiteral("Sau khi nộp bài");
}

void QRVDriverLicenseSettingExamEvaluationModeTableViewCell::reloadCellContent() {
    m_lblTitle->setText(title(m_evaluationMode));
    // Example: if the stored mode is instantChooseAnswer, the afterSubmitExam row hides its check
    // and the instantChooseAnswer row shows it.
    m_imgCheck->setHidden(m_evaluationMode != QRVConfigurationManager::examEvaluationMode());
}
