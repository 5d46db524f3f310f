/*
 * These tests cover the theme, haptics, colour and store-link helpers, which read and write the
 * shared settings. The Theme fixture resets the database configuration before and after each test
 * and clears the recorded haptics, while TestHome gives the test its own files. An interface style
 * is applied to the key window at once and stored as a number that survives a reload. A stored
 * value that maps to no style reads back as following the system. Light impacts are recorded only
 * while haptics are enabled, and the palette and store links are checked against the system
 * colours and https URLs.
 */
#include "Common/QRVColor.h"
#include "Common/QRVHapticFeedbackManager.h"
#include "Common/QRVStoreLinks.h"
#include "Common/QRVThemeManager.h"
#include "Data/QRVConfigurationManager.h"
#include "Data/QRVDatabaseManager.h"
#include "Platform/UI/Haptics.h"
#include "Platform/UI/Window.h"
#include "support/TestHome.h"

#include <QUrlQuery>

#include <gtest/gtest.h>

using platform::ui::Haptics;
using platform::ui::InterfaceStyle;

namespace {

class Theme : public ::testing::Test {
protected:
    Theme() {
        // The settings live in the shared database configuration, so clearing them here gives each
        // test the default style and haptics turned on.
        QRVDatabaseManager::shared().resetForTesting();
        Haptics::clearRecorded();
    }
    ~Theme() override { QRVDatabaseManager::shared().resetForTesting(); }

    TestHome home;
    QRVThemeManager& theme = QRVThemeManager::shared();
};

TEST_F(Theme, TheChosenStyleIsAppliedAtOnceAndRestoredAfterARestart) {
    EXPECT_EQ(theme.userInterfaceStyle(), InterfaceStyle::Unspecified);
    platform::ui::Window window;
    // The theme manager applies a style to the key window, so the window is made key before the
    // style is set.
    window.makeKey();

    theme.setUserInterfaceStyle(InterfaceStyle::Dark);
    EXPECT_EQ(window.overrideInterfaceStyle(), InterfaceStyle::Dark);
    EXPECT_EQ(window.effectiveInterfaceStyle(), InterfaceStyle::Dark);
    // Dark is stored as 2 and Unspecified as 0, as the two checks here show.
    EXPECT_EQ(QRVConfigurationManager::settingUserInterfaceStyle(), 2);

    QRVDatabaseManager::shared().resetForTesting(); // the next launch reads the settings file again
    EXPECT_EQ(theme.userInterfaceStyle(), InterfaceStyle::Dark);

    theme.setUserInterfaceStyle(InterfaceStyle::Unspecified);
    EXPECT_EQ(window.overrideInterfaceStyle(), InterfaceStyle::Unspecified);
    EXPECT_EQ(QRVConfigurationManager::settingUserInterfaceStyle(), 0);
}

TEST_F(Theme, WithoutAWindowTheStyleIsStillStored) {
    // With no key window, the setter can only store the value, and the getter reads it back from
    // the settings.
    ASSERT_EQ(platform::ui::Window::keyWindow(), nullptr);
    theme.setUserInterfaceStyle(InterfaceStyle::Light);
    EXPECT_EQ(theme.userInterfaceStyle(), InterfaceStyle::Light);
}

TEST_F(Theme, AStoredValueThatIsNoStyleFollowsTheSystem) {
    // Both 7 and -1 map to no style, so the getter falls back to following the system instead of
    // failing.
    QRVConfigurationManager::setSettingUserInterfaceStyle(7);
    EXPECT_EQ(theme.userInterfaceStyle(), InterfaceStyle::Unspecified);
    QRVConfigurationManager::setSettingUserInterfaceStyle(-1);
    EXPECT_EQ(theme.userInterfaceStyle(), InterfaceStyle::Unspecified);
}

TEST_F(Theme, OneLightImpactPerTapOnlyWhileHapticsAreOn) {
    QRVHapticFeedbackManager& haptics = QRVHapticFeedbackManager::shared();
    // The recordings are cleared only in the fixture constructor, so they add up across the whole
    // test.
    haptics.playLightImpact();
    EXPECT_EQ(Haptics::recordedImpacts(), QList<Haptics::Impact>({Haptics::Impact::Light}));

    QRVConfigurationManager::setIsHapticFeedbackDisabled(true);
    // While haptics are disabled, both calls are dropped and the count stays at the one recorded
    // earlier.
    haptics.playLightImpact();
    haptics.playLightImpact();
    EXPECT_EQ(Haptics::recordedImpacts().size(), 1);

    QRVConfigurationManager::setIsHapticFeedbackDisabled(false);
    haptics.playLightImpact();
    EXPECT_EQ(Haptics::recordedImpacts(),
              QList<Haptics::Impact>({Haptics::Impact::Light, Haptics::Impact::Light}));
}

TEST(Palette, TheScoreBandsStayTheSystemColoursInBothLooks) {
    using platform::ui::Color;
    using platform::ui::SystemColor;
    // Each app colour must resolve to the same value as its system colour in both the light and
    // the dark look.
    for (InterfaceStyle look : {InterfaceStyle::Light, InterfaceStyle::Dark}) {
        EXPECT_EQ(QRVColor::appGreen().resolved(look),
                  Color::system(SystemColor::SystemGreen).resolved(look));
        EXPECT_EQ(QRVColor::appYellow().resolved(look),
                  Color::system(SystemColor::SystemYellow).resolved(look));
        EXPECT_EQ(QRVColor::appRed().resolved(look), Color::system(SystemColor::SystemRed).resolved(look));
        EXPECT_EQ(QRVColor::appLabel().resolved(look), Color::system(SystemColor::Label).resolved(look));

        const QColor blue = QRVColor::appBlue().resolved(look);
        const QColor translucent = QRVColor::appBlueTranslucent().resolved(look);
        EXPECT_EQ(blue, Color::system(SystemColor::SystemBlue).resolved(look));
        EXPECT_EQ(translucent.rgb(), blue.rgb());
        // The tolerance allows for 8-bit rounding: 0.73 × 255 = 186.15, which is stored as 186,
        // and 186/255 is about 0.7294.
        EXPECT_NEAR(translucent.alphaF(), 0.73, 0.005);
        EXPECT_EQ(QRVColor::clear().resolved(look).alpha(), 0);
    }
    // appGreen counts as dynamic, meaning it follows the look instead of being fixed.
    EXPECT_TRUE(QRVColor::appGreen().isDynamic());
}

TEST(StoreLinks, BothStorePagesAreHttpsLinks) {
    // Both links must use https. The iOS path starts with /vn/ and ends with the app's store
    // identifier, while the Android link carries the package identifier as its "id" query item.
    const QUrl ios = QRVStoreLinks::iOSStoreURL();
    const QUrl android = QRVStoreLinks::androidStoreURL();
    EXPECT_EQ(ios.scheme(), "https");
    EXPECT_TRUE(ios.path().startsWith("/vn/")) << ios.toString().toStdString();
    EXPECT_TRUE(ios.path().endsWith(QRVStoreLinks::appStoreIdentifier()));
    EXPECT_EQ(android.scheme(), "https");
    EXPECT_EQ(QUrlQuery(android).queryItemValue("id"), QRVStoreLinks::packageIdentifier());
}

} // namespace
