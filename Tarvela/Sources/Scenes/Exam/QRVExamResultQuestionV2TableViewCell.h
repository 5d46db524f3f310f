/*
 * Declares the result-list row for one question. The row holds the question weakly and exposes its
 * subviews, so the result screen can fill the number label, which the row leaves alone. The row
 * height is fixed at 70 points.
 */
#pragma once

#include "CustomUI/Cell/QRVTableViewCell.h"

#include <any>
#include <memory>

class QKLayoutConstraint;
class QRVLearningImageView;
class QRVQuestion;
namespace platform::ui {
class Label;
}

// One question of the exam result list: its verdict mark, its number in the attempt, its text and a
// thumbnail of its picture.
class QRVExamResultQuestionV2TableViewCell : public QRVTableViewCell {
    Q_OBJECT
public:
    explicit QRVExamResultQuestionV2TableViewCell(Style style = Style::Default,
                                                  const QString& reuseIdentifier = {},
                                                  QWidget* parent = nullptr);
    ~QRVExamResultQuestionV2TableViewCell() override;

    // Held weakly; setting it redraws the row.
    std::shared_ptr<QRVQuestion> question() const { return m_question.lock(); }
    // Stores the question weakly, then redraws the row at once through reloadCellContent.
    void setQuestion(const std::shared_ptr<QRVQuestion>& question);

    // The result screen uses lblQuestionNum to write the question's position and the
    // critical-question mark.
    QRVLearningImageView* imgResult() const { return m_imgResult; }
    platform::ui::Label* lblQuestionNum() const { return m_lblQuestionNum; }
    platform::ui::Label* lblQuestionContent() const { return m_lblQuestionContent; }
    QRVLearningImageView* imgQuestionImage() const { return m_imgQuestionImage; }
    // Width constraint of the thumbnail: 0 without a picture, 66 with one.
    QKLayoutConstraint* constraintImageWidth() const { return m_constraintImageWidth; }

    void reloadCellContent() override;

    // The same 70 points for every row; the model data is ignored.
    static qreal cellHeight(const std::any& modelData) { return 70; }

private:
    // Weak, so a reused cell does not keep a question alive. Once the question is gone,
    // reloadCellContent does nothing.
    std::weak_ptr<QRVQuestion> m_question;
    QRVLearningImageView* m_imgResult = nullptr;
    platform::ui::Label* m_lblQuestionNum = nullptr;
    platform::ui::Label* m_lblQuestionContent = nullptr;
    QRVLearningImageView* m_imgQuestionImage = nullptr;
    QKLayoutConstraint* m_constraintImageWidth = nullptr;
};
