/*
 * Gives the storage schema of a question-to-sign link: storedClass() builds its
 * "QuestionSignReference" class once and passes true as the third argument to C::field for
 * questionID and signID.
 */
#include "Data/QRVQuestionSignReference.h"

const QRVStoredClass<QRVQuestionSignReference>& QRVQuestionSignReference::storedClass() {
    using C = QRVStoredClass<QRVQuestionSignReference>;
    static const C c("QuestionSignReference",
                     {
                         C::field("objectID", &QRVQuestionSignReference::objectID),
                         C::field("questionID", &QRVQuestionSignReference::questionID, true),
                         C::field("signID", &QRVQuestionSignReference::signID, true),
                     });
    return c;
}
