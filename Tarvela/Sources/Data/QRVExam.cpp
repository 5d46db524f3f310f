/*
 * Builds the two texts shown for a mock exam from its stored licence number, and describes how
 * exam rows are stored.
 */
#include "Data/QRVExam.h"

#include "Data/QRVLicenseType.h"

QString QRVExam::examTitle() const {
    // A stored licenseType that matches no licence class gives absent here, so the title comes
    // back empty.
    const std::optional<QRVLicenseType> license = QRVLicenseType::fromRawValue(licenseType);
    if (!license)
        return QString();
    // The licence's short name is appended after the fixed Vietnamese prefix.
    return QStringLiteral("Bài thi thử lý thuyết GPLX hạng ") + license->shortName();
}

QString QRVExam::examDescription() const {
    // Without a licence class there are no rules to describe; like the title, the text is then empty.
    const std::optional<QRVLicenseType> license = QRVLicenseType::fromRawValue(licenseType);
    if (!license)
        return QString();
    // Made once because the total appears twice: as the first line and as the denominator of the
    // minimum line, in the form minimum/total.
    const QString count = QString::number(license->examQuestionCount());
    return QStringLiteral("Tổng số câu: ") + count + QLatin1Char('\n') +
           QStringLiteral("Thời gian làm bài: ") + QString::number(license->examDurationMinutes()) +
           QStringLiteral(" phút") + QLatin1Char('\n') + QStringLiteral("Số câu đúng tối thiểu: ") +
           QString::number(license->examMinimumCorrectCount()) + QLatin1Char('/') + count +
           QLatin1Char('\n') +
           QStringLiteral(
               "Câu hỏi điểm liệt: Sai một câu bất kỳ trong nhóm câu điểm liệt, học viên sẽ trượt bài "
               "thi.");
}

const QRVStoredClass<QRVExam>& QRVExam::storedClass() {
    using C = QRVStoredClass<QRVExam>;
    // Of the four columns, every one but objectID is passed the third argument.
    static const C c("Exam", {
                                 C::field("objectID", &QRVExam::objectID),
                                 C::field("licenseType", &QRVExam::licenseType, true),
                                 C::field("examID", &QRVExam::examID, true),
                                 C::field("sortIndex", &QRVExam::sortIndex, true),
                             });
    return c;
}
