#pragma once

#include "CustomUI/Cell/QRVTableViewCell.h"

#include <QtGlobal>

#include <any>
#include <memory>

class QKLayoutConstraint;
class QRVLearningImageView;
class QRVQuestion;

namespace platform::ui {
class Label;
}

// One row of the quick picker: the number line with its marks, the question text and a thumbnail of its
// picture (the text takes the full width when there is none).
class QRVQuestionQuickPickerTableViewCell : public QRVTableViewCell {
    Q_OBJECT
public:
    QRVQuestionQuickPickerTableViewCell();
    ~QRVQuestionQuickPickerTableViewCell() override;

    static constexpr qreal kImageWidth = 66;

    // Outlets.
    platform::ui::Label* lblTitle = nullptr;
    platform::ui::Label* lblQuestionNum = nullptr;
    platform::ui::Label* lblQuestionContent = nullptr;
    QRVLearningImageView* imgQuestionImage = nullptr;
    QKLayoutConstraint* constraintImageWidth = nullptr;

    std::shared_ptr<QRVQuestion> question() const { return m_question.lock(); }
    void setQuestion(const std::shared_ptr<QRVQuestion>& question) { m_question = question; }

    void reloadCellContent() override;
    static qreal cellHeight(const std::any& modelData) { return 72; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layOut();

    std::weak_ptr<QRVQuestion> m_question;
};
