#pragma once

#include <QString>

// Tells the person why the app does not start, in a window of its own: a problem met before the app has a
// window, which standard error alone would hide from anyone who started it from the desktop. The texts are
// shown as they stand, never as markup. Main thread only.
class QRVStartProblemWindow {
public:
    static inline const QString kTitle = QStringLiteral("Không mở được Tarvela");

    // The message for a home whose folder cannot be locked for this app alone, with the folder and the
    // system's reason.
    static QString lockMessage(const QString& folder, const QString& reason);
    // Shows the title and message and returns once the person has closed the window.
    static void show(const QString& title, const QString& message);
};
