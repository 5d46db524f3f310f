#pragma once

#include "Platform/ObjectStore/StoreError.h"

#include <QString>

// Tells the learner, once a session and in plain words, that the progress cannot be saved and why: on the
// first screen after the splash when the history did not open, or on the first read or write of it that fails
// later. The cause itself goes to the log where it happens. Main thread only.
class QRVHistoryNotice {
public:
    static inline const QString kTitle = QStringLiteral("Không lưu được kết quả học");

    // Watches the history from now on; the launch calls it before the databases open.
    static void install();
    // The splash has handed over to the first screen: a problem found so far is told now.
    static void firstScreenShown();

    // The notice's message for the cause.
    static QString message(platform::store::StoreError::Cause cause);
    static bool wasShown();
    static void resetForTesting();

private:
    // Shows the notice on the top screen on the next turn of the loop, when it is due and not yet told.
    static void showWhenDue();
};
