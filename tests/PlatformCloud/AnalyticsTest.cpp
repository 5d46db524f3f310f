/*
 * Tests for the Analytics and CrashReporter services of CloudServices, which append entries as
 * JSON lines to files under the test home and read them back through their static readEntries.
 * They check the order of entries and the fields an event carries, the offline and failNextCall
 * switches, that a reporter records nothing before start, that configure() hands out one shared
 * instance whose reporter is already started, and that a report cut short by a full disk leaves
 * later lines readable.
 */
#include "CloudTestSupport.h"
#include "Platform/Cloud/Analytics.h"
#include "Platform/Cloud/CrashReporter.h"
#include "support/FullDisk.h"
#include "support/TestHome.h"

#include <QFileInfo>

#include <QJsonArray>

#include <gtest/gtest.h>

using namespace cloudtest;

namespace {

// Six calls give six entries: setting the user ID and a property are entries of their own, and
// each event carries the ID and properties current when it was logged, so clearing noti_status
// removes it from events after that.
TEST(AnalyticsTest, EventsPropertiesAndUserAreAppendedAsJsonLines) {
    TestHome home;
    cloud::CloudServices services;
    auto& analytics = services.analytics();
    analytics.setUserID(QString("VENDOR-UUID"));
    analytics.setUserProperty(QString("YES"), "noti_status");
    analytics.logEvent("TAP_NEXT_QUESTION");
    analytics.logEvent("exam_finish",
                       {{"eva_mode", "Instantly"}, {"license_type", "B2"}, {"result_state", "PASSED"}});
    analytics.setUserProperty(std::nullopt, "noti_status");
    analytics.logEvent("TAP_RE_TAKE_EXAM");

    EXPECT_TRUE(analytics.filePath().startsWith(home.path()));
    const auto entries = cloud::Analytics::readEntries(analytics.filePath());
    ASSERT_EQ(entries.size(), 6u);
    EXPECT_EQ(entries[0]["type"].toString(), "userID");
    EXPECT_EQ(entries[0]["value"].toString(), "VENDOR-UUID");
    EXPECT_EQ(entries[1]["name"].toString(), "noti_status");
    EXPECT_EQ(entries[2]["name"].toString(), "TAP_NEXT_QUESTION");
    EXPECT_EQ(entries[2]["userID"].toString(), "VENDOR-UUID");
    EXPECT_EQ(entries[2]["userProperties"].toObject()["noti_status"].toString(), "YES");
    EXPECT_EQ(entries[3]["parameters"].toObject()["result_state"].toString(), "PASSED");
    EXPECT_TRUE(entries[4]["value"].isNull());
    EXPECT_FALSE(entries[5]["userProperties"].toObject().contains("noti_status"));

    // Another process appends to the same file.
    cloud::CloudServices other;
    // A second CloudServices in the same home writes to the same file, which grows from six
    // entries to seven.
    other.analytics().logEvent("APP_REVIEW_ALERT_DID_SHOW");
    EXPECT_EQ(cloud::Analytics::readEntries(analytics.filePath()).size(), 7u);
}

TEST(AnalyticsTest, OfflineEntriesWaitAndFailedOnesAreLost) {
    TestHome home;
    cloud::CloudServices services;
    auto& analytics = services.analytics();
    // An entry logged offline is held back; after going online it lands before later ones, while
    // B, which met the injected failure, is dropped.
    analytics.switches().setOffline(true);
    analytics.logEvent("A");
    EXPECT_TRUE(cloud::Analytics::readEntries(analytics.filePath()).empty());
    analytics.switches().setOffline(false);
    analytics.switches().failNextCall();
    analytics.logEvent("B");
    analytics.logEvent("C");
    const auto entries = cloud::Analytics::readEntries(analytics.filePath());
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0]["name"].toString(), "A");
    EXPECT_EQ(entries[1]["name"].toString(), "C");
}

TEST(CrashReporterTest, StartsOnceAndRecordsReports) {
    TestHome home;
    cloud::CloudServices services;
    auto& reporter = services.crashReports();
    reporter.record("before start"); // not started: ignored
    reporter.start();
    // The second start adds no entry, which is why two entries are expected.
    reporter.start();
    reporter.record("Không mở được tệp");
    const auto entries = cloud::CrashReporter::readEntries(reporter.filePath());
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0]["type"].toString(), "start");
    EXPECT_EQ(entries[1]["reason"].toString(), "Không mở được tệp");
}

TEST(CrashReporterTest, TheLaunchConfigurationStartsItOnce) {
    TestHome home;
    // configure() returns the same object on every call with its reporter started; the entries are
    // read before resetShared drops it.
    auto& configured = cloud::CloudServices::configure();
    EXPECT_EQ(&cloud::CloudServices::configure(), &configured);
    EXPECT_TRUE(configured.crashReports().isStarted());
    const auto entries = cloud::CrashReporter::readEntries(configured.crashReports().filePath());
    cloud::CloudServices::resetShared();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0]["type"].toString(), "start");
    EXPECT_FALSE(cloud::CloudServices().crashReports().isStarted()); // only the configured instance starts
}

// A report cut short by a full disk is lost, but no other: the next report, once there is room, starts a
// line of its own rather than finish the cut one.
TEST(CrashReporterTest, AReportCutShortByAFullDiskCostsNoOther) {
    TestHome home;
    // Mounts a small file system under the home's disk folder; the test is skipped where mounting
    // is not allowed.
    SmallDisk disk(home.filePath("disk"));
    if (!disk.mounted())
        GTEST_SKIP() << "this process may not mount a file system";
    cloud::CrashReporter reporter(home.filePath("disk/crashreports.jsonl"));
    reporter.start();
    // Size after the start entry, used to show that part of the long report reached the file.
    const qint64 started = QFileInfo(reporter.filePath()).size();
    disk.fill();
    // Longer than the room left in the file's last block: the write stops part way.
    reporter.record(QString(8000, QLatin1Char('x')));
    ASSERT_GT(QFileInfo(reporter.filePath()).size(), started) << "no part of the report was written";
    disk.free();
    // After space is freed this report must begin on a fresh line, so readEntries finds exactly
    // the start entry and this one.
    reporter.record("Không mở được tệp");
    const auto entries = cloud::CrashReporter::readEntries(reporter.filePath());
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0]["type"].toString(), "start");
    EXPECT_EQ(entries[1]["reason"].toString(), "Không mở được tệp");
}

} // namespace
