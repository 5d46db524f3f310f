/*
 * Makes unsaved exam result rows and describes how they are stored. The result state comes from
 * the pass flag, the counts are copied as given, and the per-question states are turned into one
 * JSON string.
 */
#include "Data/QRVExamResultRealm.h"

#include "Data/QRVExamResultState.h"

#include "QKKit/Foundation/QKJSON.h"

#include <QUuid>

QRVExamResultRealm QRVExamResultRealm::make(qint64 licenseType, qint64 examID, bool passed, qint64 correctNum,
                                            qint64 failNum, qint64 notSubmitNum, qint64 failSepcialNum,
                                            const std::optional<QVariantMap>& questionStates) {
    QRVExamResultRealm row;
    // A new random identifier each call, in its 36-character hyphenated form without braces and in
    // upper case, so two attempts at the same exam never share an objectID.
    row.objectID = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    row.licenseType = licenseType;
    row.examID = examID;
    // Only the two raw values of QRVExamResultState are written: passed gives passed's raw value,
    // and anything else gives failed's.
    row.resultState = passed ? QRVExamResultState(QRVExamResultState::passed).rawValue()
                             : QRVExamResultState(QRVExamResultState::failed).rawValue();
    // The counts are stored as given; nothing checks them against each other or against the exam's
    // question count.
    row.correctNum = correctNum;
    row.failNum = failNum;
    row.notSubmitNum = notSubmitNum;
    row.failSepcialNum = failSepcialNum;
    // Without a map the field keeps its default, absent; the map is not inspected before it is
    // converted.
    if (questionStates)
        row.questionStateData = qk_parseJSONString(*questionStates);
    return row;
}

const QRVStoredClass<QRVExamResultRealm>& QRVExamResultRealm::storedClass() {
    using C = QRVStoredClass<QRVExamResultRealm>;
    // Only licenseType and examID are passed the third argument; the result and count columns and
    // the JSON are not.
    static const C c("ExamResult", {
                                       C::field("objectID", &QRVExamResultRealm::objectID),
                                       C::field("licenseType", &QRVExamResultRealm::licenseType, true),
                                       C::field("examID", &QRVExamResultRealm::examID, true),
                                       C::field("resultState", &QRVExamResultRealm::resultState),
                                       C::field("correctNum", &QRVExamResultRealm::correctNum),
                                       C::field("failNum", &QRVExamResultRealm::failNum),
                                       C::field("notSubmitNum", &QRVExamResultRealm::notSubmitNum),
                                       C::field("failSepcialNum", &QRVExamResultRealm::failSepcialNum),
                                       C::field("questionStateData", &QRVExamResultRealm::questionStateData),
                                   });
    return c;
}
