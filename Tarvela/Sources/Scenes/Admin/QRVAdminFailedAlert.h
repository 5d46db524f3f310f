#pragma once

#include "Platform/Cloud/CloudError.h"

#include <QString>

#include <optional>

namespace platform::ui {
class ViewController;
}

// How the moderation screens say that a write or delete did not happen: the alert "Failed" with the
// service's reason and an "OK" button. A read that did not happen is said in the list's failed row.
class QRVAdminFailedAlert {
public:
    static inline const QString kTitle = QStringLiteral("Failed");

    // The reason shown: the error's description, else a general one.
    static QString reason(const std::optional<platform::cloud::CloudError>& error);
    // The reason a failed read gives: the error's description, else none.
    static QString readFailureReason(const std::optional<platform::cloud::CloudError>& error);
    // Presented animated from the screen, when there is one.
    static void present(platform::ui::ViewController* screen,
                        const std::optional<platform::cloud::CloudError>& error);
};
