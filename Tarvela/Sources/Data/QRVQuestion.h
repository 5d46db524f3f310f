#pragma once

#include "Data/QRVQuestionOptionIndex.h"
#include "Data/QRVStoredObject.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>
#include <vector>

// One theory question of the shipped bank (read-only content), and the learner's answer while a screen shows
// it. The answer state is transient: every query gives fresh instances in the initial state, and answers are
// recorded in the learner's history, never in the question.
class QRVQuestion : public QRVStoredObject {
  public:
    enum class ResultState : int {
        userNotPick = 0,
        missingCorrectOptions = 1, // only ever read back from a stored exam result; judging never gives it
        fail = 2,
        correct = 3,
    };
    enum class UserInteractionState { doing, done };

    // 0 to 3 give a verdict; anything else gives none.
    static std::optional<ResultState> resultStateFromRawValue(qint64 raw);

    QString objectID;
    qint64 questionID = 0;
    qint64 questionType = 0;
    qint64 sortIndex = 0;
    QString content;
    QString contentU;
    bool isHaveImage = false;
    qint64 imageWidth = 0;
    qint64 imageHeight = 0;
    // imageData is a Bytes field: see imageData().
    std::optional<QString> option1;
    std::optional<QString> option2;
    std::optional<QString> option3;
    std::optional<QString> option4;
    std::optional<QString> option1U;
    std::optional<QString> option2U;
    std::optional<QString> option3U;
    std::optional<QString> option4U;
    QList<qint64> answerList; // only the first entry counts
    QString answerExplain;
    QString answerExplainU;
    bool isBelongA1 = false;
    bool isBelongA2 = false;
    bool isBelongA3A4 = false;
    bool isBelongB1 = false;
    // Stored columns of the question file that the learner's history replaced; kept for the file's schema.
    qint64 learnedCount = 0;
    qint64 wrongCount = 0;
    bool isFavorited = false;
    bool isWrongAnswer = false;
    QList<qint64> lastAnswers;

    // Transient answer state (not stored).
    UserInteractionState userInteractionState = UserInteractionState::doing;
    QList<QRVQuestionOptionIndex> currentSelectedOption; // in picking order
    ResultState resultState = ResultState::userNotPick;

    // The picture, read from the file the first time it is asked for (lists of questions load without it).
    std::optional<QByteArray> imageData() const;

    // The picked options as numbers 1 to 4, in picking order.
    virtual QList<qint64> selectedAnswerNumbers() const;
    // Judges the current selection into resultState.
    virtual void evaluateResult();
    // Closes answering and records the answer in the learner's history (at most once per instance).
    virtual void finishAnswering(bool forceDone);
    // The options to show, in order: those whose text is present and not only spaces.
    virtual std::vector<QRVQuestionOptionIndex> availableOptions() const;

    std::optional<QString> option(QRVQuestionOptionIndex index) const;

    static const QRVStoredClass<QRVQuestion>& storedClass();

  private:
    mutable std::optional<std::optional<QByteArray>> m_imageData;
};
