#pragma once

#include "Common/QRVFlowNavigationHandleable.h"
#include "Common/QRVPresentingConfiguration.h"
#include "Common/QRVStoryboard.h"
#include "QKKit/Base/QKViewController.h"

#include <QString>

#include <memory>
#include <utility>
#include <vector>

// A plain screen that adopts the program's close rule; tests put it in a storyboard under the identifier of a
// screen that does not exist yet, to see what the opener shows and how.
class ProbeScreen : public QKViewController, public QRVFlowNavigationHandleable {
public:
    explicit ProbeScreen(QString identifier = {}) : identifier(std::move(identifier)) {}
    std::shared_ptr<QRVPresentingConfiguration> configuration() const {
        return std::dynamic_pointer_cast<QRVPresentingConfiguration>(presentingConfiguration());
    }
    const QString identifier;
};

// Registers probe screens for a test and takes them out again afterwards (an empty factory makes nothing), so
// later tests of the program see the storyboards as they were.
class ProbeRegistrations {
public:
    ProbeRegistrations() = default;
    ProbeRegistrations(const ProbeRegistrations&) = delete;
    ProbeRegistrations& operator=(const ProbeRegistrations&) = delete;
    ~ProbeRegistrations() {
        for (const auto& [storyboard, identifier] : m_registered)
            storyboard.registerScreen(identifier, {});
    }

    void add(QRVStoryboard storyboard, const QString& identifier) {
        storyboard.registerScreen(identifier,
                                  [identifier] { return std::make_unique<ProbeScreen>(identifier); });
        m_registered.emplace_back(storyboard, identifier);
    }

private:
    std::vector<std::pair<QRVStoryboard, QString>> m_registered;
};

// The probe a container shows, if it is one.
inline ProbeScreen* probe(platform::ui::ViewController* screen) {
    return dynamic_cast<ProbeScreen*>(screen);
}
