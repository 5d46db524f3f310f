#pragma once

#include <QMarginsF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <optional>

// Facts about the device and its screen. The properties are read once, on first use, and kept for the life of
// the process; the safe area and the orientations are read live on every call. The main screen is the phone
// the window stands for (its device profile), in points.
class QKDeviceExtensions {
public:
    // The phone platform's raw values.
    enum class InterfaceOrientation {
        unknown = 0,
        portrait = 1,
        portraitUpsideDown = 2,
        landscapeLeft = 4,
        landscapeRight = 3
    };
    enum class DeviceOrientation {
        unknown = 0,
        portrait,
        portraitUpsideDown,
        landscapeLeft,
        landscapeRight,
        faceUp,
        faceDown
    };

    // The screen-size classes of the phone families, from the screen height and (for 896) the scale only.
    struct ScreenClasses {
        bool isiPhone_35 = false; // 480
        bool isiPhone_40 = false; // 568
        bool isiPhone_47 = false; // 667
        bool isiPhone_55 = false; // 736
        bool isiPhone_58 = false; // 812
        bool isiPhone_61 = false; // 896 at scale 2
        bool isiPhone_65 = false; // 896 at scale 3
        bool isiPhone_Notch = false;
    };
    static ScreenClasses screenClasses(QSizeF screenSize, qreal screenScale);
    // The number before the first "." ("13.4.1" gives 13); 0 when there is none.
    static int majorVersion(const QString& versionText);

    // The hardware model identifier, as the system's "hw.machine" setting names it.
    static const std::optional<QString>& deviceIdentify();
    static const QString& platformName();
    static const QString& platformVersion();
    // The generic model ("iPhone", "iPad"), never a name the owner gave the device.
    static const QString& deviceName();
    // Stable for this app on this machine; a fresh one per run when the machine has no identifier.
    static const QString& deviceUniqueID();
    static const QString& localTimezoneName();
    static bool isIpad();
    static bool isIphone();
    static int iOSVersion();
    static bool isiOS_7_AndLate() { return iOSVersion() >= 7; }
    static bool isiOS_8_AndLate() { return iOSVersion() >= 8; }
    static bool isiOS_9_AndLate() { return iOSVersion() >= 9; }
    static bool isiOS_10_AndLate() { return iOSVersion() >= 10; }
    static bool isiOS_11_AndLate() { return iOSVersion() >= 11; }
    static bool isiOS_12_AndLate() { return iOSVersion() >= 12; }
    static QSizeF screenSize();
    static qreal screenScale();
    static bool isiPhone_35() { return mainScreenClasses().isiPhone_35; }
    static bool isiPhone_40() { return mainScreenClasses().isiPhone_40; }
    static bool isiPhone_47() { return mainScreenClasses().isiPhone_47; }
    static bool isiPhone_55() { return mainScreenClasses().isiPhone_55; }
    static bool isiPhone_58() { return mainScreenClasses().isiPhone_58; }
    static bool isiPhone_61() { return mainScreenClasses().isiPhone_61; }
    static bool isiPhone_65() { return mainScreenClasses().isiPhone_65; }
    static bool isiPhone_Notch() { return mainScreenClasses().isiPhone_Notch; }

    // The key window's; zero without a key window.
    static QMarginsF safeAreaInset();
    static QRectF safeAreaFrame();
    static InterfaceOrientation interfaceOrientation();
    // Unknown until orientation notifications are asked for, as on the phone.
    static DeviceOrientation deviceOrientation();
    static void beginGeneratingDeviceOrientationNotifications();

private:
    static const ScreenClasses& mainScreenClasses();
};
