// How a failed call to the hosted services is told to the person, for every kind of failure the services
// answer: what the person sent was refused, too much was sent in a short time (with the wait), the device is
// full, or the service was out of reach.
#include "Managers/QRVCloudFailure.h"

#include <QSet>

#include <gtest/gtest.h>

namespace {

using platform::cloud::CloudError;
using Code = CloudError::Code;

TEST(CloudFailureTest, EveryKindOfFailureIsToldAsWhatItIs) {
    const QString refused = "Từ chối";
    const QString unreachable = "Không kết nối được";
    struct Case {
        const char* what;
        std::optional<CloudError> error;
        QString says;
    };
    const std::vector<Case> cases = {
        {"invalid argument", CloudError::invalidArgument("no"), refused},
        {"a named field", CloudError::invalidField("address", "too long"), refused},
        {"not found", CloudError::notFound("gone"), refused},
        {"already exists", CloudError(Code::AlreadyExists, "there"), refused},
        {"permission denied", CloudError::permissionDenied(), refused},
        {"unauthenticated", CloudError(Code::Unauthenticated, "who"), refused},
        {"too many, 6 minutes 5 seconds", CloudError::resourceExhausted("busy", 365),
         "Bạn đã gửi quá nhiều trong thời gian ngắn. Vui lòng thử lại sau 7 phút."},
        {"too many, a minute", CloudError::resourceExhausted("busy", 60),
         "Bạn đã gửi quá nhiều trong thời gian ngắn. Vui lòng thử lại sau 1 phút."},
        {"too many, a moment", CloudError::resourceExhausted("busy", 0.2),
         "Bạn đã gửi quá nhiều trong thời gian ngắn. Vui lòng thử lại sau 1 phút."},
        {"too many, no wait given", CloudError(Code::ResourceExhausted, "busy"),
         "Bạn đã gửi quá nhiều trong thời gian ngắn. Vui lòng thử lại sau ít phút."},
        {"unavailable", CloudError::unavailable(), unreachable},
        {"internal", CloudError::internal(), unreachable},
        {"no answer at all", std::nullopt, unreachable},
        {"storage full", CloudError::storageFull("full"), QRVCloudFailure::kStorageFullMessage},
    };
    QSet<int> told;
    for (const Case& c : cases) {
        EXPECT_EQ(QRVCloudFailure::message(c.error, refused, unreachable), c.says) << c.what;
        if (c.error)
            told.insert(int(c.error->code()));
    }
    // A kind of failure added to the services is added here too.
    for (int code = 0; code <= int(Code::StorageFull); ++code)
        EXPECT_TRUE(told.contains(code)) << "code " << code << " is not pinned";
}

} // namespace
