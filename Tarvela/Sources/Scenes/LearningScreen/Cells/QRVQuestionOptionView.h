#pragma once

#include "CustomUI/View/QRVView.h"
#include "Data/QRVQuestionOption.h"
#include "Scenes/LearningScreen/Cells/QRVQuestionOptionViewDelegate.h"
#include "Scenes/LearningScreen/Cells/QRVQuestionOptionViewState.h"
#include "Scenes/LearningScreen/Cells/QRVWeakDelegate.h"

#include <QtGlobal>

#include <any>
#include <optional>

class QRVQuestionOptionBackgroundView;
class QRVQuestionOptionContentLabel;
class QRVQuestionOptionIconImageView;

namespace platform::ui {
class Button;
}

// One answer option: a box icon, the numbered text and a background that follow the option's state. A
// transparent cover button takes the touches: while a finger rests on it the background previews the tap,
// and a tap goes to the delegate.
class QRVQuestionOptionView : public QRVView {
    Q_OBJECT
public:
    using State = QRVQuestionOptionViewState;

    explicit QRVQuestionOptionView(QWidget* parent = nullptr);
    ~QRVQuestionOptionView() override;

    // Horizontal layout shared by the view and its height: the text starts after the icon and is as wide
    // as the screen less this.
    static constexpr qreal kTextWidthInset = 61;
    static constexpr qreal kVerticalPadding = 15;

    QRVQuestionOptionViewDelegate* delegate() const { return m_delegate.get(); }
    void setDelegate(QRVQuestionOptionViewDelegate* delegate) { m_delegate.reset(delegate); }
    State state() const { return m_state; }

    // Outlets.
    QRVQuestionOptionBackgroundView* viewBackground = nullptr;
    QRVQuestionOptionIconImageView* imgIcon = nullptr;
    QRVQuestionOptionContentLabel* lblContent = nullptr;
    QWidget* viewLineTop = nullptr;
    QWidget* viewLineBot = nullptr;
    platform::ui::Button* btnCover = nullptr;

    const std::optional<QRVQuestionOption>& questionOption() const { return m_questionOption; }
    // Setting an option shows it; an absent option changes nothing.
    void setQuestionOption(const std::optional<QRVQuestionOption>& option);

    void reloadViewContent() override;
    void resetViewContent() override {}
    void setUpDataBinding() override {}
    // The height of a view showing the option (std::optional<QRVQuestionOption> or QRVQuestionOption): its
    // text measured at the screen width less kTextWidthInset, plus the padding above and below. 0 for
    // anything else or no option.
    static qreal viewHeight(const std::any& model);
    static qreal viewHeight(const QRVQuestionOption& option, qreal screenWidth);

    void handleTap();
    void setState(State state);
    void trackTouch(bool isInside, bool isEnded);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void showOption();
    void layOut();

    QRVWeakDelegate<QRVQuestionOptionViewDelegate> m_delegate;
    State m_state = State::normal;
    std::optional<QRVQuestionOption> m_questionOption;
};
