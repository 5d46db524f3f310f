/*
 * Gives the reference-screen tests a base fixture: a window whose root is a navigation controller
 * over an empty QKViewController, with the tip, law and about storyboards told which screen
 * classes they can build. push builds a screen from one of those storyboards, hands it to
 * QRVGUIManager as an embedded push from the current top screen, runs the event loop once, and
 * returns the new top screen cast to the requested type. Tests reach the stack through the
 * non-owning navigation pointer, while the window owns the controller.
 */
#pragma once

#include "Common/QRVGUIManager.h"
#include "Common/QRVPresentingConfiguration.h"
#include "Common/QRVStoryboard.h"
#include "CustomUI/View/QRVNavigationController.h"
#include "Platform/UI/NavigationController.h"
#include "PlatformUI/UiTestSupport.h"
#include "QKAdKit/QKAdAccount.h"
#include "QKKit/Base/QKViewController.h"
#include "Scenes/Law/QRVLawChildViewController.h"
#include "Scenes/Law/QRVLawMasterViewController.h"
#include "Scenes/StudyGuide/QRV3BuocOnThiChildViewController.h"
#include "Scenes/StudyGuide/QRV3BuocOnThiMasterViewController.h"
#include "Scenes/Tip/QRVTipMasterViewController.h"
#include "Scenes/Tip/QRVTipPracticeViewController.h"
#include "Scenes/Tip/QRVTipTheoryViewController.h"

#include <memory>

// A shown window whose root stands for the learning dashboard (a plain screen in the app's navigation
// controller), with the reference screens in their storyboards.
class ReferenceScreenTest : public UiTest {
protected:
    // The base set-up runs first so that window exists before a root is given to it.
    void SetUp() override {
        UiTest::SetUp();
        const QRVStoryboard tip(QRVStoryboard::tip);
        tip.registerScreen<QRVTipMasterViewController>();
        tip.registerScreen<QRVTipTheoryViewController>();
        tip.registerScreen<QRVTipPracticeViewController>();
        const QRVStoryboard law(QRVStoryboard::law);
        law.registerScreen<QRVLawMasterViewController>();
        law.registerScreen<QRVLawChildViewController>();
        const QRVStoryboard about(QRVStoryboard::about);
        about.registerScreen<QRV3BuocOnThiMasterViewController>();
        about.registerScreen<QRV3BuocOnThiChildViewController>();
        // The raw pointer is taken before the move, because once the window takes the unique_ptr
        // it can no longer be read from it.
        auto navigation = std::make_unique<QRVNavigationController>(std::make_unique<QKViewController>());
        this->navigation = navigation.get();
        window->setRootViewController(std::move(navigation));
    }

    // Pushes a screen of the storyboard from the screen on top, as the dashboard's shortcuts do.
    template <class Screen> Screen* push(QRVStoryboard::Value storyboard) {
        // Gives null when the storyboard cannot build the type; EXPECT_NE records the failure, and
        // null is returned so that callers can ASSERT on it.
        auto screen = QKViewController::qk_instantiateFrom<Screen>(QRVStoryboard(storyboard));
        EXPECT_NE(screen, nullptr);
        if (!screen)
            return nullptr;
        screen->setHidesBottomBarWhenPushed(true);
        QRVGUIManager::showViewController(
            std::move(screen),
            std::make_shared<QRVPresentingConfiguration>(QKCommonPresentingSource::navigationEmbedded,
                                                         navigation->topViewController(), std::nullopt));
        // Lets the push finish on the event loop before the top screen is read.
        QCoreApplication::processEvents();
        // Null when the pushed screen did not end up on top, since the cast fails for any other
        // type.
        return qobject_cast<Screen*>(navigation->topViewController());
    }

    platform::ui::NavigationController* navigation = nullptr;
};
