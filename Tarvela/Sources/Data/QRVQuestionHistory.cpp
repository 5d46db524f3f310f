/*
 * Gives the storage schema of a learner's question record: storedClass() builds its
 * "QuestionHistory" class once and returns it on each call. Of the eight columns, five pass true
 * as the third argument to C::field: licenseType, questionID, questionType, learnedCount and
 * wrongCount. objectID, isWrongAnswer and lastAnswers use the two-argument form.
 */
#include "Data/QRVQuestionHistory.h"

const QRVStoredClass<QRVQuestionHistory>& QRVQuestionHistory::storedClass() {
    using C = QRVStoredClass<QRVQuestionHistory>;
    static const C c("QuestionHistory", {
                                            C::field("objectID", &QRVQuestionHistory::objectID),
                                            C::field("licenseType", &QRVQuestionHistory::licenseType, true),
                                            C::field("questionID", &QRVQuestionHistory::questionID, true),
                                            C::field("questionType", &QRVQuestionHistory::questionType, true),
                                            C::field("learnedCount", &QRVQuestionHistory::learnedCount, true),
                                            C::field("wrongCount", &QRVQuestionHistory::wrongCount, true),
                                            C::field("isWrongAnswer", &QRVQuestionHistory::isWrongAnswer),
                                            C::field("lastAnswers", &QRVQuestionHistory::lastAnswers),
                                        });
    return c;
}
