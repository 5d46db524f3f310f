#pragma once

#include "Platform/UI/Color.h"
#include "Scenes/LearningScreen/Cells/QRVQuestionOptionViewState.h"

#include <QWidget>

// The background of an option; its colour follows the option's state.
class QRVQuestionOptionBackgroundView : public QWidget {
    Q_OBJECT
public:
    using State = QRVQuestionOptionViewState;

    explicit QRVQuestionOptionBackgroundView(QWidget* parent = nullptr);
    ~QRVQuestionOptionBackgroundView() override;

    State state = State::normal;

    void refresh();
    // Shows a state's colour without taking the state: the preview while a finger rests on the option.
    void showColorOf(State state);

    static platform::ui::Color color(State state);
};
