#pragma once

#include "Platform/Social/SocialError.h"

#include <QString>
#include <QVariantMap>

#include <functional>
#include <optional>

namespace platform::social {

class SocialLogin;

// A Facebook profile request. The stand-in knows the path "me": the person of the access token (the
// given one, else the current one), with the fields asked for in the "fields" parameter ("id", "name",
// "email"; "id,name" when none are asked; the e-mail address only when the token allows it). The answer
// arrives later on the main loop.
class GraphRequest {
public:
    using Completion =
        std::function<void(std::optional<QVariantMap> result, std::optional<SocialError> error)>;

    GraphRequest(QString graphPath, QVariantMap parameters, std::optional<QString> tokenString = std::nullopt)
        : m_path(std::move(graphPath)), m_parameters(std::move(parameters)), m_token(std::move(tokenString)) {
    }

    // service null: the process's.
    void start(Completion completion, SocialLogin* service = nullptr) const;

private:
    QString m_path;
    QVariantMap m_parameters;
    std::optional<QString> m_token;
};

} // namespace platform::social
