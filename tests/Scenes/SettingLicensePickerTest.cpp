// The licence picker on first run and from the licence settings: its rows, the stored choice and what it
// tells analytics and feedback, the footer, and where each way out leads.
#include "Data/QRVConfigurationManager.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/NavigationBar.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/NavigationItem.h"
#include "QKKit/Extensions/QKLayoutConstraint.h"
#include "Scenes/Setting/QRVCheckMarkView.h"
#include "Scenes/Setting/QRVDriverLicenseSettingLicenseTableViewCell.h"
#include "Scenes/Setting/QRVLicensePickerLicenseItemTableViewCell.h"
#include "Scenes/SettingTestSupport.h"

using platform::ui::IndexPath;
using platform::ui::ViewController;
using ItemCell = QRVLicensePickerLicenseItemTableViewCell;

namespace {

// Stands for the main tab bar, which a later part of the app adds.
class TabBarStandIn : public ViewController {};

// Fixture for the licence picker in both ways in: openFirstRunPicker makes it the root's content,
// and openPickerFromSettings pushes it from the settings.
class SettingLicensePickerTest : public SettingScreenTest {
protected:
    // The class name each row shows and which rows carry the check mark, section by section.
    struct Shown {
        // One list of row titles per section, in table order.
        QList<QStringList> names;
        // Titles of the checked rows across all sections; more than one checked row shows up as
        // extra entries.
        QStringList checked;
    };
    // Walks every section and row the table reports, so any change of layout shows up against
    // kAllClasses.
    Shown shownRows(QRVLicensePickerViewController* picker) {
        Shown shown;
        platform::ui::TableView* table = picker->tableView();
        for (int section = 0; section < table->numberOfSections(); ++section) {
            QStringList names;
            for (int row = 0; row < table->numberOfRows(section); ++row) {
                ItemCell* cell = cellAt<ItemCell>(table, {section, row});
                EXPECT_TRUE(cell);
                if (!cell)
                    continue;
                names << cell->lblTitle()->text();
                // Every picker row is expected to be 70 high, the same as ItemCell::cellHeight.
                EXPECT_EQ(table->rectForRow({section, row}).height(), 70);
                if (!cell->imgChecked()->isHidden())
                    shown.checked << cell->lblTitle()->text();
            }
            shown.names << names;
        }
        return shown;
    }
    // Where a class's row is.
    static IndexPath rowOf(QRVLicenseType::Value license) {
        // Follows the picker's grouping of motorbike, car and other classes. For example, otoB2 is
        // index 1 of list 1, giving {1, 1}.
        const QList<QList<QRVLicenseType::Value>> sections = {
            {QRVLicenseType::motoA1, QRVLicenseType::motoA2, QRVLicenseType::motoA3, QRVLicenseType::motoA4},
            {QRVLicenseType::otoB1, QRVLicenseType::otoB2},
            {QRVLicenseType::otoC, QRVLicenseType::otoD, QRVLicenseType::otoE, QRVLicenseType::otoF}};
        for (int s = 0; s < sections.size(); ++s)
            if (const int r = int(sections[s].indexOf(license)); r >= 0)
                return {s, r};
        // Gives {-1, -1} for a class not listed here.
        return {-1, -1};
    }
    QList<QString> licenseProperties() const {
        QList<QString> values;
        // Reads each analytics record of the license_type user property in order, so storing the
        // same class twice gives two entries.
        for (const QJsonObject& entry : analytics("userProperty", "license_type"))
            values << entry.value("value").toString();
        return values;
    }
    // Opens the settings and taps its licence row; answers the picker it pushes.
    QRVLicensePickerViewController* openPickerFromSettings(QRVDriverLicenseSettingViewController* settings) {
        // The licence row is section 0, row 0.
        tapRow(settings->tableView(), {0, 0});
        platform::ui::NavigationController* navigation = settings->navigationController();
        // The push may finish later, so this waits until the stack holds the settings and the
        // picker; the cast gives null if the top is not a picker.
        EXPECT_TRUE(waitFor([&] { return navigation->viewControllers().size() == 2; }));
        return qobject_cast<QRVLicensePickerViewController*>(navigation->topViewController());
    }
};

// The short class names, section by section, as the rows show them.
const QList<QStringList> kAllClasses = {{"A1", "A2", "A3", "A4"}, {"B1", "B2"}, {"C", "D", "E", "F"}};

TEST_F(SettingLicensePickerTest, FirstRunOffersEveryClassWithoutAWayBackAndStoresTheChoice) {
    QRVLicensePickerViewController* picker = openFirstRunPicker();
    ASSERT_TRUE(picker);
    // On first run the picker sits in a QKNavigationController that is the window's root.
    EXPECT_TRUE(qobject_cast<QKNavigationController*>(window->rootViewController()));
    EXPECT_EQ(picker->title(), "Chọn loại GPLX");
    EXPECT_TRUE(picker->navigationController()->navigationBar()->prefersLargeTitles());
    // No left bar items and no back title in either language: on first run, choosing a class is
    // the only way on.
    EXPECT_TRUE(picker->navigationItem()->leftBarButtonItems().isEmpty());
    EXPECT_EQ(button("Quay lại"), nullptr);
    EXPECT_EQ(button("Back"), nullptr);

    // Three sections by vehicle, no check mark and no footer while nothing is stored.
    platform::ui::TableView* table = picker->tableView();
    ASSERT_EQ(table->numberOfSections(), 3);
    QStringList headers;
    for (int s = 0; s < 3; ++s)
        headers << picker->titleForHeader(table, s);
    EXPECT_EQ(headers, QStringList({"Mô tô", "Ô tô", "Khác"}));
    // A section index past the last one has no header.
    EXPECT_EQ(picker->titleForHeader(table, 3), QString());
    Shown shown = shownRows(picker);
    EXPECT_EQ(shown.names, kAllClasses);
    EXPECT_TRUE(shown.checked.isEmpty());
    // While nothing is stored, the footer is hidden and its bottom constraint is 50. After a
    // choice the footer shows and the constraint becomes 0.
    EXPECT_TRUE(picker->viewFooterContainer()->isHidden());
    EXPECT_EQ(picker->constraintViewFooterBot()->constant(), 50);
    // Each row says what the class lets you drive.
    EXPECT_EQ(cellAt<ItemCell>(table, rowOf(QRVLicenseType::otoD))->lblSubtitle()->attributedText()->text,
              QRVLicenseType(QRVLicenseType::otoD).licenseDescription());

    // A tap stores the class at once, sends the analytics property and sets the feedback
    // attribute.
    tapRow(table, rowOf(QRVLicenseType::otoB2));
    EXPECT_EQ(QRVConfigurationManager::licenseIsLearning(), QRVLicenseType(QRVLicenseType::otoB2));
    EXPECT_EQ(licenseProperties(), QList<QString>{"B2"});
    ASSERT_TRUE(QKUserFeedbackManagerV2::extraAttributes);
    EXPECT_EQ(QKUserFeedbackManagerV2::extraAttributes->value("licenseType"), "B2");
    shown = shownRows(picker);
    EXPECT_EQ(shown.checked, QStringList{"B2"});
    EXPECT_TRUE(picker->viewFooterContainer()->isVisible());
    EXPECT_EQ(picker->constraintViewFooterBot()->constant(), 0);
    EXPECT_EQ(window->topMostViewController(), picker); // no confirmation step: the screen stays

    // Written through: a fresh read of the settings file finds the raw value.
    QRVDatabaseManager::shared().resetForTesting();
    // Checks the licence as the raw integer stored in the configuration table, read with
    // toLongLong.
    EXPECT_EQ(
        QRVDatabaseManager::shared()
            .getConfiguration(QRVConfiguration({}, QRVConfiguration::ConfigurationType::licenseIsLearning))
            .toLongLong(),
        6);
}

TEST_F(SettingLicensePickerTest, FirstRunFooterOpensTheTabBarOnlyWhenItExists) {
    QRVLicensePickerViewController* picker = openFirstRunPicker();
    ASSERT_TRUE(picker);
    // A class must be chosen first so that the footer button is visible.
    tapRow(picker->tableView(), rowOf(QRVLicenseType::motoA1));
    platform::ui::Button* footer = picker->btnFooterCenter();
    ASSERT_TRUE(footer->isVisible());
    EXPECT_EQ(footer->text(), "Xác nhận");

    // Without the tab bar in the main storyboard nothing opens.
    ViewController* root = window->rootViewController();
    tap(footer);
    flushDeletes();
    EXPECT_EQ(window->rootViewController(), root);
    EXPECT_EQ(window->topMostViewController(), picker);

    QRVStoryboard(QRVStoryboard::main).registerScreen(QStringLiteral("QRVTabBarViewController"), [] {
        return std::make_unique<TabBarStandIn>();
    });
    tap(footer);
    flushDeletes();
    EXPECT_TRUE(dynamic_cast<TabBarStandIn*>(window->rootViewController()));
    EXPECT_EQ(QRVConfigurationManager::licenseIsLearning(), QRVLicenseType(QRVLicenseType::motoA1));
}

TEST_F(SettingLicensePickerTest, FromTheSettingsTheCheckMovesAtOnceAndTheSettingsShowTheNewClass) {
    storeLicense(QRVLicenseType::motoA1);
    // Seeds an extra key to show that choosing a class replaces only licenseType.
    QKUserFeedbackManagerV2::extraAttributes = QVariantMap{{"licenseType", "A1"}, {"appTheme", "dark"}};
    QRVDriverLicenseSettingViewController* settings = openSettings();
    ASSERT_TRUE(settings);
    QRVLicensePickerViewController* picker = openPickerFromSettings(settings);
    ASSERT_TRUE(picker);

    // Pushed on the settings' own navigation, as a settings page.
    EXPECT_FALSE(picker->isFirstTime());
    EXPECT_TRUE(picker->hidesBottomBarWhenPushed());
    // The presenting configuration records how the picker was opened: embedded in the navigation,
    // from the settings, full screen, with the bar kept.
    auto configuration =
        std::dynamic_pointer_cast<QRVPresentingConfiguration>(picker->presentingConfiguration());
    ASSERT_TRUE(configuration);
    EXPECT_EQ(configuration->presentingSource(), QKCommonPresentingSource::navigationEmbedded);
    EXPECT_EQ(configuration->fromVC(), settings);
    EXPECT_EQ(configuration->modalPresentationStyle(), platform::ui::ModalPresentationStyle::FullScreen);
    EXPECT_FALSE(configuration->hiddenNavBar());
    EXPECT_FALSE(configuration->hidesBarsOnSwipe());
    EXPECT_EQ(configuration->sceneSource(), std::nullopt);
    // Opening the picker from the settings logs exactly one TAP_SETTING_LICENSE event.
    EXPECT_EQ(analytics("event", "TAP_SETTING_LICENSE").size(), 1);

    // A class is stored, so the footer shows from the start and the stored class is checked.
    EXPECT_TRUE(picker->viewFooterContainer()->isVisible());
    EXPECT_EQ(shownRows(picker).checked, QStringList{"A1"});
    // From the settings the picker has a back button.
    EXPECT_NE(button("Quay lại"), nullptr);

    tapRow(picker->tableView(), rowOf(QRVLicenseType::otoC));
    EXPECT_EQ(shownRows(picker).checked, QStringList{"C"});
    EXPECT_EQ(QRVConfigurationManager::licenseIsLearning(), QRVLicenseType(QRVLicenseType::otoC));
    // The feedback attribute follows; the others stay.
    EXPECT_EQ(QKUserFeedbackManagerV2::extraAttributes,
              (QVariantMap{{"licenseType", "C"}, {"appTheme", "dark"}}));
    // The checked row again: the same value is stored again, nothing else changes.
    tapRow(picker->tableView(), rowOf(QRVLicenseType::otoC));
    EXPECT_EQ(shownRows(picker).checked, QStringList{"C"});
    // Only the two taps are logged, each with C; the A1 stored by storeLicense added no entry.
    EXPECT_EQ(licenseProperties(), (QList<QString>{"C", "C"}));

    tap(button("Quay lại"));
    ASSERT_TRUE(waitFor([&] { return window->topMostViewController() == settings; }));
    auto* licenseCell = cellAt<QRVDriverLicenseSettingLicenseTableViewCell>(settings->tableView(), {0, 0});
    ASSERT_TRUE(licenseCell);
    // After going back, the settings' licence row shows the new class.
    EXPECT_EQ(licenseCell->lblTitle()->text(), "C");
}

TEST_F(SettingLicensePickerTest, FromTheSettingsTheFooterButtonAlsoGoesBack) {
    storeLicense(QRVLicenseType::otoB1);
    QRVDriverLicenseSettingViewController* settings = openSettings();
    ASSERT_TRUE(settings);
    QRVLicensePickerViewController* picker = openPickerFromSettings(settings);
    ASSERT_TRUE(picker);
    tapRow(picker->tableView(), rowOf(QRVLicenseType::otoF));
    // When opened from the settings, the footer button pops back instead of replacing the root.
    tap(picker->btnFooterCenter());
    ASSERT_TRUE(waitFor([&] { return window->topMostViewController() == settings; }));
    // Only the settings remain on the stack.
    EXPECT_EQ(settings->navigationController()->viewControllers().size(), 1);
    EXPECT_EQ(cellAt<QRVDriverLicenseSettingLicenseTableViewCell>(settings->tableView(), {0, 0})
                  ->lblTitle()
                  ->text(),
              "F");
}

TEST(SettingLicensePickerCell, ShowsALicenceOnlyWhenGivenOne) {
    TestHome home;
    ItemCell cell;
    cell.lblTitle()->setText("nib");
    // A std::any holding a QString is not a QRVLicenseType, so license() stays empty and the title
    // set earlier is left alone.
    cell.setModelValue(QString("B2")); // not a licence: nothing to show
    EXPECT_EQ(cell.license(), std::nullopt);
    EXPECT_EQ(cell.lblTitle()->text(), "nib");

    // The check state set before the model still shows once the model arrives.
    cell.setIsChecked(true);
    cell.setModelValue(QRVLicenseType(QRVLicenseType::otoE));
    EXPECT_EQ(std::any_cast<QRVLicenseType>(cell.modelValue()), QRVLicenseType(QRVLicenseType::otoE));
    EXPECT_EQ(cell.lblTitle()->text(), "E");
    // The subtitle's line spacing is 0.3 of 12, which is 3.6.
    EXPECT_DOUBLE_EQ(cell.lblSubtitle()->attributedText()->lineSpacing, 12 * 0.3);
    EXPECT_FALSE(cell.imgChecked()->isHidden());
    // The row height here is a fixed 70 and does not come from the model.
    EXPECT_EQ(ItemCell::cellHeight({}), 70);
}

} // namespace

namespace {

// Every class's row at both phone widths, with and without the check mark: the description gets the lines it
// needs under the name, inside the row.
TEST(SettingLicensePickerCell, EveryDescriptionFitsUnderItsNameAtBothPhoneWidths) {
    TestHome home;
    // Two phone widths; the narrower one, 375, leaves less room for the wrapped description.
    for (const int width : {390, 375}) {
        // The check mark may take width from the labels, so both states are tried.
        for (const bool checked : {false, true}) {
            for (const QRVLicenseType& license : QRVLicenseType::allCases()) {
                {
                    // Names the class, width and check state on any failure, for example "E at
                    // 375, checked".
                    SCOPED_TRACE(QString("%1 at %2%3")
                                     .arg(license.shortName())
                                     .arg(width)
                                     .arg(checked ? ", checked" : "")
                                     .toStdString());
                    ItemCell cell;
                    cell.setIsChecked(checked);
                    cell.setModelValue(license);
                    // Sizes the cell to its fixed row height, so the description has to fit inside
                    // it.
                    cell.resize(width, int(ItemCell::cellHeight({})));
                    cell.show();
                    // Lets layout settle before the frames are read.
                    QCoreApplication::processEvents();
                    // Maps a child's origin into cell coordinates so that title, subtitle and cell
                    // share one frame.
                    const auto frame = [&cell](const QWidget* w) {
                        return QRect(w->mapTo(&cell, QPoint()), w->size());
                    };
                    const QRect title = frame(cell.lblTitle());
                    const QRect subtitle = frame(cell.lblSubtitle());
                    // The subtitle must be at least as tall as its wrapped text needs at its own
                    // width.
                    EXPECT_GE(subtitle.height(), cell.lblSubtitle()->heightForWidth(subtitle.width()));
                    // QRect::bottom is top + height − 1, so a subtitle starting on the title's
                    // last pixel row still passes.
                    EXPECT_GE(subtitle.top(), title.bottom());
                    // The union covers both labels, and the whole block must lie inside the cell.
                    EXPECT_TRUE(cell.rect().contains(title.united(subtitle)))
                        << title.top() << " to " << subtitle.bottom() << " in " << cell.height();
                }
            }
        }
    }
}

} // namespace
