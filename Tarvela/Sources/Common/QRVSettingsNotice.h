#pragma once

#include "Platform/Foundation/SafeFile.h"

#include <QString>

// Tells the learner, in an alert with OK over the first screen, that the settings file did not read or was
// missing at this start and what the app did about it: the settings of the last good copy are back, or they
// start over. The store says so in the log where it happens; a start whose settings read says nothing, and a
// later splash of the same session says nothing more. From the first screen on, it also tells, by its cause
// (a full disk, a folder that cannot be written, other), that settings could not be saved: once for what
// failed before the first screen or the first change that fails, saying that changes are not kept until the
// cause is gone; then again for a change that fails after the learner closed that notice (while it is up,
// further failures add nothing). A write the app makes by itself (the page a topic was left on) is told as
// settings not written, and only when nothing was told yet: the learner changed nothing. Main thread only.
class QRVSettingsNotice {
public:
    static inline const QString kRestoredTitle = QStringLiteral("Đã khôi phục cài đặt");
    static inline const QString kRestoredMessage =
        QStringLiteral("Tệp cài đặt bị hỏng nên ứng dụng dùng lại bản lưu gần nhất.");
    static inline const QString kRestoredMissingMessage =
        QStringLiteral("Không tìm thấy tệp cài đặt nên ứng dụng dùng lại bản lưu gần nhất. Thay đổi cuối cùng "
                       "của bạn có thể không có trong bản này.");
    static inline const QString kLostTitle = QStringLiteral("Không đọc được cài đặt");
    static inline const QString kLostMessage =
        QStringLiteral("Tệp cài đặt bị hỏng nên ứng dụng bắt đầu lại với cài đặt mặc định.");
    static inline const QString kLostMissingMessage =
        QStringLiteral("Không tìm thấy tệp cài đặt và bản lưu gần nhất cũng bị hỏng nên ứng dụng bắt đầu lại "
                       "với cài đặt mặc định.");
    static inline const QString kNotSavedTitle = QStringLiteral("Không lưu được thay đổi");

    // What is told of settings that could not be saved: the app's own writes (the launch's, found at the
    // start, or a later one such as the page a topic was left on: nothing the learner changed), the first
    // change of the session that fails, or a later one.
    enum class Moment { OwnWrite, FirstChange, LaterChange };
    // The message of settings not saved, for its cause and moment.
    static QString notSavedMessage(platform::safefile::Refusal refusal, Moment moment);

    // The splash has handed over to the first screen.
    static void firstScreenShown();
    static void resetForTesting();
};
