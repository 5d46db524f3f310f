// The licence picker and the licence settings at phone size, light and dark, checked for room and glyphs and
// rendered to build/screenshots/ for a person to look at.
#include "Common/QRVThemeManager.h"
#include "Platform/UI/Label.h"
#include "Scenes/SettingTestSupport.h"
#include "support/Screenshots.h"

#include <QDir>
#include <QLabel>

#include <iostream>

using platform::ui::InterfaceStyle;
using platform::ui::Label;

namespace {

// Fixture that inspects every label and button in the window after a screen opens, then saves an
// image of it.
class SettingScreenshotTest : public SettingScreenTest {
protected:
    // Every visible text has the room it needs, in a font that has all its letters, and a colour of the look
    // (light text on dark, dark text on light); answers how many.
    int checkTexts(InterfaceStyle style) {
        int checked = 0;
        for (Label* label : window->findChildren<Label*>()) {
            if (!label->isVisible() || label->text().isEmpty())
                continue;
            // QColor lightness runs 0–255. A dark look needs text above 100 and a light look below
            // 170, so the band in between passes either.
            const int lightness = label->palette().color(QPalette::WindowText).lightness();
            if (style == InterfaceStyle::Dark) {
                EXPECT_GT(lightness, 100) << label->text().toStdString();
            } else {
                EXPECT_LT(lightness, 170) << label->text().toStdString();
            }
            expectLabelReadable(label, 0.5);
            ++checked;
        }
        for (QLabel* label : window->findChildren<QLabel*>()) {
            if (!label->isVisible() || label->text().isEmpty())
                continue;
            // Wrapped labels need heightForWidth at their current width; single-line labels need
            // their size hint, and that hint must also fit the width.
            const int needed =
                label->wordWrap() ? label->heightForWidth(label->width()) : label->sizeHint().height();
            EXPECT_LE(needed, label->height()) << label->text().toStdString();
            if (!label->wordWrap()) {
                EXPECT_LE(label->sizeHint().width(), label->width()) << label->text().toStdString();
            }
            EXPECT_TRUE(fontCovers(label->font(), label->text())) << label->text().toStdString();
            ++checked;
        }
        // Buttons are only checked for glyph coverage, not for room or colour.
        for (QAbstractButton* b : window->findChildren<QAbstractButton*>()) {
            if (b->isVisible() && !b->text().isEmpty()) {
                EXPECT_TRUE(fontCovers(b->font(), b->text())) << b->text().toStdString();
                ++checked;
            }
        }
        // Tests require a minimum count, so a screen that shows fewer texts than expected fails
        // instead of passing with nothing checked.
        return checked;
    }

    // Saves the window image under the given name with ".png" appended.
    void save(const QString& name) { saveScreenshot(window.get(), name + ".png"); }
};

TEST_F(SettingScreenshotTest, TheLicencePickerIsReadableLightAndDark) {
    storeLicense(QRVLicenseType::otoB2);
    for (const auto& [style, name] : {std::pair{InterfaceStyle::Light, "setting-license-picker-light"},
                                      std::pair{InterfaceStyle::Dark, "setting-license-picker-dark"}}) {
        SCOPED_TRACE(name);
        // The style is set before the screen opens, so the screen is built in that look.
        QRVThemeManager::shared().setUserInterfaceStyle(style);
        QRVLicensePickerViewController* picker = openFirstRunPicker();
        ASSERT_TRUE(picker);
        QCoreApplication::processEvents();
        // The picker must show at least 12 checked texts.
        EXPECT_GE(checkTexts(style), 12);
        save(name);
    }
}

TEST_F(SettingScreenshotTest, TheLicenceSettingsAreReadableLightAndDark) {
    storeLicense(QRVLicenseType::otoB2);
    for (const auto& [style, name] : {std::pair{InterfaceStyle::Light, "setting-license-settings-light"},
                                      std::pair{InterfaceStyle::Dark, "setting-license-settings-dark"}}) {
        SCOPED_TRACE(name);
        QRVThemeManager::shared().setUserInterfaceStyle(style);
        QRVDriverLicenseSettingViewController* screen = openSettings();
        ASSERT_TRUE(screen);
        QCoreApplication::processEvents();
        // The settings must show at least 8 checked texts.
        EXPECT_GE(checkTexts(style), 8);
        save(name);
        // Dismisses the settings so the next pass opens a fresh screen over the dashboard.
        dashboard->dismiss(false);
        flushDeletes();
    }
}

} // namespace
