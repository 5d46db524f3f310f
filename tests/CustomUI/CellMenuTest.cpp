// The menu rows: every type's icon, title and title colour, and what a reused or unset cell shows.
#include "CustomUI/Cell/QKClosureBigItemTableViewCell.h"
#include "CustomUI/Cell/QKClosureSmallItemTableViewCell.h"
#include "Platform/UI/Label.h"
#include "QKKit/Extensions/QKColorExtensions.h"
#include "support/TestHome.h"

#include <QLabel>

#include <gtest/gtest.h>

namespace {

using SmallType = QKClosureSmallItemTableViewCell::CellType;
using BigType = QKClosureBigItemTableViewCellType;

// Reads the label's WindowText palette colour, which the tests compare with theme colours resolved
// for the same cell.
QColor textColorOf(const platform::ui::Label* label) {
    return label->palette().color(QPalette::WindowText);
}

// Resolves a theme colour against the widget, so the light or dark variant matches the one the
// cell itself uses.
QColor resolvedFor(const platform::ui::Color& color, const QWidget* widget) {
    return color.resolved(widget);
}

// One expected menu row: its type, icon name, title, and whether the title should be red.
struct SmallRow {
    SmallType type;
    const char* icon;
    const char* title;
    bool red;
};

// Three types are red: clearData, signOut and accountDeleteRequest; signIn, signOut,
// accountDeleteRequest and adminMaster all share icon_user.
const SmallRow kSmallRows[] = {
    {SmallType::facebookGroup, "icon_facebook", "Nhóm hỏi đáp Facebook", false},
    {SmallType::feedback, "icon_feedback", "Báo lỗi, gửi góp ý", false},
    {SmallType::share, "icon_share", "Link tải ứng dụng", false},
    {SmallType::advertisingContact, "icon_ads_contact", "Liên hệ hỗ trợ", false},
    {SmallType::clearData, "icon_clean", "Xoá dữ liệu lịch sử", true},
    {SmallType::privacyPolicy, "icon_privacy_policy", "Chính sách riêng tư", false},
    {SmallType::termsOfUse, "icon_terms_of_use", "Điều khoản sử dụng", false},
    {SmallType::adsExplanation, "icon_ads_explanation", "Vì sao bạn thấy quảng cáo?", false},
    {SmallType::signIn, "icon_user", "Đăng nhập", false},
    {SmallType::signOut, "icon_user", "Đăng xuất", true},
    {SmallType::accountDeleteRequest, "icon_user", "Yêu cầu xoá tài khoản", true},
    {SmallType::adminMaster, "icon_user", "Admin master", false},
    {SmallType::appSettings, "icon_app_settings", "Thông báo và theo dõi", false},
};

TEST(CellMenuTest, SmallRowShowsEachTypesTitleIconAndColour) {
    TestHome home;
    auto cell = QKClosureSmallItemTableViewCell::newCell<QKClosureSmallItemTableViewCell>();
    const QColor red =
        resolvedFor(platform::ui::Color::system(platform::ui::SystemColor::SystemRed), cell.get());
    const QColor normal = resolvedFor(QKColorExtensions::qk_label(), cell.get());
    // If the two colours resolved equal, the red checks below could not fail, so the test stops
    // here.
    ASSERT_NE(red, normal);
    // One cell through every row in turn, as reuse does: the colour follows each row, red or not.
    for (const SmallRow& row : kSmallRows) {
        // The type must be set before reloadCellContent, which builds the title, icon and colour
        // from it.
        cell->setCellType(row.type);
        cell->reloadCellContent();
        EXPECT_EQ(QKClosureSmallItemTableViewCell::iconName(row.type), row.icon) << row.title;
        EXPECT_EQ(cell->lblTitle()->text(), QString::fromUtf8(row.title));
        EXPECT_EQ(textColorOf(cell->lblTitle()), row.red ? red : normal) << row.title;
        // Every row shows its icon, 26 points square.
        const QPixmap icon = cell->imgIcon()->pixmap();
        // The pixmap's device-independent size is checked so the result holds at any screen scale.
        EXPECT_EQ(icon.deviceIndependentSize(), QSizeF(26, 26)) << row.title;
    }
    // No missing-image line in the log shows every icon name resolved to an image.
    EXPECT_FALSE(home.logLines().join("\n").contains("No image named"));
}

// Going from a red row to a plain one on the same cell must put the title colour back to the
// normal label colour.
TEST(CellMenuTest, RedRowReusedForAPlainRowLosesTheRed) {
    auto cell = QKClosureSmallItemTableViewCell::newCell<QKClosureSmallItemTableViewCell>();
    cell->setCellType(SmallType::signOut);
    cell->reloadCellContent();
    cell->setCellType(SmallType::share);
    cell->reloadCellContent();
    EXPECT_EQ(cell->lblTitle()->text(), "Link tải ứng dụng");
    EXPECT_EQ(textColorOf(cell->lblTitle()), resolvedFor(QKColorExtensions::qk_label(), cell.get()));
}

// With no type, reloadCellContent leaves the layout's text in place: the small cell's title and
// the big cell's subtitle keep their set text. The big cell's title reads empty.
TEST(CellMenuTest, CellsWithoutATypeKeepWhatTheyShow) {
    auto small = QKClosureSmallItemTableViewCell::newCell<QKClosureSmallItemTableViewCell>();
    small->lblTitle()->setText("layout text");
    small->reloadCellContent();
    EXPECT_FALSE(small->cellType().has_value());
    EXPECT_EQ(small->lblTitle()->text(), "layout text");

    auto big = QKClosureBigItemTableViewCell::newCell<QKClosureBigItemTableViewCell>();
    big->lblSubtitle()->setText("layout subtitle");
    big->reloadCellContent();
    EXPECT_EQ(big->lblTitle()->text(), "");
    EXPECT_EQ(big->lblSubtitle()->text(), "layout subtitle");
}

// Big rows use a 44-point icon, a normal title colour and a secondary subtitle colour.
TEST(CellMenuTest, BigRowShowsEachTypesTexts) {
    struct BigRow {
        BigType type;
        const char* icon;
        const char* title;
        const char* subtitle;
    };
    const BigRow rows[] = {
        {BigType::trafficFineLookUp, "icon_traffic_law", "Tra cứu phạt nguội",
         "Nguồn từ Bộ Công an, Cục CSGT"},
        {BigType::guide3Steps, "icon_guide_3_steps", "3 bước ôn thi hiệu quả",
         "Kinh nghiệm để có kết quả ôn thi tốt"},
    };
    TestHome home;
    auto cell = QKClosureBigItemTableViewCell::newCell<QKClosureBigItemTableViewCell>();
    for (const BigRow& row : rows) {
        cell->setCellType(row.type);
        cell->reloadCellContent();
        EXPECT_EQ(QKClosureBigItemTableViewCell::iconName(row.type), row.icon);
        EXPECT_EQ(cell->lblTitle()->text(), QString::fromUtf8(row.title));
        EXPECT_EQ(cell->lblSubtitle()->text(), QString::fromUtf8(row.subtitle));
        EXPECT_EQ(cell->imgIcon()->pixmap().deviceIndependentSize(), QSizeF(44, 44)) << row.title;
        EXPECT_EQ(textColorOf(cell->lblTitle()), resolvedFor(QKColorExtensions::qk_label(), cell.get()));
        EXPECT_EQ(textColorOf(cell->lblSubtitle()),
                  resolvedFor(QKColorExtensions::qk_labelSecondary(), cell.get()));
    }
}

// Heights are fixed at 50 and 80 for an empty model, a number and an unrelated type alike.
TEST(CellMenuTest, RowHeightsIgnoreTheModel) {
    for (const std::any& model : {std::any(), std::any(double(12)), std::any(BigType::guide3Steps)}) {
        EXPECT_EQ(QKClosureSmallItemTableViewCell::cellHeight(model), 50);
        EXPECT_EQ(QKClosureBigItemTableViewCell::cellHeight(model), 80);
    }
}

} // namespace
