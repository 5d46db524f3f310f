/*
 * Shows a notification payload as a rounded overlay near the top of the host window and removes
 * itself when m_stay fires or on a tap. alertTexts takes the title and body from the payload's
 * aps.alert. The constructor stacks labels for the app name, title and body, skipping empty ones,
 * and starts m_stay with a callback that hides and deletes the banner. A release inside the banner
 * cancels the timer, schedules deletion and then runs the tap callback once.
 */
#include "Platform/Cloud/NotificationBanner.h"

#include "Platform/UI/Font.h"
#include "Platform/UI/PlainLabel.h"
#include "Platform/UI/Window.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace platform::cloud {

using platform::ui::Font;

std::pair<QString, QString> NotificationBanner::alertTexts(const QVariantMap& userInfo) {
    const QVariant alert = userInfo.value(QStringLiteral("aps")).toMap().value(QStringLiteral("alert"));
    // A plain string alert is the body without a title: {"aps":{"alert":"Hi"}} gives ("", "Hi").
    if (alert.typeId() == QMetaType::QString)
        return {QString(), alert.toString()};
    // A dictionary alert supplies both texts; a missing alert or one of another type converts to
    // an empty map and gives two empty texts.
    const QVariantMap map = alert.toMap();
    return {map.value(QStringLiteral("title")).toString(), map.value(QStringLiteral("body")).toString()};
}

NotificationBanner::NotificationBanner(QWidget* window, const QVariantMap& userInfo,
                                       std::function<void()> onTap)
    : QWidget(window), m_onTap(std::move(onTap)) {
    setObjectName(QStringLiteral("notificationBanner"));
    platform::ui::Window::markAsOverlay(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 10, 14, 12);
    layout->setSpacing(2);
    const QString appName = QGuiApplication::applicationDisplayName();
    const auto [title, body] = alertTexts(userInfo);
    struct Line {
        QString text;
        const char* name;
        Font::Weight weight;
        int size;
    };
    for (const Line& line : {Line{appName.toUpper(), "notificationBannerApp", Font::Weight::Regular, 12},
                             Line{title, "notificationBannerTitle", Font::Weight::Semibold, 15},
                             Line{body, "notificationBannerBody", Font::Weight::Regular, 15}}) {
        // Empty texts get no label, so a string alert shows just the app name and the body.
        if (line.text.isEmpty())
            continue;
        auto* label = new platform::ui::PlainLabel(line.text, this);
        label->setObjectName(QLatin1String(line.name));
        label->setWordWrap(true);
        label->setFont(Font::system(line.size, line.weight));
        label->setStyleSheet(QStringLiteral("color: black;"));
        // The labels let clicks through, so the banner's own mouse handlers see every tap.
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        layout->addWidget(label);
    }
    // 8 pixels of margin on each side: a 390-wide window gives a 374-wide banner placed at x = 8.
    const int width = window->width() - 16;
    setFixedWidth(width);
    // With the width fixed, the height follows the wrapped labels.
    adjustSize();
    move(8, 50);
    // The timer takes seconds: 5000 ms becomes 5.0.
    m_stay.start(kVisibleMilliseconds / 1000.0, false, [this] {
        hide();
        deleteLater();
    });
    show();
    raise();
}

void NotificationBanner::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // Inset by half a pixel so the antialiased one-pixel outline lies wholly inside the widget.
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
    painter.fillPath(path, QColor(245, 245, 245, 245));
    painter.setPen(QColor(0, 0, 0, 30));
    painter.drawPath(path);
}

void NotificationBanner::mousePressEvent(QMouseEvent* event) {
    // Accepting the press keeps it from widgets behind the banner, and Qt sends the matching
    // release to the widget that accepted the press.
    event->accept();
}

void NotificationBanner::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    // A press dragged off the banner before release is not a tap.
    if (!rect().contains(event->position().toPoint()))
        return;
    // Cancelled so the timer cannot hide and delete the banner a second time.
    m_stay.invalidate();
    hide();
    deleteLater();
    // The callback is moved out first so it runs at most once; deleteLater defers destruction, so
    // this object is still valid while it runs.
    if (auto onTap = std::move(m_onTap))
        onTap();
}

} // namespace platform::cloud
