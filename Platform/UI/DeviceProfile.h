#pragma once

#include <QList>
#include <QMarginsF>
#include <QSizeF>
#include <QString>

#include <optional>

namespace platform::ui {

// The phone the window stands for: its screen in points, its scale and the insets its notch and home
// indicator take. Picked by the app's device variable (AppNames); the default is a 390 x 844 phone.
struct DeviceProfile {
    enum class Idiom { Phone, Pad };

    QString identifier; // the setting's value, for example "iphone-se"
    QString model;      // the generic model text, "iPhone" or "iPad"
    QSizeF size;
    qreal scale = 3;
    QMarginsF safeArea; // left, top, right, bottom
    Idiom idiom = Idiom::Phone;

    static DeviceProfile standard();
    static QList<DeviceProfile> all();
    static std::optional<DeviceProfile> named(const QString& identifier);
    // The profile the device variable names; the standard one when it is unset or unknown (logged).
    static DeviceProfile current();
};

} // namespace platform::ui
