#pragma once

#include "Platform/Foundation/SafeFile.h"

#include <QString>

// Tells the learner, with a short toast over the first screen, that the settings file did not read at this
// start and what the app did about it: the settings of the last good copy are back, or they start over. The
// store says so in the log where it happens; a start whose settings read says nothing, and a later splash of
// the same session says nothing more. From the first screen on, it also tells once a session that a change
// could not be saved, by its cause (a full disk, a folder that cannot be written, other), whenever that
// happens first. Main thread only.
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
    static inline const QString kNotWritableMessage = QStringLiteral(
        "Không ghi được vào thư mục dữ liệu của ứng dụng (thư mục chỉ cho đọc hoặc bạn không có "
        "quyền ghi): thay đổi vừa rồi chưa được lưu, dữ liệu đã lưu trước đó vẫn được giữ nguyên.");
    static inline const QString kNotSavedOtherMessage = QStringLiteral(
        "Ổ đĩa gặp lỗi khi ghi: thay đổi vừa rồi chưa được lưu, dữ liệu đã lưu trước đó vẫn được "
        "giữ nguyên.");
    // The message of a change not saved, for its cause.
    static const QString& notSavedMessage(platform::safefile::Refusal refusal);

    // The splash has handed over to the first screen.
    static void firstScreenShown();
};
