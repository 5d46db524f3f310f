#pragma once

#include <QString>

// Tells the learner, with a short toast over the first screen, that the settings file did not read at this
// start and what the app did about it: the settings of the last good copy are back, or they start over. The
// store says so in the log where it happens; a start whose settings read says nothing, and a later splash of
// the same session says nothing more. Main thread only.
class QRVSettingsNotice {
public:
    static inline const QString kRestoredTitle = QStringLiteral("Đã khôi phục cài đặt");
    static inline const QString kRestoredMessage =
        QStringLiteral("Tệp cài đặt bị hỏng nên ứng dụng dùng lại bản lưu gần nhất.");
    static inline const QString kLostTitle = QStringLiteral("Không đọc được cài đặt");
    static inline const QString kLostMessage =
        QStringLiteral("Tệp cài đặt bị hỏng nên ứng dụng bắt đầu lại với cài đặt mặc định.");

    // The splash has handed over to the first screen.
    static void firstScreenShown();
};
