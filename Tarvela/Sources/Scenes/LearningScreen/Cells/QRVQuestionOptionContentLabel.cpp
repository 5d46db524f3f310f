/*
 * Sets up the option text to wrap over any number of lines and let touches pass through.
 */
#include "Scenes/LearningScreen/Cells/QRVQuestionOptionContentLabel.h"

QRVQuestionOptionContentLabel::QRVQuestionOptionContentLabel(QWidget* parent) : platform::ui::Label(parent) {
    setNumberOfLines(0);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

QRVQuestionOptionContentLabel::~QRVQuestionOptionContentLabel() = default;
