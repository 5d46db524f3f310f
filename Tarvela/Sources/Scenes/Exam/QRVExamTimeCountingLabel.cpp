/*
 * Defines the exam clock's constructor and default destructor, adding nothing to the platform
 * label.
 */
#include "Scenes/Exam/QRVExamTimeCountingLabel.h"

QRVExamTimeCountingLabel::QRVExamTimeCountingLabel(QWidget* parent) : platform::ui::CountingLabel(parent) {}

QRVExamTimeCountingLabel::~QRVExamTimeCountingLabel() = default;
