#pragma once

#include <QString>

// Tells the learner, with a short toast over the first screen, that the settings file did not read at this
// start and what the app did about it: the settings of the last good copy are back, or they start over. The
// store says so in the log where it happens; a start whose settings read says nothing, and a later splash of
// the same session says nothing more. From the first screen on, it also tells once a session that a change
// could not be saved (a full disk), whenever that happens first. Main thread only.
class QRVSettingsNotice {
public:
    static inline const QString kRestoredTitle = QStringLiteral("Đã khôi phục cài đặt");
    static inline const QString kRestoredMessage =
        QStringLiteral("Tệp cài đặt bị hỏng nên ứng dụng dùng lại bản lưu gần nhất.");
    static inline const QString kLostTitle = QStringLiteral("Không đọc được cài đặt");
    static inline const QString kLostMessage =
        QStringLiteral("Tệp cài đặt bị hỏng nên ứng dụng bắt đầu lại với cài đặt mặc định.");
    static inline const QString kNotSavedTitle = QStringLiteral("Không lưu được thay đổi");
    static inline const QString kNotSavedMessage =
        QStringLiteral("Bộ nhớ máy có thể đã đầy: thay đổi vừa rồi chưa được lưu, dữ liệu đã lưu trước đó vẫn "
                       "được giữ nguyên.");

    // The splash has handed over to the first screen.
    static void firstScreenShown();
};
