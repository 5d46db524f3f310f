#pragma once

#include "CustomUI/Cell/QRVTableViewCell.h"
#include "Scenes/LearningScreen/Cells/QRVQuestionOptionViewDelegate.h"
#include "Scenes/LearningScreen/Cells/QRVQuestionTableViewCellDelegate.h"
#include "Scenes/LearningScreen/Cells/QRVQuestionViewMode.h"
#include "Scenes/LearningScreen/Cells/QRVWeakDelegate.h"

#include <QtGlobal>

#include <any>
#include <array>
#include <memory>
#include <utility>
#include <vector>

class QKLayoutConstraint;
class QRVBookmarkButton;
class QRVLearningImageView;
class QRVQuestion;
class QRVQuestionOptionView;

namespace platform::ui {
class Label;
}

// The first row of a question page: number line, question text, picture, up to four options and the
// bookmark toggle. It owns the selection rule (at most one pick; tapping the pick removes it, tapping
// another option replaces it), plays a light haptic on every pick, colours the options for the question's
// state and passes every tap on to its page. The question is held weakly: the page's list owns it, and all
// views of one question redraw from the same object.
class QRVQuestionTableViewCell : public QRVTableViewCell, public QRVQuestionOptionViewDelegate {
    Q_OBJECT
public:
    QRVQuestionTableViewCell();
    ~QRVQuestionTableViewCell() override;

    // Layout numbers the height formula shares with the cell.
    static constexpr qreal kTextWidthInset = 25;    // question text: screen width less this
    static constexpr qreal kPictureWidthInset = 30; // picture: screen width less this
    static constexpr qreal kMaxPictureHeight = 280;
    static constexpr qreal kTextTop = 28; // the number line's band above the text
    static constexpr qreal kGapAfterText = 8;
    static constexpr qreal kGapAfterPicture = 8;

    QRVQuestionTableViewCellDelegate* delegate() const { return m_delegate.get(); }
    void setDelegate(QRVQuestionTableViewCellDelegate* delegate) { m_delegate.reset(delegate); }

    // Outlets.
    QWidget* viewContentContainer = nullptr;
    platform::ui::Label* lblQuestionIndex = nullptr;
    platform::ui::Label* lblQuestionContent = nullptr;
    QKLayoutConstraint* constraintImageHeight = nullptr;
    QRVLearningImageView* imgImage = nullptr;
    QWidget* viewOptionsContainer = nullptr;
    QRVQuestionOptionView* viewOption_1 = nullptr;
    QRVQuestionOptionView* viewOption_2 = nullptr;
    QRVQuestionOptionView* viewOption_3 = nullptr;
    QRVQuestionOptionView* viewOption_4 = nullptr;
    QWidget* viewLine_0 = nullptr;
    QWidget* viewLine_1 = nullptr;
    QRVBookmarkButton* btnBookmark = nullptr;

    int totalQuestion = 0;
    int questionIndex = 0;
    QRVQuestionViewMode usingMode = QRVQuestionViewMode::learning;

    std::shared_ptr<QRVQuestion> question() const { return m_question.lock(); }
    void setQuestion(const std::shared_ptr<QRVQuestion>& question) { m_question = question; }
    // The view of option 1 to 4.
    QRVQuestionOptionView* optionView(QRVQuestionOptionIndex index) const;

    // The question as the cell's model (a question that is also a kit model); anything else clears it.
    std::shared_ptr<QKModelableProtocol> model() const override;
    void setModel(const std::shared_ptr<QKModelableProtocol>& object) override;
    void reloadCellContent() override;
    void resetCellContent() override {}
    void setUpDataBinding() override {}
    // The row height for a question (std::shared_ptr<QRVQuestion>); 0 for anything else.
    static qreal cellHeight(const std::any& modelData);
    static qreal cellHeight(const QRVQuestion& question, qreal screenWidth);
    // The picture's height for its stored size at a screen width: proportional at the picture width,
    // at most kMaxPictureHeight; 0 for a picture with a side of 0.
    static qreal pictureHeight(qreal imageWidth, qreal imageHeight, qreal screenWidth);

    void updateOptionStates();
    void toggleBookmark();

    bool canSelectOption(std::optional<QRVQuestionOptionIndex> optionIndex) override;
    void didSelectOption(std::optional<QRVQuestionOptionIndex> optionIndex) override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layOut();

    QRVWeakDelegate<QRVQuestionTableViewCellDelegate> m_delegate;
    std::weak_ptr<QRVQuestion> m_question;
    std::array<QRVQuestionOptionView*, 4> m_optionViews{};
    // The option views in the container, top to bottom, with their heights.
    std::vector<std::pair<QRVQuestionOptionView*, qreal>> m_shownOptions;
};
