#pragma once

#include "support/TestContentBundle.h"

#include <QMap>
#include <QString>
#include <QStringList>

#include <memory>

class QRVQuestion;

// A small content bundle of the test's own (TARVELA_BUNDLE), opened by the shared database manager: signs of
// four of the seven groups, stored out of their sortIndex order and interleaved across groups, one of them
// without a picture; and three questions (no picture, bytes that are no picture, a picture). The manager
// starts over on creation and on destruction. Make a TestHome first.
class SignTestContent {
public:
    static constexpr qint64 kQuestionWithoutPicture = 1;
    static constexpr qint64 kQuestionWithBrokenPicture = 2;
    static constexpr qint64 kQuestionWithPicture = 3;
    // The sign stored without a picture.
    static inline const QString kSignWithoutPicture = QStringLiteral("P.102");

    SignTestContent();
    ~SignTestContent();
    SignTestContent(const SignTestContent&) = delete;
    SignTestContent& operator=(const SignTestContent&) = delete;

    // The sign codes of each group (by raw value), in stored order; groups without signs are absent.
    static QMap<int, QStringList> signIDsByGroup();
    static std::shared_ptr<QRVQuestion> question(qint64 questionID);

private:
    TestContentBundle m_bundle;
};
