/*
 * Tests QKDeviceExtensions, aliased D. It covers how a screen's point size and scale map to the
 * fixed phone classes, parsing a major version, main-screen facts compared with
 * DeviceProfile::current(), and safe-area queries that follow the key window. classesOf flattens a
 * ScreenClasses into the names of its true flags, so a whole result compares as one list.
 */
#include "QKKit/Extensions/QKDeviceExtensions.h"
#include "Platform/UI/DeviceProfile.h"
#include "Platform/UI/Window.h"
#include "QKKit/Manager/QKGUIManager.h"
#include "support/TestHome.h"

#include <QUuid>

#include <gtest/gtest.h>

using D = QKDeviceExtensions;
using platform::ui::DeviceProfile;

namespace {

// The classes that hold, by name.
QStringList classesOf(const D::ScreenClasses& c) {
    QStringList names;
    // The order is fixed, so each expected list in the tests follows it.
    const std::pair<bool, const char*> all[] = {
        {c.isiPhone_35, "35"}, {c.isiPhone_40, "40"}, {c.isiPhone_47, "47"}, {c.isiPhone_55, "55"},
        {c.isiPhone_58, "58"}, {c.isiPhone_61, "61"}, {c.isiPhone_65, "65"}, {c.isiPhone_Notch, "notch"},
    };
    for (const auto& [holds, name] : all)
        if (holds)
            names.append(name);
    return names;
}

TEST(QKDeviceExtensions, ScreenClassesOfTheDeviceProfiles) {
    struct Case {
        const char* profile;
        QStringList classes;
    };
    // Profiles are looked up by name, and the iPad and 844-point profiles match no class.
    const Case cases[] = {
        {"iphone-se", {"47"}},
        {"iphone-8-plus", {"55"}},
        {"iphone-x", {"58", "notch"}},
        {"iphone-11", {"61", "notch"}},         // 896 points at scale 2
        {"iphone-11-pro-max", {"65", "notch"}}, // 896 points at scale 3
        {"iphone-14", {}},                      // 844 points: a height the classes do not know
        {"ipad", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.profile);
        const std::optional<DeviceProfile> p = DeviceProfile::named(c.profile);
        ASSERT_TRUE(p);
        EXPECT_EQ(classesOf(D::screenClasses(p->size, p->scale)), c.classes);
    }
    EXPECT_EQ(classesOf(D::screenClasses({320, 480}, 2)), QStringList({"35"}));
    EXPECT_EQ(classesOf(D::screenClasses({320, 568}, 2)), QStringList({"40"}));
    // The height and scale decide, not the width or idiom.
    EXPECT_EQ(classesOf(D::screenClasses({800, 896}, 2)), QStringList({"61", "notch"}));
    // 896 points matches only at scale 2 or 3, so scale 1 gives no class.
    EXPECT_EQ(classesOf(D::screenClasses({414, 896}, 1)), QStringList());
}

TEST(QKDeviceExtensions, MajorVersion) {
    // The major version is the leading integer before the first dot, and anything after it is
    // ignored. Empty or non-numeric text gives 0.
    const std::pair<const char*, int> cases[] = {
        {"13.4.1", 13}, {"12", 12}, {"6.1.0-18-amd64", 6}, {"", 0}, {"x.y", 0}};
    for (const auto& [text, major] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(D::majorVersion(text), major);
    }
}

TEST(QKDeviceExtensions, MainScreenFactsAndTheAdditionalInset) {
    // The tests run on the standard phone unless TARVELA_DEVICE names another.
    const DeviceProfile profile = DeviceProfile::current();
    EXPECT_EQ(D::screenSize(), profile.size);
    EXPECT_EQ(D::screenScale(), profile.scale);
    EXPECT_EQ(D::isIphone(), profile.idiom == DeviceProfile::Idiom::Phone);
    EXPECT_EQ(D::isIpad(), !D::isIphone());
    EXPECT_EQ(D::deviceName(), profile.model);
    // Only the notch class gets the 24 top and 34 bottom inset.
    const QMarginsF expected = D::screenClasses(profile.size, profile.scale).isiPhone_Notch
                                   ? QMarginsF(0, 24, 0, 34)
                                   : QMarginsF(0, 0, 0, 0);
    EXPECT_EQ(QKGUIManager::safeAreaAdditionalInset(), expected);

    ASSERT_TRUE(D::deviceIdentify());
    EXPECT_FALSE(D::deviceIdentify()->isEmpty());
    // deviceUniqueID must parse as a UUID and be all upper case.
    EXPECT_EQ(QUuid::fromString(D::deviceUniqueID()).isNull(), false);
    EXPECT_EQ(D::deviceUniqueID(), D::deviceUniqueID().toUpper());
}

TEST(QKDeviceExtensions, SafeAreaIsTheKeyWindowsAndZeroWithoutOne) {
    TestHome home;
    {
        // While this iPhone X window is key, the inset is 44 top and 34 bottom, so the frame is
        // 375 wide and 812 − 78 = 734 high at y 44. Once the window is destroyed there is no key
        // window, and both queries return zero or empty values.
        platform::ui::Window window(*DeviceProfile::named("iphone-x"));
        window.makeKey();
        EXPECT_EQ(D::safeAreaInset(), QMarginsF(0, 44, 0, 34));
        EXPECT_EQ(D::safeAreaFrame(), QRectF(0, 44, 375, 812 - 44 - 34));
    }
    EXPECT_EQ(D::safeAreaInset(), QMarginsF());
    EXPECT_EQ(D::safeAreaFrame(), QRectF());
}

} // namespace
