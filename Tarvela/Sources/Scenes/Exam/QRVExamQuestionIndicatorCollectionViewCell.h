#pragma once

#include "CustomUI/Cell/QRVCollectionViewCell.h"
#include "Data/QRVLicenseType.h"

#include <QSizeF>

#include <any>
#include <memory>
#include <optional>

class QRVQuestion;
namespace platform::ui {
class Label;
}

// One square of the exam's answer sheet: the question's number on a colour that tells whether it is open,
// picked, or judged right, wrong or unanswered, and a mark on the critical questions.
class QRVExamQuestionIndicatorCollectionViewCell : public QRVCollectionViewCell {
    Q_OBJECT
public:
    explicit QRVExamQuestionIndicatorCollectionViewCell(const QString& reuseIdentifier = {},
                                                        QWidget* parent = nullptr);
    ~QRVExamQuestionIndicatorCollectionViewCell() override;

    std::optional<QRVLicenseType> license;
    int index = 0;
    // Held weakly: the taking screen's list owns the question.
    std::weak_ptr<QRVQuestion> question;

    platform::ui::Label* lblTitle() const { return m_lblTitle; }
    QWidget* viewSpecialQuestion() const { return m_viewSpecialQuestion; }

    void reloadCellContent() override;

    // The sheet's square side.
    static QSizeF cellSize(const std::any& modelData);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    platform::ui::Label* m_lblTitle = nullptr;
    QWidget* m_viewSpecialQuestion = nullptr;
};
