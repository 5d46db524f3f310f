// The division pick lists and the listing's header: the rows of a list, the titles, the order the levels
// must be chosen in (with its alerts), and what the delegate is told.
#include "Data/QRVDistrict.h"
#include "Data/QRVProvince.h"
#include "Data/QRVWard.h"
#include "DirectoryTestSupport.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Label.h"
#include "Scenes/BusinessReview/AdminDivision/QRVAdminDivisionManager.h"
#include "Scenes/BusinessReview/AdminDivision/QRVAdminDivisionPickerDelegate.h"
#include "Scenes/BusinessReview/AdminDivision/QRVAdminDivisionPickerView.h"

namespace {

using Manager = QRVAdminDivisionManager;

// rows() puts the no-choice row "-" with identify "Empty_Case" first, then one row per division in
// the order given (48 stays before 1), with the identifier as decimal text. Every row has Default
// style, and an empty input gives only the no-choice row.
TEST(AdminDivisionRows, NoChoiceFirstThenTheDivisionsByTheirIdentifiers) {
    const QList<QKActionSheetButton> rows = Manager::rows({{48, "Đà Nẵng"}, {1, "Hà Nội"}});
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].title, "-");
    EXPECT_EQ(rows[0].identify, "Empty_Case");
    EXPECT_EQ(rows[1].title, "Đà Nẵng");
    EXPECT_EQ(rows[1].identify, "48");
    EXPECT_EQ(rows[2].identify, "1");
    for (const auto& row : rows)
        EXPECT_EQ(row.style, platform::ui::AlertAction::Style::Default);
    EXPECT_EQ(Manager::rows({}).size(), 1);

    struct Case {
        QString identify;
        std::optional<qint64> identifier;
    };
    // identifierOf accepts an optional sign and then digits. Trailing letters, an empty string, a
    // leading space, a value beyond the qint64 range and "Empty_Case" all give nullopt.
    const Case cases[] = {{"Empty_Case", std::nullopt},
                          {"79", 79},
                          {"+79", 79},
                          {"-3", -3},
                          {"7a", std::nullopt},
                          {"", std::nullopt},
                          {" 7", std::nullopt},
                          {"99999999999999999999", std::nullopt}};
    for (const Case& c : cases)
        EXPECT_EQ(Manager::identifierOf(c.identify), c.identifier) << c.identify.toStdString();
}

// The fixture is its own picker delegate and records each call in told as "level:name", or
// "level:none" for a cleared level.
class AdminDivisionPickerTest : public DirectoryScreenTest, public QRVAdminDivisionPickerDelegate {
protected:
    void SetUp() override {
        DirectoryScreenTest::SetUp();
        window->setRootViewController(
            std::make_unique<QRVNavigationController>(std::make_unique<QKViewController>()));
        owner = window->rootViewController();
        header = new QRVAdminDivisionPickerView(owner->view());
        header->setUpView();
        header->setGeometry(0, 100, 390, 64);
        header->show();
        // The header presents its lists and alerts only while it has an owner; without one it
        // opens nothing (see the last test).
        header->ownerViewController = owner;
        header->delegate = this;
    }
    void didChangeProvince(const std::shared_ptr<QRVProvince>& p) override {
        told << "province:" + (p ? p->name : "none");
    }
    void didChangeDistrict(const std::shared_ptr<QRVDistrict>& d) override {
        told << "district:" + (d ? d->name : "none");
    }
    void didChangeWard(const std::shared_ptr<QRVWard>& w) override {
        told << "ward:" + (w ? w->name : "none");
    }

    // The titles of the sheet or alert on show, its title first.
    QStringList shown() const {
        QStringList titles;
        // With no alert on show this returns an empty list.
        if (platform::ui::AlertController* alert = shownAlert()) {
            titles << alert->alertTitle().value_or("");
            for (const auto& action : alert->actions())
                titles << action.title.value_or("");
        }
        return titles;
    }

    platform::ui::ViewController* owner = nullptr;
    QRVAdminDivisionPickerView* header = nullptr;
    QStringList told;
};

TEST_F(AdminDivisionPickerTest, LevelsAreChosenInOrderAndEachChoiceClearsTheOnesBelow) {
    EXPECT_EQ(header->lblProvince->text(), "Tỉnh/TP");
    EXPECT_EQ(header->lblProviceSubtitle->text(), "Chọn");
    EXPECT_EQ(header->lblWard->text(), "Phường/Xã");

    // The ward before anything: its alert's "OK" opens the district's, whose "OK" opens the province list.
    tap(header->containerViews[2]);
    EXPECT_EQ(shown(), QStringList({"Vui lòng chọn Quận/Huyện trước", "OK"}));
    answerAlert("OK");
    EXPECT_EQ(shown(), QStringList({"Vui lòng chọn Tỉnh/TP trước", "OK"}));
    answerAlert("OK");
    const QStringList provinces = shown();
    ASSERT_GE(provinces.size(), 4);
    EXPECT_EQ(provinces.mid(0, 2), QStringList({"Chọn Tỉnh/Thành phố", "-"}));
    EXPECT_EQ(provinces.last(), "Huỷ");
    // Besides one row per province, the sheet has three more entries: its title, "-" and "Huỷ".
    EXPECT_EQ(int(provinces.size()), 3 + int(QRVDatabaseManager::shared().provinces().size()));
    answerAlert("Hà Nội");
    EXPECT_EQ(header->lblProvince->text(), "Hà Nội");
    // Once a province is chosen, its "Chọn" subtitle is cleared.
    EXPECT_TRUE(header->lblProviceSubtitle->text().isEmpty());

    tap(header->containerViews[1]);
    EXPECT_EQ(shown(), QStringList({"Chọn Quận/Huyện", "-", "Ba Đình", "Cầu Giấy", "Đống Đa", "Huỷ"}));
    answerAlert("Ba Đình");
    tap(header->containerViews[2]);
    EXPECT_EQ(shown().first(), "Chọn Phường/Xã");
    answerAlert("Kim Mã");
    EXPECT_EQ(header->ward->name, "Kim Mã");

    // The same province again still clears the district and the ward.
    tap(header->containerViews[0]);
    // Choosing the same province again is reported once more, and the district and ward labels go
    // back to their placeholders.
    answerAlert("Hà Nội");
    EXPECT_FALSE(header->district);
    EXPECT_FALSE(header->ward);
    EXPECT_EQ(header->lblDistrict->text(), "Quận/Huyện");
    EXPECT_EQ(header->lblWardSubtitle->text(), "Chọn");

    // Cancel changes nothing and tells nobody; "-" clears everything and says so.
    const QStringList before = told;
    tap(header->containerViews[0]);
    answerAlert("Huỷ");
    EXPECT_EQ(told, before);
    EXPECT_EQ(header->province->name, "Hà Nội");
    tap(header->containerViews[0]);
    answerAlert("-");
    EXPECT_FALSE(header->province);
    // Clearing the district and ward through a province choice is not reported for those levels;
    // only the province call is made.
    EXPECT_EQ(told, QStringList({"province:Hà Nội", "district:Ba Đình", "ward:Kim Mã", "province:Hà Nội",
                                 "province:none"}));
}

TEST_F(AdminDivisionPickerTest, WithoutItsScreenTheHeaderOpensNothing) {
    // With no owner, no tap presents anything, not even the ordering alert.
    header->ownerViewController = nullptr;
    tap(header->containerViews[0]);
    tap(header->containerViews[2]);
    EXPECT_FALSE(shownAlert());
}

} // namespace
