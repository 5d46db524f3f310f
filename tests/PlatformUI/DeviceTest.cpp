/*
 * Checks that the vendor identifier is an uppercase UUID, stays the same within one test home, and
 * differs in a new home.
 */
#include "Platform/UI/Device.h"
#include "support/TestHome.h"

#include <QUuid>

#include <gtest/gtest.h>

TEST(Device, VendorIdentifierIsKeptPerHome) {
    QString first;
    {
        TestHome home;
        first = platform::ui::Device::identifierForVendor();
        EXPECT_FALSE(QUuid::fromString(first).isNull());
        EXPECT_EQ(first, first.toUpper());
        EXPECT_EQ(platform::ui::Device::identifierForVendor(), first);
    }
    TestHome other;
    EXPECT_NE(platform::ui::Device::identifierForVendor(), first);
}
