/*
 * Closes a screen according to the presenting source stored in its configuration: it pops the
 * screen, dismisses it, or replaces the window's root with the main tab bar. The member form finds
 * the screen by casting itself.
 */
#include "Common/QRVFlowNavigationHandleable.h"

#include "Common/QRVGUIManager.h"
#include "Platform/UI/NavigationController.h"
#include "QKKit/Base/QKPresentingConfigurationProtocol.h"

void QRVFlowNavigationHandleable::closeScene() {
    // The cast yields a screen only when the concrete object also inherits ViewController.
    // Otherwise it is null and nothing closes.
    closeScene(dynamic_cast<platform::ui::ViewController*>(this), m_presentingConfiguration.get());
}

void QRVFlowNavigationHandleable::closeScene(platform::ui::ViewController* screen,
                                             const QKPresentingConfigurationProtocol* configuration) {
    if (!screen || !configuration)
        return;
    // The switch has no default, so a source other than these three returns without acting.
    switch (configuration->presentingSource()) {
    case QKCommonPresentingSource::navigationEmbedded:
        if (platform::ui::NavigationController* navigation = screen->navigationController())
            navigation->popViewController(true);
        return;
    case QKCommonPresentingSource::modalView:
        if (platform::ui::NavigationController* navigation = screen->navigationController())
            navigation->dismiss(true);
        return;
    case QKCommonPresentingSource::asRootViewController:
        QRVGUIManager::showRootViewController();
        return;
    }
}
