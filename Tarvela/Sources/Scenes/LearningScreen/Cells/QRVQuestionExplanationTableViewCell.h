#pragma once

#include "CustomUI/Cell/QRVTableViewCell.h"

#include <QString>
#include <QtGlobal>

#include <any>
#include <memory>

class QRVLearningImageView;
class QRVQuestion;

namespace platform::ui {
class Label;
}

// The row under a done question: the verdict of the learner's answer, the right option and the
// explanation text, on a rounded card.
class QRVQuestionExplanationTableViewCell : public QRVTableViewCell {
    Q_OBJECT
public:
    QRVQuestionExplanationTableViewCell();
    ~QRVQuestionExplanationTableViewCell() override;

    // The explanation is as wide as the screen less this; the rest of the row is a fixed part.
    static constexpr qreal kExplanationWidthInset = 54;
    static constexpr qreal kFixedHeight = 77.5 + 10 + 10;

    // Outlets.
    QWidget* viewBackground = nullptr;
    QRVLearningImageView* imgStatus = nullptr;
    platform::ui::Label* lblResult = nullptr;
    platform::ui::Label* lblAnswerInfo = nullptr;
    platform::ui::Label* lblExplanation = nullptr;

    std::shared_ptr<QRVQuestion> question() const { return _question.lock(); }
    void setQuestion(const std::shared_ptr<QRVQuestion>& question) { _question = question; }

    // The question as the cell's model (a question that is also a kit model); anything else clears it.
    std::shared_ptr<QKModelableProtocol> model() const override;
    void setModel(const std::shared_ptr<QKModelableProtocol>& object) override;
    void reloadCellContent() override;
    void resetCellContent() override {}
    void setUpDataBinding() override {}
    // For a question (std::shared_ptr<QRVQuestion>): the explanation's height plus the fixed part; 0 for
    // anything else.
    static qreal cellHeight(const std::any& modelData);
    static qreal cellHeight(const QRVQuestion& question, qreal screenWidth);

    // The verdict line of a judged question.
    static QString resultText(const QRVQuestion& question);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layOut();

    std::weak_ptr<QRVQuestion> _question;
};
