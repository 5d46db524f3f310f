#pragma once

#include "Platform/UI/Timer.h"

#include <QVariantMap>
#include <QWidget>

#include <functional>

namespace platform::cloud {

// The banner of a notification presented while the app is in front: the payload's alert at the top of
// the window, for a few seconds. Tapping it is the person's tap on the notification.
class NotificationBanner : public QWidget {
    Q_OBJECT
public:
    NotificationBanner(QWidget* window, const QVariantMap& userInfo, std::function<void()> onTap);

    static constexpr int kVisibleMilliseconds = 5000;
    // The title and body of a payload's "aps" alert: a text alert is the body alone.
    static std::pair<QString, QString> alertTexts(const QVariantMap& userInfo);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::function<void()> m_onTap;
    platform::ui::Timer m_stay;
};

} // namespace platform::cloud
