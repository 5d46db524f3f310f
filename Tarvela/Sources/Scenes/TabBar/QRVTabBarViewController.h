#pragma once

#include "Platform/UI/TabBarController.h"
#include "Scenes/TabBar/QRVTabBarIndex.h"

#include <array>

// The app's main screen once a licence class is known: the learning dashboard, the driving-school directory
// and the About screen, each at the root of its own navigation stack. A new one (with new tab screens) is
// made every time something makes it the window's root; the navigation hub points to the latest.
class QRVTabBarViewController : public platform::ui::TabBarController {
    Q_OBJECT
public:
    // Tab position i shows the screen of the i-th case.
    static constexpr std::array<QRVTabBarIndex, 3> kTabOrder = {
        QRVTabBarIndex::learning, QRVTabBarIndex::teacherReview, QRVTabBarIndex::setting};

    // Three empty navigation stacks with their tab items; the screens come when the view loads.
    explicit QRVTabBarViewController(QObject* parent = nullptr);
    ~QRVTabBarViewController() override;

    // Puts the screen of each tab's case at the root of that tab's navigation stack. A screen its storyboard
    // cannot make leaves the tab empty.
    virtual void setUpTabScreens();

protected:
    void viewDidLoad() override;
};
