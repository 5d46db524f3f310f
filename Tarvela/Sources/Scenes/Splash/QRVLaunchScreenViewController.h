#pragma once

#include "Platform/UI/ViewController.h"

#include <memory>

class QWidget;

// What the window shows while the app opens its files, before the splash can be made: the splash's own
// artwork, so that the change to the splash only brings the tracking card in, as a phone shows its launch
// screen before the app's code runs.
class QRVLaunchScreenViewController : public platform::ui::ViewController {
    Q_OBJECT
public:
    using platform::ui::ViewController::ViewController;

    // The artwork both screens show: the background, the app's name low on the screen and the tagline under
    // it. `appName` receives the name's label.
    static std::unique_ptr<QWidget> makeArtwork(QWidget** appName = nullptr);

protected:
    std::unique_ptr<QWidget> loadView() override;
};
