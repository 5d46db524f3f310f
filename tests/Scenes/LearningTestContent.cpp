/*
 * Builds the content the learning scene tests read. The constructor writes three stored questions
 * into the QRVQuestion600 table: a plain one, one with a 600 x 300 picture, and one whose picture
 * bytes are not a valid image. It writes two signs into the QRVSign table, then opens the bundle
 * so the shared QRVDatabaseManager reads it. The static helpers go through that shared manager:
 * one stores the licence-is-learning configuration, two read back a stored question or sign, and
 * question() builds an unstored question. Both tables are written before open() is called.
 */
#include "LearningTestContent.h"

#include "Data/QRVConfiguration.h"
#include "Data/QRVDatabaseManager.h"
#include "Data/QRVQuestion.h"
#include "Data/QRVSign.h"
#include "Data/QRVSignType.h"
#include "support/ContentFiles.h"

#include <gtest/gtest.h>

namespace {

const QByteArray kKey = "learning-cells-test-key-0123456789abcdefghijklmnopqrstuvwxyzABCD";

// Turns the in-memory question from question() into the stored shape. Its type becomes 6 instead
// of question()'s 1. The picture size is 600 x 300 when picture is true and 0 x 0 otherwise, so
// the flag and the size always agree.
QRVQuestion storedShape(qint64 questionID, bool picture) {
    const auto q = LearningTestContent::question(questionID, QStringLiteral("Biển nào cấm xe ô tô?"),
                                                 QStringLiteral("Biển 1"), QStringLiteral("Biển 2"),
                                                 QStringLiteral("Biển 3"), QStringLiteral("Biển 4"));
    q->questionType = 6;
    q->isHaveImage = picture;
    q->imageWidth = picture ? 600 : 0;
    q->imageHeight = picture ? 300 : 0;
    return *q;
}

} // namespace

// Each writeContent fills one named table inside a transaction. Each addStoredObject is checked
// with EXPECT_TRUE, so a failed write fails the test without stopping construction.
LearningTestContent::LearningTestContent() : m_bundle(kKey) {
    m_bundle.writeContent(QStringLiteral("QRVQuestion600"), [](platform::store::WriteTransaction& tx) {
        EXPECT_TRUE(addStoredObject(tx, storedShape(kPlainQuestion, false)));
        EXPECT_TRUE(addStoredObject(tx, storedShape(kPictureQuestion, true), QStringLiteral("imageData"),
                                    pngBytes(Qt::blue, 600, 300)));
        // Marked as having a picture, but its stored bytes are not a valid image, so it tests the
        // broken-picture case.
        EXPECT_TRUE(addStoredObject(tx, storedShape(kBrokenPictureQuestion, true),
                                    QStringLiteral("imageData"),
                                    QByteArray("GIF89a but not really a picture")));
    });
    m_bundle.writeContent(QStringLiteral("QRVSign"), [](platform::store::WriteTransaction& tx) {
        // objectID and signID are both set to the code, so storedSign can find each sign by
        // signID. Only kSignWithPicture gets imageData2x bytes; the other sign is stored with no
        // picture.
        for (const QString& code : {kSignWithPicture, kSignWithoutPicture}) {
            QRVSign sign;
            sign.objectID = code;
            sign.signID = code;
            sign.signType = 1;
            sign.name =
                code == kSignWithPicture ? QStringLiteral("Đường cấm") : QStringLiteral("Cấm đi ngược chiều");
            if (code == kSignWithPicture)
                EXPECT_TRUE(
                    addStoredObject(tx, sign, QStringLiteral("imageData2x"), pngBytes(Qt::red, 120, 120)));
            else
                EXPECT_TRUE(addStoredObject(tx, sign));
        }
    });
    // Opened only after both tables are written, so the manager reads the complete content.
    TestContentBundle::open();
}

LearningTestContent::~LearningTestContent() = default;

// An absent licence is stored as an empty QVariant value. A present one is stored as its raw value
// widened to qlonglong.
void LearningTestContent::setLicenseIsLearning(std::optional<QRVLicenseType> license) {
    QRVDatabaseManager::shared().setConfiguration(
        QRVConfiguration(license ? QVariant(qlonglong(license->rawValue())) : QVariant(),
                         QRVConfiguration::ConfigurationType::licenseIsLearning, true));
}

std::shared_ptr<QRVQuestion> LearningTestContent::storedQuestion(qint64 questionID) {
    return QRVDatabaseManager::shared().question(questionID, std::nullopt);
}

// Searches only the signs of type cam. It returns null when that list is absent or when no sign's
// signID matches.
std::shared_ptr<QRVSign> LearningTestContent::storedSign(const QString& signID) {
    const auto signs = QRVDatabaseManager::shared().signs(QRVSignType::cam);
    if (signs) {
        for (const auto& sign : *signs) {
            if (sign->signID == signID)
                return sign;
        }
    }
    return nullptr;
}

// The answer list holds only answer, which is 1 by default. objectID is "Q" followed by the id,
// e.g. "Q2" for question 2.
std::shared_ptr<QRVQuestion> LearningTestContent::question(qint64 questionID, const QString& content,
                                                           std::optional<QString> o1,
                                                           std::optional<QString> o2,
                                                           std::optional<QString> o3,
                                                           std::optional<QString> o4, qint64 answer) {
    auto q = std::make_shared<QRVQuestion>();
    q->objectID = QStringLiteral("Q%1").arg(questionID);
    q->questionID = questionID;
    q->questionType = 1;
    q->content = content;
    q->option1 = std::move(o1);
    q->option2 = std::move(o2);
    q->option3 = std::move(o3);
    q->option4 = std::move(o4);
    q->answerList = {answer};
    q->answerExplain = QStringLiteral("Giải thích mẫu của dự án.");
    return q;
}
