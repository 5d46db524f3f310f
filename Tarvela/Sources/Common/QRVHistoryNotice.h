#pragma once

#include "Data/QRVDatabaseManager.h"
#include "Platform/ObjectStore/StoreError.h"

#include <QString>

// Tells the learner, once a session and in plain words, that the progress cannot be saved and why: on the
// first screen after the splash when the history did not open, or on the first read or write of it that fails
// later. The cause itself goes to the log where it happens. A history replaced because it was damaged is told
// on the first screen too, once a session, with what was kept and lost, at every launch until the learner
// has tapped OK on it. Main thread only.
class QRVHistoryNotice {
public:
    static inline const QString kTitle = QStringLiteral("Không lưu được kết quả học");
    static inline const QString kRecoveryTitle = QStringLiteral("Đã khôi phục kết quả học");
    static inline const QString kUnreadTitle = QStringLiteral("Không đọc được kết quả học trước đây");

    // Watches the history from now on; the launch calls it before the databases open.
    static void install();
    // The splash has handed over to the first screen: a problem found so far is told now.
    static void firstScreenShown();

    // The notice's message for the cause.
    static QString message(platform::store::StoreError::Cause cause);
    // What a replaced history kept and could not read, per kind of record; for one that did not read under the
    // key at all, that nothing of it could be read and that it is kept as it was.
    static QString recoveryTitle(const QRVDatabaseManager::HistoryRecovery& recovery);
    static QString recoveryMessage(const QRVDatabaseManager::HistoryRecovery& recovery);
    static bool wasShown();
    static void resetForTesting();

private:
    // Shows the notice on the top screen on the next turn of the loop, when it is due and not yet told.
    static void showWhenDue();
};
