#pragma once

#include "QKKit/Base/QKFlowNavigationHandleable.h"

#include <memory>

namespace platform::ui {
class ViewController;
}

// The program's part of the kit's flow protocol, shared by every screen that adopts it: the screen keeps the
// configuration it was shown with and closes by its presenting source. A screen inherits this beside its
// screen base class.
class QRVFlowNavigationHandleable : public QKFlowNavigationHandleable {
public:
    std::shared_ptr<QKPresentingConfigurationProtocol> presentingConfiguration() const override {
        return m_presentingConfiguration;
    }
    void setPresentingConfiguration(
        const std::shared_ptr<QKPresentingConfigurationProtocol>& configuration) override {
        m_presentingConfiguration = configuration;
    }
    // The close rule for this screen (see the static form).
    void closeScene() override;

    // The close rule: navigationEmbedded pops the top screen of the screen's navigation controller and
    // modalView dismisses that navigation controller, both animated and only when there is one;
    // asRootViewController makes a new main tab bar the window's root. No configuration: nothing.
    static void closeScene(platform::ui::ViewController* screen,
                           const QKPresentingConfigurationProtocol* configuration);

private:
    std::shared_ptr<QKPresentingConfigurationProtocol> m_presentingConfiguration;
};
