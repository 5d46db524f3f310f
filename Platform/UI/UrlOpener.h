#pragma once

#include <QList>
#include <QString>
#include <QUrl>

#include <functional>

namespace platform::ui {

// Opens addresses outside the app. Addresses that come from data (content, cloud records, notifications, web
// pages) open only with http or https; the telephone, mail, store and social-network addresses the program
// builds itself may use their own schemes too. Anything else is refused and logged. The desktop's opener does
// the opening, except on the offscreen platform (tests), where addresses are only recorded; the app's page of
// the settings ("app-settings:") is the platform's own and opens in the app's window everywhere.
class UrlOpener {
public:
    enum class Origin { Data, Program };
    using Handler = std::function<bool(const QUrl&)>;

    static bool canOpen(const QUrl& url, Origin origin = Origin::Data);
    // False when refused or when the opener fails. Without a handler, the phone's application addresses
    // (social network, store) are refused: a desktop has no such application, and the caller falls back.
    static bool open(const QUrl& url, Origin origin = Origin::Data);

    // Replaces the opener (a null handler restores the default).
    static void setHandler(Handler handler);
    // The desktop program that opens addresses (xdg-open where it is installed); once set, it is used on
    // every platform. When it fails, or there is none and Qt finds no browser either, the person is told,
    // with the address to copy.
    static void setDesktopOpener(const QString& program);
    // Every address handed to the opener since the start (or the last clear).
    static QList<QUrl> openedUrls();
    static void clearOpenedUrls();
};

} // namespace platform::ui
