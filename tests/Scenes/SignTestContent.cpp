/*
 * Builds the test's own content bundle from fixed tables. The constructor writes the sign set from
 * kSigns and three questions from makeQuestion, then opens the bundle. signIDsByGroup is derived
 * from the same table, so it always matches what was stored. question reads back through the
 * shared database manager, so it only finds rows once a SignTestContent has been constructed.
 */
#include "SignTestContent.h"

#include "Data/QRVConfigurationManager.h"
#include "Data/QRVDatabaseManager.h"
#include "Data/QRVQuestion.h"
#include "Data/QRVSign.h"
#include "support/ContentFiles.h"

#include <gtest/gtest.h>

namespace {

const QByteArray kKey = "sign-browser-test-key-0123456789abcdefghijklmnopqrstuvwxyzABCDEF";

// One stored sign; picture chooses whether it gets PNG bytes or none.
struct SignRow {
    const char* signID;
    int group;
    qint64 sortIndex;
    const char* name;
    bool picture;
};

// Interleaved across groups and out of sortIndex order, so that a list that filters or sorts shows it.
const SignRow kSigns[] = {
    {"P.103a", 1, 3, "Cấm xe ô tô", true},
    {"W.201a", 2, 2, "Chỗ ngoặt nguy hiểm vòng bên trái", true},
    {"P.101", 1, 1, "Đường cấm", true},
    {"I.408", 4, 1, "Nơi đỗ xe", true},
    {"W.202", 2, 1, "Nhiều chỗ ngoặt nguy hiểm", true},
    {"P.102", 1, 2, "Cấm đi ngược chiều", false},
    {"IE.451", 7, 1, "Đường cao tốc phía trước", true},
};

// Every question has the same text, options and answer (option 1); only the ID differs, with
// objectID built from it, e.g. 3 gives "Q3".
QRVQuestion makeQuestion(qint64 questionID) {
    QRVQuestion q;
    q.objectID = QStringLiteral("Q%1").arg(questionID);
    q.questionID = questionID;
    q.questionType = 6;
    q.content = QStringLiteral("Biển nào trong hình cấm xe ô tô?");
    q.option1 = QStringLiteral("Biển 1");
    q.option2 = QStringLiteral("Biển 2");
    q.answerList = {1};
    return q;
}

} // namespace

SignTestContent::SignTestContent() : m_bundle(kKey) {
    m_bundle.writeContent(QStringLiteral("QRVSign"), [](platform::store::WriteTransaction& tx) {
        for (const SignRow& row : kSigns) {
            QRVSign sign;
            sign.objectID = QString::fromUtf8(row.signID);
            sign.signID = QString::fromUtf8(row.signID);
            sign.signType = row.group;
            sign.sortIndex = row.sortIndex;
            sign.name = QString::fromUtf8(row.name);
            sign.desc = QStringLiteral("Mô tả của biển %1.").arg(row.signID);
            // Signs with a picture get a 200×200 red PNG in imageData2x; P.102 is the only row
            // stored without one.
            if (row.picture)
                EXPECT_TRUE(
                    addStoredObject(tx, sign, QStringLiteral("imageData2x"), pngBytes(Qt::red, 200, 200)));
            else
                EXPECT_TRUE(addStoredObject(tx, sign));
        }
    });
    m_bundle.writeContent(QStringLiteral("QRVQuestion600"), [](platform::store::WriteTransaction& tx) {
        EXPECT_TRUE(addStoredObject(tx, makeQuestion(kQuestionWithoutPicture)));
        // These bytes do not decode as a picture, which gives the broken-picture case.
        EXPECT_TRUE(addStoredObject(tx, makeQuestion(kQuestionWithBrokenPicture), QStringLiteral("imageData"),
                                    QByteArray("GIF89a but not really a picture")));
        EXPECT_TRUE(addStoredObject(tx, makeQuestion(kQuestionWithPicture), QStringLiteral("imageData"),
                                    pngBytes(Qt::blue, 480, 240)));
    });
    // Opened only after both writes, so the manager sees the finished content.
    TestContentBundle::open();
}

SignTestContent::~SignTestContent() = default;

// Follows table order, not sortIndex: group 1 gives P.103a, P.101, P.102; group 2 gives W.201a,
// W.202; groups 4 and 7 get one sign each.
QMap<int, QStringList> SignTestContent::signIDsByGroup() {
    QMap<int, QStringList> groups;
    for (const SignRow& row : kSigns)
        groups[row.group].append(QString::fromUtf8(row.signID));
    return groups;
}

std::shared_ptr<QRVQuestion> SignTestContent::question(qint64 questionID) {
    return QRVDatabaseManager::shared().question(questionID, std::nullopt);
}
