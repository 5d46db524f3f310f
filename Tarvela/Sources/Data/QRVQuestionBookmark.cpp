/*
 * Gives the storage schema of a question bookmark: storedClass() builds its "QuestionBookmark"
 * class once and returns it on each call. licenseType, questionID and createAt pass true as the
 * third argument to C::field.
 */
#include "Data/QRVQuestionBookmark.h"

const QRVStoredClass<QRVQuestionBookmark>& QRVQuestionBookmark::storedClass() {
    using C = QRVStoredClass<QRVQuestionBookmark>;
    static const C c("QuestionBookmark", {
                                             C::field("objectID", &QRVQuestionBookmark::objectID),
                                             C::field("licenseType", &QRVQuestionBookmark::licenseType, true),
                                             C::field("questionID", &QRVQuestionBookmark::questionID, true),
                                             C::field("createAt", &QRVQuestionBookmark::createAt, true),
                                         });
    return c;
}
