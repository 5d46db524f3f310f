#pragma once

#include "CustomUI/Cell/QRVTableViewCell.h"

#include <QtGlobal>

#include <any>
#include <array>
#include <memory>

class QKLayoutConstraint;
class QRVLearningImageView;
class QRVQuestion;

namespace platform::ui {
class Label;
}

// The question a comment thread is about, on a rounded card at the top of the comment screen: its text, its
// picture beside the text and its options, numbered.
class QRVQuestionCommentHeaderQuestionTableViewCell : public QRVTableViewCell {
    Q_OBJECT
public:
    // The card of a one-line question: 53 points down to the first option, each option 17, then 4 + 10.
    static constexpr qreal kHeightAboveOptions = 53;
    static constexpr qreal kOptionHeight = 17;
    static constexpr qreal kHeightBelowOptions = 4 + 10;
    // Picture widths on a phone and on other devices.
    static constexpr qreal kImageWidthPhone = 100;
    static constexpr qreal kImageWidthOther = 200;

    QRVQuestionCommentHeaderQuestionTableViewCell();
    ~QRVQuestionCommentHeaderQuestionTableViewCell() override;

    // Outlets.
    QWidget* viewRoundedCornerContainer = nullptr;
    platform::ui::Label* lblContent = nullptr;
    QKLayoutConstraint* constraintImageWidth = nullptr;
    QRVLearningImageView* imgImage = nullptr;
    platform::ui::Label* lblOption1 = nullptr;
    platform::ui::Label* lblOption2 = nullptr;
    platform::ui::Label* lblOption3 = nullptr;
    platform::ui::Label* lblOption4 = nullptr;

    std::shared_ptr<QRVQuestion> question() const { return m_question.lock(); }
    void setQuestion(const std::shared_ptr<QRVQuestion>& question) { m_question = question; }

    void reloadCellContent() override;
    void resetCellContent() override {}
    void setUpDataBinding() override {}
    // For a question (std::shared_ptr<QRVQuestion>): 53, plus 17 for each option that is more than spaces,
    // plus 14; more when the question's text, picture or an option needs more than one line. 0 for anything
    // else.
    static qreal cellHeight(const std::any& modelData);
    static qreal cellHeight(const QRVQuestion& question, qreal screenWidth);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Metrics;
    static Metrics measure(const QRVQuestion& question, qreal screenWidth);
    void layOut();

    std::weak_ptr<QRVQuestion> m_question;
    std::array<platform::ui::Label*, 4> m_optionLabels{};
};
