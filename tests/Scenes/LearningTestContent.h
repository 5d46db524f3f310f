#pragma once

#include "Data/QRVLicenseType.h"
#include "support/TestContentBundle.h"

#include <QString>

#include <memory>
#include <optional>

class QRVQuestion;
class QRVSign;

// A small content bundle of the test's own (TARVELA_BUNDLE), opened by the shared database manager with a
// fresh learner history: a few questions whose pictures are stored bytes, and two signs, one of them without
// a picture. The manager starts over on creation and on destruction. Make a TestHome first.
class LearningTestContent {
public:
    static constexpr qint64 kPlainQuestion = 1;         // four options, no picture
    static constexpr qint64 kPictureQuestion = 2;       // a 600 x 300 picture
    static constexpr qint64 kBrokenPictureQuestion = 3; // picture bytes that decode to nothing
    static inline const QString kSignWithPicture = QStringLiteral("P.101");
    static inline const QString kSignWithoutPicture = QStringLiteral("P.102");

    LearningTestContent();
    ~LearningTestContent();
    LearningTestContent(const LearningTestContent&) = delete;
    LearningTestContent& operator=(const LearningTestContent&) = delete;

    // Stores the licence being learned (absent removes it), as the licence picker does.
    static void setLicenseIsLearning(std::optional<QRVLicenseType> license);
    static std::shared_ptr<QRVQuestion> storedQuestion(qint64 questionID);
    static std::shared_ptr<QRVSign> storedSign(const QString& signID);
    // A question in memory: options 1 to 4 as given (absent: no option), the right answer first in the list.
    static std::shared_ptr<QRVQuestion> question(qint64 questionID, const QString& content,
                                                 std::optional<QString> o1, std::optional<QString> o2,
                                                 std::optional<QString> o3, std::optional<QString> o4,
                                                 qint64 answer = 1);

private:
    TestContentBundle m_bundle;
};
