#pragma once

#include "Data/QRVQuestionOptionIndex.h"
#include "Platform/UI/Color.h"
#include "Scenes/LearningScreen/Cells/QRVLearningImageView.h"
#include "Scenes/LearningScreen/Cells/QRVQuestionOptionViewState.h"

#include <QString>

// The box in front of an option: its picture and tint follow the option's state; the option number does not
// change the picture.
class QRVQuestionOptionIconImageView : public QRVLearningImageView {
    Q_OBJECT
public:
    using State = QRVQuestionOptionViewState;

    explicit QRVQuestionOptionIconImageView(QWidget* parent = nullptr);
    ~QRVQuestionOptionIconImageView() override;

    QRVQuestionOptionIndex optionIndex = QRVQuestionOptionIndex::option_1;
    State state = State::normal;

    void refresh();

    static QString stateImageName(State state);
    static platform::ui::Color stateTint(State state);
};
