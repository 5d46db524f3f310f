#pragma once

#include "Platform/UI/DeviceProfile.h"
#include "Platform/UI/InterfaceStyle.h"

#include <QPointer>
#include <QWidget>

#include <memory>

namespace platform::ui {

class ViewController;

// The phone's screen: a fixed-size window of the device profile's size in points. It shows one root screen,
// the presented screens above it and the overlays (progress, toast) above everything. The key window is the
// one the app shows its screens in.
class Window : public QWidget {
    Q_OBJECT
public:
    explicit Window(const DeviceProfile& profile = DeviceProfile::current());
    ~Window() override;

    static Window* keyWindow();
    bool isKeyWindow() const { return keyWindow() == this; }
    void makeKey();
    void makeKeyAndVisible();

    ViewController* rootViewController() const;
    // The old root disappears and is released with everything it presents.
    void setRootViewController(std::unique_ptr<ViewController> root);
    // From the root: a navigation controller's visible screen, a tab bar controller's selected screen, a
    // presented screen, as long as there is one.
    ViewController* topMostViewController() const;

    const DeviceProfile& deviceProfile() const { return m_profile; }
    QMarginsF safeAreaInsets() const { return m_profile.safeArea; }
    QRectF safeAreaFrame() const;

    InterfaceStyle overrideInterfaceStyle() const { return m_styleOverride; }
    void setOverrideInterfaceStyle(InterfaceStyle style);
    InterfaceStyle effectiveInterfaceStyle() const;

    // Overlays (progress, toasts) stay above every presented screen.
    static void markAsOverlay(QWidget* widget);
    void bringOverlaysToFront();

signals:
    void interfaceStyleChanged();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    DeviceProfile m_profile;
    QPointer<ViewController> m_root;
    InterfaceStyle m_styleOverride = InterfaceStyle::Unspecified;
};

} // namespace platform::ui
