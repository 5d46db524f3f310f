/*
 * Answers a Graph request for the signed-in person's own profile. start finds the service and
 * posts work to it. That work picks a token, checks the path, looks up the profile and the granted
 * permissions at the identity provider, and builds a map of the fields asked for. Only the paths
 * "me" and "/me" are served, and every error reaches the completion with no result.
 */
#include "Platform/Social/GraphRequest.h"

#include "Platform/Cloud/IdentityProvider.h"
#include "Platform/Foundation/MainQueue.h"
#include "Platform/Social/SocialLogin.h"

namespace platform::social {

namespace {

SocialError invalidRequest(const QString& description) {
    return {SocialError::Code::InvalidRequest, description};
}

} // namespace

void GraphRequest::start(Completion completion, SocialLogin* service) const {
    // A missing service is reported through mainqueue::async. The path, parameters and token are
    // captured by value, so the posted work does not depend on the request object.
    if (!service)
        service = SocialLogin::shared();
    if (!service) {
        platform::mainqueue::async([completion] {
            if (completion)
                completion(std::nullopt,
                           SocialError(SocialError::Code::Failed,
                                       QStringLiteral("The sign-in service is not configured.")));
        });
        return;
    }
    service->post([service, path = m_path, parameters = m_parameters, explicitToken = m_token, completion] {
        auto answer = [&](std::optional<QVariantMap> result, std::optional<SocialError> error) {
            if (completion)
                completion(std::move(result), std::move(error));
        };
        // A failure the service hands back takes precedence over every check below.
        if (auto failure = service->takeFailure())
            return answer(std::nullopt, failure);
        // A token set on the request wins; the current access token is used only when none is set,
        // and with neither the request fails as InvalidToken.
        std::optional<QString> token = explicitToken;
        if (!token && service->currentAccessToken())
            token = service->currentAccessToken()->tokenString;
        if (!token)
            return answer(
                std::nullopt,
                SocialError(SocialError::Code::InvalidToken,
                            QStringLiteral("An active access token must be used to query information "
                                           "about the current user.")));
        if (path != QStringLiteral("me") && path != QStringLiteral("/me"))
            return answer(std::nullopt, invalidRequest(QStringLiteral("Unsupported get request.")));
        // A token the provider does not recognise yields no profile, and the request fails with an
        // expired-session error.
        const auto profile = service->identityProvider().facebookProfile(*token);
        if (!profile)
            return answer(std::nullopt,
                          SocialError(SocialError::Code::InvalidToken,
                                      QStringLiteral("Error validating access token: The session has been "
                                                     "invalidated or has expired.")));
        const QStringList granted = service->identityProvider().facebookPermissions(*token);
        // Fields come from a comma-separated list with empty entries skipped, so "id,,email" gives
        // id and email. With no list, id and name are returned.
        QStringList fields =
            parameters.value(QStringLiteral("fields")).toString().split(',', Qt::SkipEmptyParts);
        if (fields.isEmpty())
            fields = {QStringLiteral("id"), QStringLiteral("name")};
        QVariantMap result;
        // Each field is trimmed, so "id, name" works. An email that is empty or not granted is
        // left out. The first unknown field ends the request with error #100, and everything built
        // so far is dropped.
        for (QString field : fields) {
            field = field.trimmed();
            if (field == QStringLiteral("id"))
                result.insert(field, profile->userID);
            else if (field == QStringLiteral("name"))
                result.insert(field, profile->name);
            else if (field == QStringLiteral("email")) {
                // The profile leaves out what the person has not given or the token does not allow.
                if (!profile->email.isEmpty() && granted.contains(field))
                    result.insert(field, profile->email);
            } else
                return answer(std::nullopt,
                              invalidRequest(QStringLiteral("(#100) Tried accessing nonexisting "
                                                            "field (%1)")
                                                 .arg(field)));
        }
        answer(result, std::nullopt);
    });
}

} // namespace platform::social
