/*
 * Describes how an exam's question slots are stored.
 */
#include "Data/QRVExamQuestion.h"

const QRVStoredClass<QRVExamQuestion>& QRVExamQuestion::storedClass() {
    using C = QRVStoredClass<QRVExamQuestion>;
    // Here licenseType is passed without the third argument, like objectID, while examID,
    // questionID and sortIndex are passed it.
    static const C c("ExamQuestion", {
                                         C::field("objectID", &QRVExamQuestion::objectID),
                                         C::field("licenseType", &QRVExamQuestion::licenseType),
                                         C::field("examID", &QRVExamQuestion::examID, true),
                                         C::field("questionID", &QRVExamQuestion::questionID, true),
                                         C::field("sortIndex", &QRVExamQuestion::sortIndex, true),
                                     });
    return c;
}
