#pragma once

#include "CustomUI/Cell/QRVBubbleCardCollectionViewCell.h"

#include <QSizeF>

#include <any>
#include <memory>

class QRVExam;
namespace platform::ui {
class Label;
}

// One tile of the exam list: the random-exam face, "Đề n" for a fixed exam not taken, or the verdict and
// counts of the exam's stored result.
class QRVExamDashboardItemV2CollectionViewCell : public QRVBubbleCardCollectionViewCell {
    Q_OBJECT
public:
    explicit QRVExamDashboardItemV2CollectionViewCell(const QString& reuseIdentifier = {},
                                                      QWidget* parent = nullptr);
    ~QRVExamDashboardItemV2CollectionViewCell() override;

    // The item's position in the list (the random tile is 0).
    int examOrderNum = 0;
    std::shared_ptr<QRVExam> exam;

    QWidget* stackViewRandomExam() const { return m_stackViewRandomExam; }
    platform::ui::Label* lblExamIndex() const { return m_lblExamIndex; }
    platform::ui::Label* lblExamResult() const { return m_lblExamResult; }
    QWidget* stackViewExamResultCount() const { return m_stackViewExamResultCount; }
    platform::ui::Label* lblExamResultCorrectCount() const { return m_lblExamResultCorrectCount; }
    platform::ui::Label* lblExamResultFailCount() const { return m_lblExamResultFailCount; }

    void reloadCellContent() override;

    // The tile side of the list's grid.
    static QSizeF cellSize(const std::any& modelData);

private:
    QWidget* m_stackViewRandomExam = nullptr;
    platform::ui::Label* m_lblExamIndex = nullptr;
    platform::ui::Label* m_lblExamResult = nullptr;
    QWidget* m_stackViewExamResultCount = nullptr;
    platform::ui::Label* m_lblExamResultCorrectCount = nullptr;
    platform::ui::Label* m_lblExamResultFailCount = nullptr;
};
