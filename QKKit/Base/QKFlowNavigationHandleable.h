#pragma once

#include "QKKit/Base/QKObjectProtocol.h"
#include "QKKit/Base/QKPresentingConfigurationProtocol.h"

#include <memory>

// A screen shown through QKGUIManager: it keeps the configuration it was shown with and closes itself by it.
class QKFlowNavigationHandleable : public QKObjectProtocol {
public:
    virtual std::shared_ptr<QKPresentingConfigurationProtocol> presentingConfiguration() const = 0;
    virtual void
    setPresentingConfiguration(const std::shared_ptr<QKPresentingConfigurationProtocol>& configuration) = 0;
    virtual void closeScene() = 0;
};
