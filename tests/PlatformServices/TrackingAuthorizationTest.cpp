#include "Platform/Ads/TrackingAuthorization.h"
#include "Platform/Ads/AdsService.h"
#include "ServicesTestSupport.h"

#include <QRegularExpression>

namespace ads = platform::ads;
using Status = ads::TrackingAuthorization::Status;

namespace {

using TrackingTest = ServicesTest;

const QString kZeroIdentifier = "00000000-0000-0000-0000-000000000000";

TEST_F(TrackingTest, ThePromptIsAnsweredOnceAndTheAnswerKept) {
    for (const bool allow : {true, false}) {
        SCOPED_TRACE(allow ? "allowed" : "denied");
        TestHome caseHome;
        EXPECT_EQ(ads::TrackingAuthorization::status(), Status::NotDetermined);
        EXPECT_EQ(ads::TrackingAuthorization::advertisingIdentifier(), kZeroIdentifier);

        QList<Status> answers;
        ads::TrackingAuthorization::requestAuthorization([&](Status s) { answers << s; });
        ads::TrackingAuthorization::requestAuthorization([&](Status s) { answers << s; });
        ASSERT_TRUE(waitFor([&] { return find("trackingAllowButton") != nullptr; }));
        tap(allow ? "trackingAllowButton" : "trackingDenyButton");
        ASSERT_TRUE(waitFor([&] { return answers.size() == 2; }));
        const Status expected = allow ? Status::Authorized : Status::Denied;
        EXPECT_EQ(answers, QList<Status>({expected, expected}));
        EXPECT_EQ(ads::TrackingAuthorization::status(), expected);

        // Asked again: the kept answer, no prompt.
        ads::TrackingAuthorization::requestAuthorization([&](Status s) { answers << s; });
        ASSERT_TRUE(waitFor([&] { return answers.size() == 3; }));
        EXPECT_EQ(answers.last(), expected);
        EXPECT_FALSE(find("trackingAllowButton"));

        const QString identifier = ads::TrackingAuthorization::advertisingIdentifier();
        if (allow) {
            EXPECT_TRUE(QRegularExpression("^[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}$")
                            .match(identifier)
                            .hasMatch());
            EXPECT_NE(identifier, kZeroIdentifier);
            EXPECT_EQ(ads::TrackingAuthorization::advertisingIdentifier(), identifier);
        } else {
            EXPECT_EQ(identifier, kZeroIdentifier);
        }
        const QString hash = ads::AdsService::partnerTestDeviceHash();
        EXPECT_TRUE(QRegularExpression("^[0-9a-f]{40}$").match(hash).hasMatch());
        EXPECT_EQ(ads::AdsService::partnerTestDeviceHash(), hash);
    }
}

} // namespace
