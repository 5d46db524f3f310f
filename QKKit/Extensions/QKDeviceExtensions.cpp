/*
 * Answers device and screen questions from three sources: the device profile captured once by
 * mainScreen, the host system through QSysInfo, uname and QTimeZone, and the key window for the
 * safe area. Most answers are computed in function-local statics on the first call and returned
 * unchanged afterwards. The screen classes are derived from the cached size and scale by the same
 * screenClasses function callers can use directly. Orientation is simulated: the interface is
 * always portrait, and the device orientation turns from unknown to portrait once the file-level
 * flag is set, and it is never cleared.
 */
#include "QKKit/Extensions/QKDeviceExtensions.h"

#include "Platform/UI/DeviceProfile.h"
#include "Platform/UI/Window.h"

#include <QCryptographicHash>
#include <QSysInfo>
#include <QTimeZone>
#include <QUuid>

#include <sys/utsname.h>

using platform::ui::DeviceProfile;
using platform::ui::Window;

namespace {

// The profile is captured on the first call, so later changes to the current device profile are
// not seen by any method that reads it through here.
const DeviceProfile& mainScreen() {
    static const DeviceProfile profile = DeviceProfile::current();
    return profile;
}

// Set only by beginGeneratingDeviceOrientationNotifications; nothing in this file sets it back to
// false.
bool g_generatingOrientation = false;

} // namespace

QKDeviceExtensions::ScreenClasses QKDeviceExtensions::screenClasses(QSizeF screenSize, qreal screenScale) {
    const qreal height = screenSize.height();
    ScreenClasses c;
    // Exact comparisons of the height in points: a height such as 844 matches no class, and every
    // flag stays false.
    c.isiPhone_35 = height == 480;
    c.isiPhone_40 = height == 568;
    c.isiPhone_47 = height == 667;
    c.isiPhone_55 = height == 736;
    c.isiPhone_58 = height == 812;
    // The height 896 alone cannot tell these two families apart; scale 2 or 3 does, and any other
    // scale leaves both false.
    c.isiPhone_61 = height == 896 && screenScale == 2;
    c.isiPhone_65 = height == 896 && screenScale == 3;
    c.isiPhone_Notch = c.isiPhone_58 || c.isiPhone_61 || c.isiPhone_65;
    return c;
}

int QKDeviceExtensions::majorVersion(const QString& versionText) {
    // section with 0, 0 keeps the text before the first dot, and toInt yields 0 when that text is
    // not a number: "13.4.1" gives "13" and 13, while "" or "beta" give 0.
    return versionText.section(u'.', 0, 0).toInt();
}

const std::optional<QString>& QKDeviceExtensions::deviceIdentify() {
    // The desktop's counterpart of "hw.machine" is the machine field of uname.
    static const std::optional<QString> identifier = []() -> std::optional<QString> {
        // Zero-initialised so the struct holds no garbage; a failing uname is cached as absent,
        // because the lambda runs only once.
        utsname name{};
        if (uname(&name) != 0)
            return std::nullopt;
        return QString::fromUtf8(name.machine);
    }();
    return identifier;
}

const QString& QKDeviceExtensions::platformName() {
    // QSysInfo reports "unknown" when it cannot name the product, and then the kernel's type and
    // version are used instead.
    static const QString name = QSysInfo::productType() != QLatin1String("unknown") ? QSysInfo::productType()
                                                                                    : QSysInfo::kernelType();
    return name;
}

const QString& QKDeviceExtensions::platformVersion() {
    static const QString version = QSysInfo::productVersion() != QLatin1String("unknown")
                                       ? QSysInfo::productVersion()
                                       : QSysInfo::kernelVersion();
    return version;
}

const QString& QKDeviceExtensions::deviceName() {
    static const QString model = mainScreen().model;
    return model;
}

const QString& QKDeviceExtensions::deviceUniqueID() {
    // Derived from the machine's identifier and the app's name, so it does not reveal the machine's own.
    static const QString identifier = [] {
        // Without a machine identifier a random UUID is used, so the value differs from one
        // process run to the next.
        const QByteArray machine = QSysInfo::machineUniqueId();
        if (machine.isEmpty())
            return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
        // The SHA-256 digest is 32 bytes; its first 16 bytes are read as a UUID and formatted
        // upper case without braces, 36 characters.
        const QByteArray digest =
            QCryptographicHash::hash(machine + QByteArrayLiteral("/Tarvela"), QCryptographicHash::Sha256);
        return QUuid::fromRfc4122(digest.left(16)).toString(QUuid::WithoutBraces).toUpper();
    }();
    return identifier;
}

const QString& QKDeviceExtensions::localTimezoneName() {
    // Cached on first use, so a change of the system time zone while running is not reflected.
    static const QString name = QString::fromUtf8(QTimeZone::systemTimeZoneId());
    return name;
}

bool QKDeviceExtensions::isIpad() {
    return mainScreen().idiom == DeviceProfile::Idiom::Pad;
}

bool QKDeviceExtensions::isIphone() {
    return mainScreen().idiom == DeviceProfile::Idiom::Phone;
}

int QKDeviceExtensions::iOSVersion() {
    // Read once from the cached platform version, so "13.4.1" yields 13 for the whole process; the
    // isiOS helpers compare against this.
    static const int version = majorVersion(platformVersion());
    return version;
}

QSizeF QKDeviceExtensions::screenSize() {
    return mainScreen().size;
}

qreal QKDeviceExtensions::screenScale() {
    return mainScreen().scale;
}

const QKDeviceExtensions::ScreenClasses& QKDeviceExtensions::mainScreenClasses() {
    // Computed once from the cached profile's size and scale.
    static const ScreenClasses classes = screenClasses(screenSize(), screenScale());
    return classes;
}

QMarginsF QKDeviceExtensions::safeAreaInset() {
    // keyWindow can return null, and then the inset is zero margins rather than an error.
    Window* window = Window::keyWindow();
    return window ? window->safeAreaInsets() : QMarginsF();
}

QRectF QKDeviceExtensions::safeAreaFrame() {
    Window* window = Window::keyWindow();
    return window ? window->safeAreaFrame() : QRectF();
}

// The phone window never turns.
QKDeviceExtensions::InterfaceOrientation QKDeviceExtensions::interfaceOrientation() {
    return InterfaceOrientation::portrait;
}

QKDeviceExtensions::DeviceOrientation QKDeviceExtensions::deviceOrientation() {
    return g_generatingOrientation ? DeviceOrientation::portrait : DeviceOrientation::unknown;
}

void QKDeviceExtensions::beginGeneratingDeviceOrientationNotifications() {
    g_generatingOrientation = true;
}
