#pragma once

#include "CustomUI/Cell/QRVTableViewCell.h"
#include "Data/QRVExamEvaluationMode.h"

#include <any>

class QRVCheckMarkView;
namespace platform::ui {
class Label;
}

// One grading mode of mock exams, checked when it is the stored mode. The exam intro shows it too.
class QRVDriverLicenseSettingExamEvaluationModeTableViewCell : public QRVTableViewCell {
    Q_OBJECT
public:
    explicit QRVDriverLicenseSettingExamEvaluationModeTableViewCell(Style style = Style::Default,
                                                                    const QString& reuseIdentifier = {},
                                                                    QWidget* parent = nullptr);
    ~QRVDriverLicenseSettingExamEvaluationModeTableViewCell() override;

    platform::ui::Label* lblTitle() const { return m_lblTitle; }
    QRVCheckMarkView* imgCheck() const { return m_imgCheck; }
    QRVExamEvaluationMode evaluationMode() const { return m_evaluationMode; }
    void setEvaluationMode(QRVExamEvaluationMode mode) { m_evaluationMode = mode; }

    static QString title(QRVExamEvaluationMode mode);

    // The mode's title; the check mark shows when the mode is the stored one.
    void reloadCellContent() override;

    static qreal cellHeight(const std::any& modelData) { return 50; }

private:
    platform::ui::Label* m_lblTitle = nullptr;
    QRVCheckMarkView* m_imgCheck = nullptr;
    QRVExamEvaluationMode m_evaluationMode = QRVExamEvaluationMode::afterSubmitExam;
};
