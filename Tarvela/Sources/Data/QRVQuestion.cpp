/*
 * Implements a question's answering cycle. A screen fills currentSelectedOption, evaluateResult
 * judges it into resultState, and finishAnswering closes the question and passes the verdict to
 * QRVDatabaseManager under the class QRVConfigurationManager reports. availableOptions picks the
 * answer texts to offer, imageData loads the picture lazily per instance, and storedClass maps the
 * stored columns.
 */
#include "Data/QRVQuestion.h"

#include "Data/QRVConfigurationManager.h"
#include "Data/QRVDatabaseManager.h"

// Casts 0 to 3 straight to the enum, whose values run from userNotPick to correct; for example, 2
// gives fail, while 4 or -1 give none.
std::optional<QRVQuestion::ResultState> QRVQuestion::resultStateFromRawValue(qint64 raw) {
    if (raw < 0 || raw > 3)
        return std::nullopt;
    return static_cast<ResultState>(raw);
}

// The outer optional records whether a load has happened and the inner one holds its result, so an
// image that loads as none is cached too, and loadBytes runs at most once per instance.
std::optional<QByteArray> QRVQuestion::imageData() const {
    if (!m_imageData)
        m_imageData = loadBytes(storedClass().className(), QStringLiteral("imageData"));
    return *m_imageData;
}

// Converts each picked index to its number and keeps the order; option_2 then option_4 give [2,
// 4].
QList<qint64> QRVQuestion::selectedAnswerNumbers() const {
    QList<qint64> numbers;
    numbers.reserve(currentSelectedOption.size());
    for (QRVQuestionOptionIndex index : currentSelectedOption)
        numbers.append(static_cast<qint64>(index));
    return numbers;
}

// Example: picks [option_3, option_1] with answerList [3] give correct, because only option_3 is
// compared; answerList [0] or [5] gives no answer index, so the result is fail.
void QRVQuestion::evaluateResult() {
    if (currentSelectedOption.isEmpty()) {
        resultState = ResultState::userNotPick;
        return;
    }
    // Only the first pick and the first stored answer count. A missing or out-of-range answer can match no
    // option, so the pick is wrong.
    const qint64 picked = static_cast<qint64>(currentSelectedOption.first());
    const std::optional<QRVQuestionOptionIndex> answer =
        answerList.isEmpty() ? std::nullopt : QRVQuestionOptionIndexFromRawValue(answerList.first());
    resultState =
        (answer && static_cast<qint64>(*answer) == picked) ? ResultState::correct : ResultState::fail;
}

// Returns at once if the question is already done, so a second call neither judges again nor
// records again.
void QRVQuestion::finishAnswering(bool forceDone) {
    if (userInteractionState == UserInteractionState::done)
        return;
    evaluateResult();
    // With no pick, the question stays open unless forceDone is set, and even then no answer is
    // recorded.
    if (resultState == ResultState::userNotPick) {
        if (forceDone)
            userInteractionState = UserInteractionState::done;
        return;
    }
    // Done is set before the licence check, so a question answered while no class is being learned
    // is closed but leaves no history.
    userInteractionState = UserInteractionState::done;
    const std::optional<QRVLicenseType> license = QRVConfigurationManager::licenseIsLearning();
    if (!license)
        return;
    // missingCorrectOptions also counts as wrong, although evaluateResult in this class never sets
    // it.
    const bool isWrong =
        resultState == ResultState::fail || resultState == ResultState::missingCorrectOptions;
    QRVDatabaseManager::shared().recordAnswer(*license, this, isWrong, selectedAnswerNumbers());
}

// Walks raw values 1 to 4, so the result is always in option order. Example: option texts "A",
// none, "  " and "\tB" give option_1 and option_4.
std::vector<QRVQuestionOptionIndex> QRVQuestion::availableOptions() const {
    std::vector<QRVQuestionOptionIndex> offered;
    for (int raw = 1; raw <= 4; ++raw) {
        const auto index = static_cast<QRVQuestionOptionIndex>(raw);
        const std::optional<QString> text = option(index);
        // Only U+0020 makes a text blank; tabs and line breaks count as content.
        if (text && !QString(*text).remove(QLatin1Char(' ')).isEmpty())
            offered.push_back(index);
    }
    return offered;
}

// Reads option1 to option4 by index; the final none is returned only for a value cast from outside
// 1 to 4.
std::optional<QString> QRVQuestion::option(QRVQuestionOptionIndex index) const {
    switch (index) {
    case QRVQuestionOptionIndex::option_1:
        return option1;
    case QRVQuestionOptionIndex::option_2:
        return option2;
    case QRVQuestionOptionIndex::option_3:
        return option3;
    case QRVQuestionOptionIndex::option_4:
        return option4;
    }
    return std::nullopt;
}

// imageData is declared with bytesField and no member pointer, so no field is bound for it and
// imageData() fetches the bytes on demand.
const QRVStoredClass<QRVQuestion>& QRVQuestion::storedClass() {
    using C = QRVStoredClass<QRVQuestion>;
    static const C c("Question", {
                                     C::field("objectID", &QRVQuestion::objectID),
                                     C::field("questionID", &QRVQuestion::questionID),
                                     C::field("questionType", &QRVQuestion::questionType),
                                     C::field("sortIndex", &QRVQuestion::sortIndex),
                                     C::field("content", &QRVQuestion::content),
                                     C::field("contentU", &QRVQuestion::contentU),
                                     C::field("isHaveImage", &QRVQuestion::isHaveImage),
                                     C::field("imageWidth", &QRVQuestion::imageWidth),
                                     C::field("imageHeight", &QRVQuestion::imageHeight),
                                     C::bytesField("imageData"),
                                     C::field("option1", &QRVQuestion::option1),
                                     C::field("option2", &QRVQuestion::option2),
                                     C::field("option3", &QRVQuestion::option3),
                                     C::field("option4", &QRVQuestion::option4),
                                     C::field("option1U", &QRVQuestion::option1U),
                                     C::field("option2U", &QRVQuestion::option2U),
                                     C::field("option3U", &QRVQuestion::option3U),
                                     C::field("option4U", &QRVQuestion::option4U),
                                     C::field("answerList", &QRVQuestion::answerList),
                                     C::field("answerExplain", &QRVQuestion::answerExplain),
                                     C::field("answerExplainU", &QRVQuestion::answerExplainU),
                                     C::field("isBelongA1", &QRVQuestion::isBelongA1),
                                     C::field("isBelongA2", &QRVQuestion::isBelongA2),
                                     C::field("isBelongA3A4", &QRVQuestion::isBelongA3A4),
                                     C::field("isBelongB1", &QRVQuestion::isBelongB1),
                                     C::field("learnedCount", &QRVQuestion::learnedCount),
                                     C::field("wrongCount", &QRVQuestion::wrongCount),
                                     C::field("isFavorited", &QRVQuestion::isFavorited),
                                     C::field("isWrongAnswer", &QRVQuestion::isWrongAnswer),
                                     C::field("lastAnswers", &QRVQuestion::lastAnswers),
                                 });
    return c;
}
