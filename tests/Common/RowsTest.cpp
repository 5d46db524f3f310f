/*
 * Menu rows are values of per-screen cell-helper types, held in std::any and read back by type.
 * describe() first tries the setting-screen type, then the shared general type, and uses as<>() to
 * get a case's payload, or null when the row is another case. Anything else counts as a plain row.
 * The tests check a mixed list, the empty promotion tile, and admin rows compared and hashed by
 * their case.
 */
#include "Common/QRVCellHelperAdmin.h"
#include "Common/QRVCellHelperGeneral.h"
#include "Common/QRVCellHelperPromotionAdListScense.h"
#include "Common/QRVCellHelperSettingScense.h"
#include "Managers/QRVPromotionAd.h"

#include <gtest/gtest.h>

#include <any>
#include <unordered_set>
#include <vector>

namespace {

using General = QRVCellHelperGeneral;
using Setting = QRVCellHelperSettingScense;

// How a menu screen reads a row: its own type first, then the shared rows, else the base's plain row.
QString describe(const std::any& value) {
    // The pointer form of any_cast returns null instead of throwing when the type differs, so each
    // branch can simply try its own type.
    if (const auto* row = std::any_cast<Setting>(&value)) {
        if (const auto* item = row->as<Setting::closureItem>())
            return QKClosureSmallItemTableViewCell::title(item->value);
        // A licence row holding no licence reads as "no licence" rather than a short name.
        if (const auto* license = row->as<Setting::license>())
            return license->value ? license->value->shortName() : "no licence";
        return "setting";
    }
    if (const auto* row = std::any_cast<General>(&value)) {
        if (const auto* blank = row->as<General::blankSpace>())
            return QString("blank %1").arg(blank->value);
        if (const auto* big = row->as<General::closureBigItem>())
            return big->value == QKClosureBigItemTableViewCellType::guide3Steps ? "guide" : "fines";
        if (const auto* promotion = row->as<General::promotionAdItem>())
            return promotion->value ? "promotion" : "no promotion";
        // Inside the general type, a row that matches none of the cases above is either the
        // loading spinner or, failing that, the carousel.
        return row->is<General::indicatorLoading>() ? "spinner" : "carousel";
    }
    return "plain";
}

TEST(Rows, AMixedListIsReadByItsOwnTypeThenTheSharedRows) {
    // A promotion with neither field set is enough here, because only its address is compared.
    const auto promotion = std::make_shared<QRVPromotionAd>(std::nullopt, std::nullopt);
    const std::vector<std::any> rows = {
        General(General::closureBigItem{QKClosureBigItemTableViewCellType::guide3Steps}),
        Setting(Setting::closureItem{QKClosureSmallItemTableViewCell::CellType::share}),
        General(General::blankSpace{0}),
        Setting(Setting::license{std::nullopt}),
        Setting(Setting::license{QRVLicenseType::otoB2}),
        General(General::promotionAdItem{promotion}),
        General(General::indicatorLoading{}),
        // A bare case is not a row: it stays a plain row, as does any other value.
        General::indicatorLoading{},
        42,
    };
    QStringList seen;
    for (const std::any& row : rows)
        seen << describe(row);
    EXPECT_EQ(seen, QStringList({"guide", "Link tải ứng dụng", "blank 0", "no licence",
                                 QRVLicenseType(QRVLicenseType::otoB2).shortName(), "promotion", "spinner",
                                 "plain", "plain"}));

    // Records are shared with the screen's lists, not copied.
    EXPECT_EQ(std::any_cast<General>(rows[5]).as<General::promotionAdItem>()->value.get(), promotion.get());
}

TEST(Rows, AnEmptyPromotionItemIsAPlaceholderTile) {
    // A default promotionAd case holds a null value, which the list shows as a placeholder tile.
    const QRVCellHelperPromotionAdListScense placeholder = QRVCellHelperPromotionAdListScense::promotionAd{};
    ASSERT_NE(placeholder.as<QRVCellHelperPromotionAdListScense::promotionAd>(), nullptr);
    EXPECT_EQ(placeholder.as<QRVCellHelperPromotionAdListScense::promotionAd>()->value, nullptr);
}

TEST(Rows, AdminRowsCompareAndHashByCase) {
    using Case = QRVCellHelperAdmin::Case;
    const std::vector<QRVCellHelperAdmin> menu = {
        Case::fcmToken,       Case::pushNotiToken,        Case::commenReview,      Case::feedbackReview,
        Case::businessReview, Case::businessRatingReview, Case::promotionAdReview, Case::fcmToken};
    // The list has eight entries but fcmToken appears twice, so a set that hashes and compares by
    // case keeps seven.
    const std::unordered_set<QRVCellHelperAdmin> distinct(menu.begin(), menu.end());
    EXPECT_EQ(distinct.size(), 7u);
    EXPECT_EQ(menu.front(), menu.back());
    EXPECT_NE(menu[2], menu[3]);
}

} // namespace
