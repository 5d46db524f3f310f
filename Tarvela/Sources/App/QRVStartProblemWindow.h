#pragma once

#include <QString>

// Tells the person why the app does not start, in a window of its own: a problem met before the app has a
// window, which standard error alone would hide from anyone who started it from the desktop. The texts are
// shown as they stand, never as markup. Main thread only.
class QRVStartProblemWindow {
public:
    static inline const QString kTitle = QStringLiteral("Không mở được Tarvela");

    // The message for a home whose folder cannot be locked for this app alone: the folder, the cause in the
    // person's words with the system's own words after it (the system's reason, as InstanceLock gives it).
    static QString lockMessage(const QString& folder, const QString& reason);
    // The message for a home whose lock another Tarvela holds that does not answer (it hangs): what seems to
    // be so and what to do, with the home folder.
    static QString notAnsweringMessage(const QString& home);
    // The message for an app whose own files are missing or damaged: to reinstall it, and below, for whoever
    // helps them, the folder of those files and what is wrong with which.
    static QString damagedAppMessage(const QString& folder, const QString& technicalCause);
    // Shows the title and message and returns once the person has closed the window.
    static void show(const QString& title, const QString& message);
};
