#pragma once

#include "Platform/UI/CountingLabel.h"

// The exam clock: the platform's counting label, whose clock a test replaces to run an exam's time out
// without waiting.
class QRVExamTimeCountingLabel : public platform::ui::CountingLabel {
    Q_OBJECT
public:
    explicit QRVExamTimeCountingLabel(QWidget* parent = nullptr);
    ~QRVExamTimeCountingLabel() override;
};
