/*
 * Builds a bundle folder for the data tests: a TestContentBundle under kKey, with the eight
 * content files written empty at construction. Every database the manager opens therefore exists
 * until a test replaces it. writeContent and writeHistoryFile write store files with every stored
 * class's schema, and launch sets the session count before handing over to
 * TestContentBundle::open. makeQuestion and idsOf build and read question data for the tests.
 */
#include "DataTestBundle.h"

#include "Data/QRVConfigurationManager.h"
#include "Data/QRVDatabaseManager.h"
#include "Data/QRVQuestion.h"
#include "Data/QRVStoredClasses.h"
#include "support/ContentFiles.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

const QByteArray DataTestBundle::kKey = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ-_";

namespace {
const char* const kContentFiles[] = {
    "QRVQuestion600", "QRVExam600",   "QRVSign", "QRVQuestionSignReference",
    "QRVTip",         "QRVTipTheory", "QRVLaw",  "QRVAdministrativeDivision"};
}

// Writing every content file empty up front means a test only replaces the files it cares about.
DataTestBundle::DataTestBundle() : m_bundle(kKey) {
    for (const char* name : kContentFiles)
        writeContent(name, [](platform::store::WriteTransaction&) {});
}

DataTestBundle::~DataTestBundle() = default;

QString DataTestBundle::contentPath(const QString& name) const {
    return m_bundle.contentPath(name);
}

void DataTestBundle::writeConfiguration(const QByteArray& json) {
    m_bundle.writeConfiguration(json);
}

void DataTestBundle::writeContent(const QString& name,
                                  const std::function<void(platform::store::WriteTransaction&)>& fill,
                                  const QByteArray& key) {
    // Each content file is written with the schemas of all stored classes, not only of the class
    // it holds.
    writeContentFile(contentPath(name), key, QRVStoredClasses::allSchemas(), fill);
}

void DataTestBundle::writeHistoryFile(const std::function<void(platform::store::WriteTransaction&)>& fill,
                                      const QByteArray& key, quint64 schemaVersion) {
    const QString path = QRVDatabaseManager::userHistoryDatabasePath();
    // The folder is made here because the history may be written before launch prepares the
    // directories.
    QDir().mkpath(QFileInfo(path).absolutePath());
    platform::store::OpenOptions options;
    options.path = path;
    options.key = key;
    options.readOnly = false;
    options.schemaVersion = schemaVersion;
    options.schemas = QRVStoredClasses::allSchemas();
    QString error;
    auto db = platform::store::Database::open(options, &error);
    // An ASSERT in this void helper returns from the helper only. The failure is recorded, but the
    // calling test carries on.
    ASSERT_TRUE(db) << error.toStdString();
    ASSERT_TRUE(db->write([&fill](platform::store::WriteTransaction& tx) {
        fill(tx);
        return true;
    }));
}

void DataTestBundle::launch(qint64 session) {
    QRVConfigurationManager::setSessionCounting(session);
    TestContentBundle::open();
}

// The objectID is "Q" followed by the number, for example "Q19" for question 19. Both options are
// set, and the answer list names option 1.
QRVQuestion makeQuestion(qint64 questionID, qint64 questionType, bool a1, bool a2, bool a3a4, bool b1) {
    QRVQuestion q;
    q.objectID = QStringLiteral("Q%1").arg(questionID);
    q.questionID = questionID;
    q.questionType = questionType;
    q.content = QStringLiteral("Câu hỏi %1").arg(questionID);
    q.option1 = QStringLiteral("A");
    q.option2 = QStringLiteral("B");
    q.answerList = {1};
    q.isBelongA1 = a1;
    q.isBelongA2 = a2;
    q.isBelongA3A4 = a3a4;
    q.isBelongB1 = b1;
    return q;
}

// An absent query answer and an empty one both give an empty list.
QList<qint64> idsOf(const std::optional<QRVDatabaseManager::Questions>& questions) {
    QList<qint64> ids;
    if (questions) {
        for (const auto& q : *questions)
            ids.append(q->questionID);
    }
    return ids;
}
