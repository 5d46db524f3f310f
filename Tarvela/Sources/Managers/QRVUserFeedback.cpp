/*
 * Reads a feedback document into optional text fields and formats them as the plain text that
 * administrators read. Unlike the other records, it parses the document's data without first
 * checking exists().
 */
#include "Managers/QRVUserFeedback.h"

#include "Managers/QRVCloudDataReader.h"
#include "QKKit/Foundation/QKDateExtensions.h"
#include "QKKit/Foundation/QKStringExtensions.h"

QRVUserFeedback::QRVUserFeedback(const platform::cloud::DocumentSnapshot& documentSnapshot)
    : documentID(documentSnapshot.id()), documentSnapshot(documentSnapshot) {
    parseData(&documentSnapshot.data());
}

QRVUserFeedback::~QRVUserFeedback() = default;

void QRVUserFeedback::parseData(const platform::cloud::Fields* data) {
    if (!data)
        return;
    using R = QRVCloudDataReader;
    R::readDate(*data, QStringLiteral("createAt"), createAt);
    R::readText(*data, QStringLiteral("invocationType"), invocationType);
    R::readText(*data, QStringLiteral("reportType"), reportType);
    R::readText(*data, QStringLiteral("systemName"), systemName);
    R::readText(*data, QStringLiteral("systemVersion"), systemVersion);
    R::readText(*data, QStringLiteral("screenSize"), screenSize);
    R::readText(*data, QStringLiteral("deviceModel"), deviceModel);
    R::readText(*data, QStringLiteral("appVersion"), appVersion);
    R::readText(*data, QStringLiteral("licenseType"), licenseType);
    R::readText(*data, QStringLiteral("content"), content);
    R::readText(*data, QStringLiteral("email"), email);
    R::readURL(*data, QStringLiteral("imageURL"), imageURL);
}

QString QRVUserFeedback::adminDescription() const {
    // The table gives the label and field of each line in output order; licence type comes after
    // email. imageURL is not in it.
    const std::pair<const char*, const std::optional<QString>*> lines[] = {
        {"Invocation: ", &invocationType},
        {"Report Type: ", &reportType},
        {"System Name: ", &systemName},
        {"System Version: ", &systemVersion},
        {"Screen Size: ", &screenSize},
        {"Device Model: ", &deviceModel},
        {"App Version: ", &appVersion},
        {"Content: ", &content},
        {"Email: ", &email},
        {"License Type: ", &licenseType},
    };
    QString text;
    for (const auto& [label, field] : lines) {
        // Absent fields and those that qk_isEmpty judges empty are skipped. For example, content
        // "Hi" adds "Content: Hi" followed by a line feed.
        if (*field && !QKStringExtensions::qk_isEmpty(**field))
            text += QLatin1String(label) + **field + QLatin1Char('\n');
    }
    // The date line appears only when qk_parseDateString gives text for createAt in the
    // kQKDateFormatString_dd_MM_yyyy_HH_mm_ss format. It is appended last, with no line feed after
    // it.
    if (const auto date = QKDateExtensions::qk_parseDateString(
            createAt, QString::fromLatin1(kQKDateFormatString_dd_MM_yyyy_HH_mm_ss)))
        text += QStringLiteral("Create At: ") + *date;
    return text;
}
