#pragma once

#include "Platform/Cloud/ServiceOverlay.h"

#include <QString>

#include <functional>

namespace platform::ui {

class PlainLabel;
class Switch;

// The phone's settings page of this app, which the address "app-settings:" opens: the two choices the
// platform keeps for the app, notifications and tracking, each kept where the answer to its prompt is. It lies
// over the app's screens in the window; while it is there the app is in the background, as when a person
// goes to the phone's Settings, and its back button returns to the app where it was, which becomes active
// again and reads the choices as they are now.
class AppSettingsPage : public cloud::ServiceOverlay {
    Q_OBJECT
public:
    static inline const QString kTitle = QStringLiteral("Cài đặt");
    static inline const QString kNotificationsTitle = QStringLiteral("Thông báo");
    static inline const QString kTrackingTitle = QStringLiteral("Cho phép theo dõi");
    static inline const QString kNotKept =
        QStringLiteral("Không lưu được thay đổi, lựa chọn trước vẫn giữ nguyên. Hãy thử lại sau.");

    // Shows the page in the app's window; one already shown stays, in front. False with no window.
    static bool open();
    // The page on screen, if any.
    static AppSettingsPage* current();

    ~AppSettingsPage() override;

    // Closes the page and returns to the app.
    void close();

private:
    explicit AppSettingsPage(QWidget* host);
    // Keeps the person's choice, or puts the switch back and says so when it cannot be kept.
    void choose(Switch* control, bool on, const std::function<bool(bool on)>& keep);

    Switch* m_notifications = nullptr;
    Switch* m_tracking = nullptr;
    PlainLabel* m_notice = nullptr;
    bool m_inFront = false;
};

} // namespace platform::ui
