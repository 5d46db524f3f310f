#pragma once

#include "Platform/UI/Label.h"
#include "Scenes/LearningScreen/Cells/QRVQuestionOptionViewState.h"

// The text of an option. It carries the option's state but draws the same in every state.
class QRVQuestionOptionContentLabel : public platform::ui::Label {
    Q_OBJECT
public:
    using State = QRVQuestionOptionViewState;

    explicit QRVQuestionOptionContentLabel(QWidget* parent = nullptr);
    ~QRVQuestionOptionContentLabel() override;

    State state = State::normal;
};
