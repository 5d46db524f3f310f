#pragma once

#include "Data/QKDatabaseManager.h"
#include "Data/QRVExamStructure.h"
#include "Data/QRVLicenseType.h"
#include "Data/QRVQuestionBank.h"
#include "Data/QRVQuestionType.h"
#include "Data/QRVSignType.h"
#include "Platform/ObjectStore/Database.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QRVDistrict;
class QRVExam;
class QRVExamResultRealm;
class QRVLaw;
class QRVLawCommonCategory;
class QRVProvince;
class QRVQuestion;
class QRVQuestionBookmark;
class QRVQuestionHistory;
class QRVSign;
class QRVTipTheory;
class QRVWard;

// The program's storage manager: opens the eight read-only content files and the learner's history file, and
// answers every query and write on them. Main thread only. Nothing here throws: a file that did not open
// makes its queries answer absent, empty, 0 or false.
class QRVDatabaseManager : public QKDatabaseManager {
public:
    using Questions = std::vector<std::shared_ptr<QRVQuestion>>;

    // The process-wide instance, made on first use; making it opens nothing.
    static QRVDatabaseManager& shared();
    ~QRVDatabaseManager() override;

    // Library/AppDatabase (excluded from backup) and Library/AppDatabase_v2.
    void prepareDatabaseDirectories();
    // Opens the nine files; the history file is compacted on every fifth session.
    void setUpDatabases();

    // A content file of the bundle that did not open in setUpDatabases, and why.
    struct ContentFailure {
        QString fileName; // "QRVSign.realm"
        platform::store::StoreError error;
    };
    const std::vector<ContentFailure>& contentFailures() const { return m_contentFailures; }

    // The first reason this session why the history could not be opened, read or written; none while it
    // works. A history opened on a disk too full for its log's index reads, and is a full disk from the start.
    // Failures are logged where they happen; the interface tells the learner.
    const std::optional<platform::store::StoreError>& historyProblem() const { return m_historyProblem; }
    // Called once, on the history's first problem of the session.
    std::function<void()> historyProblemHandler;

    // A history found damaged was kept aside as it was, with its log files, and a new one made of what still
    // read of it: where the damaged file now is, what was kept and lost per class, and whether nothing of it
    // read under the key. Kept on disk and told at every launch from the one that finished the replacement
    // (this one, or the next when this one was stopped) until the learner has seen it; absent after that.
    struct HistoryRecovery {
        QString damagedFile;
        std::vector<platform::store::Salvaged> classes;
        bool nothingRead = false;
    };
    const std::optional<HistoryRecovery>& historyRecovery() const { return m_historyRecovery; }
    // The learner has seen the recovery: no launch tells it again.
    void historyRecoverySeen();

    // Bundle locations of the content files; absent when the file is not in the bundle.
    static std::optional<QString> questionDatabaseURL();
    static std::optional<QString> examDatabaseURL();
    static std::optional<QString> signDatabaseURL();
    static std::optional<QString> lawDatabaseURL();
    static std::optional<QString> tipDatabaseURL();
    static std::optional<QString> tipTheoryDatabaseURL();
    static std::optional<QString> questionSignReferenceDatabaseURL();
    static std::optional<QString> administrativeDivisionDatabaseURL();
    // Library/AppDatabase/QRVUserHistory600.realm
    static QString userHistoryDatabasePath();

    // Question queries. Lists come in stored order unless said otherwise.
    std::shared_ptr<QRVQuestion> question(qint64 questionID, std::optional<QRVLicenseType> license) const;
    std::optional<Questions> questions(std::optional<QRVLicenseType> license,
                                       std::optional<QRVQuestionType> questionType) const;
    // Absent for an absent or empty list; the order of the list is not kept.
    std::optional<Questions> questions(const std::optional<QList<qint64>>& questionIDs) const;
    std::optional<Questions> questions(const std::vector<QRVQuestionType>& questionTypes,
                                       const std::optional<QList<qint64>>& excludingQuestionIDs,
                                       std::optional<QRVLicenseType> license) const;
    // Absent when every question has been learned.
    std::optional<Questions> notLearnedQuestions(QRVLicenseType license,
                                                 std::optional<QRVQuestionType> questionType) const;
    // Absent unless the current bank is the 600-question edition.
    std::optional<Questions> criticalQuestions(QRVLicenseType license) const;
    // Most recently bookmarked first.
    Questions bookmarkedQuestions(std::optional<QRVLicenseType> license) const;
    QList<qint64> mostFailedQuestionIDs(QRVLicenseType license) const;
    static std::optional<platform::store::Predicate> licensePredicate(std::optional<QRVLicenseType> license);
    static std::vector<QRVExamStructure> examStructures(QRVQuestionBank questionBank, QRVLicenseType license);

    // Learner history. Answers whether the answer was committed; a failure is logged and, the first time,
    // handed to the history problem handler.
    // Inside recordAnswersTogether the answer is only kept, and true means kept.
    bool recordAnswer(QRVLicenseType license, const QRVQuestion* question, bool isWrong,
                      const std::optional<QList<qint64>>& answers);
    // Runs the work and writes every answer it recorded in one transaction at its end (grading a mock exam
    // records dozens at once). Answers whether that transaction committed; true when nothing was recorded.
    bool recordAnswersTogether(const std::function<void()>& work);
    std::shared_ptr<QRVQuestionHistory> questionHistory(QRVLicenseType license,
                                                        std::optional<qint64> questionID) const;
    std::optional<std::vector<std::shared_ptr<QRVQuestionHistory>>>
    learnedQuestionHistories(QRVLicenseType license, std::optional<QRVQuestionType> questionType) const;
    std::optional<QList<qint64>> wrongQuestionIDs(QRVLicenseType license,
                                                  std::optional<QRVQuestionType> questionType) const;
    qint64 wrongQuestionCount(QRVLicenseType license, std::optional<QRVQuestionType> questionType) const;

    // Bookmarks.
    bool isBookmarked(std::optional<QRVLicenseType> license, const QRVQuestion* question) const;
    // Newest first; among bookmarks made in the same millisecond, the later one first.
    std::optional<std::vector<std::shared_ptr<QRVQuestionBookmark>>>
    bookmarks(std::optional<QRVLicenseType> license) const;
    bool addBookmark(std::optional<QRVLicenseType> license, const QRVQuestion* question);
    bool removeBookmark(std::optional<QRVLicenseType> license, const QRVQuestion* question);

    // Exams and results.
    std::vector<std::shared_ptr<QRVExam>> exams(QRVLicenseType license) const;
    qint64 examCount(QRVLicenseType license) const;
    // In slot order; absent without an exam or when it has no slot.
    std::optional<Questions> examQuestions(const QRVExam* exam) const;
    std::optional<Questions> randomExamQuestions(const QRVExam& exam) const;
    // Replaces the stored result of the row's exam with the row, in one write transaction; answers whether it
    // was committed.
    bool saveExamResult(const std::optional<QRVExamResultRealm>& result);
    std::shared_ptr<QRVExamResultRealm> examResult(const QRVExam* exam) const;
    qint64 examResultCount(QRVLicenseType license, bool failedOnly) const;

    // Reference content.
    std::optional<std::vector<std::shared_ptr<QRVSign>>> signs(QRVSignType signType) const;
    // In the order of the question's references.
    std::optional<std::vector<std::shared_ptr<QRVSign>>> referencedSigns(qint64 questionID) const;
    std::optional<std::vector<std::shared_ptr<QRVLawCommonCategory>>> lawCommonCategories() const;
    // Every law without a category.
    std::optional<std::vector<std::shared_ptr<QRVLaw>>>
    laws(const QRVLawCommonCategory* commonCategory) const;
    std::optional<std::vector<std::shared_ptr<QRVTipTheory>>> tipTheories() const;
    // Sorted by name in the current locale.
    std::vector<std::shared_ptr<QRVProvince>> provinces() const;
    std::vector<std::shared_ptr<QRVDistrict>> districts(qint64 provinceID) const;
    std::vector<std::shared_ptr<QRVWard>> wards(qint64 districtID) const;

    // The JSON settings dictionaries, loaded on first access.
    const std::optional<QVariantMap>& examHistoryDictionary();
    void resetExamHistoryDictionary();
    std::optional<QVariantMap>& practiceLastStateDict();
    void setPracticeLastState(const QString& key, qint64 value);
    void resetPracticeLastStateDict();
    std::optional<qint64> practiceLastState(QRVQuestionBank questionBank,
                                            std::optional<QRVLicenseType> license,
                                            std::optional<QRVQuestionType> questionType);
    std::optional<qint64> mostFailedPracticeLastState(QRVQuestionBank questionBank,
                                                      std::optional<QRVLicenseType> license);
    static QString practiceStateKey(QRVQuestionBank questionBank, QRVLicenseType license,
                                    std::optional<QRVQuestionType> questionType);
    static QString mostFailedPracticeStateKey(QRVQuestionBank questionBank, QRVLicenseType license);

    // Deletes every object of the history file in one transaction, then empties the two JSON settings
    // dictionaries. False when the history file is not open or the delete failed (nothing is reset then).
    bool clearAllHistory();

    // Drops every handle, the settings cache and both dictionaries, so that a test can start over.
    void resetForTesting();

    std::unique_ptr<platform::store::Database> _realmQuestion600;
    std::unique_ptr<platform::store::Database> _realmExam600;
    std::unique_ptr<platform::store::Database> _realmLicensePracticeHistory600;
    std::unique_ptr<platform::store::Database> realmSign;
    std::unique_ptr<platform::store::Database> realmQuestionSign;
    std::unique_ptr<platform::store::Database> realmTip;
    std::unique_ptr<platform::store::Database> realmTipTheory;
    std::unique_ptr<platform::store::Database> realmLaw;
    std::unique_ptr<platform::store::Database> realmAdminDivision;

private:
    QRVDatabaseManager() = default;

    // The application key from the shipped configuration, read once; absent when it is missing or unusable.
    const std::optional<QByteArray>& applicationKey();
    void closeDatabases();
    std::unique_ptr<platform::store::Database> openContentFile(const QString& resourceName);
    void openUserHistory(qint64 session);
    // Puts a new history made of what still reads of the damaged one in its place; null when it cannot.
    std::unique_ptr<platform::store::Database> replaceDamagedHistory(const QString& path);
    void noteHistoryProblem(const platform::store::StoreError& error);

    struct RecordedAnswer {
        QRVLicenseType license;
        qint64 questionID = 0;
        qint64 questionType = 0;
        bool isWrong = false;
        QList<qint64> picked;
    };
    bool writeAnswers(const std::vector<RecordedAnswer>& answers);
    bool writeAnswers(platform::store::WriteTransaction& tx, const std::vector<RecordedAnswer>& answers);

    std::optional<std::optional<QByteArray>> m_applicationKey;
    std::vector<ContentFailure> m_contentFailures;
    std::optional<platform::store::StoreError> m_historyProblem;
    std::optional<HistoryRecovery> m_historyRecovery;
    bool m_examHistoryLoaded = false;
    std::optional<QVariantMap> m_examHistoryDictionary;
    bool m_practiceLastStateLoaded = false;
    std::optional<QVariantMap> m_practiceLastStateDict;
    // Answers recorded inside recordAnswersTogether, waiting for its one transaction.
    std::optional<std::vector<RecordedAnswer>> m_answersTogether;
};
