#pragma once

#include "Scenes/LearningScreen/Cells/QRVQuestionViewMode.h"

#include <QFont>
#include <QString>
#include <QStringList>

class QRVQuestion;

namespace platform::ui {
class Label;
}

// The number line above a question ("Câu 3/25") with its marks: the critical-question mark in front, and
// after the number the learner's record (learning) or the verdict (exam review). The question cell shows the
// very small marks, the quick picker the larger ones.
class QRVQuestionNumberLine {
public:
    enum class MarkSize { verySmall, small };

    // The text holds platform::ui::Label::kAttachmentCharacter where each image of imageNames stands.
    QString text;
    QStringList imageNames;

    static QRVQuestionNumberLine make(const QRVQuestion& question, int questionIndex, int totalQuestion,
                                      QRVQuestionViewMode mode, MarkSize size);
    void showIn(platform::ui::Label* label, const QFont& font) const;
};
