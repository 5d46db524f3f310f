/*
 * Holds the fixed category and law rows the law tests check against, and writes them, with
 * optional tip theories, into a bundle of the test's own. The constructor writes a QRVTipTheory
 * file only when titles are given, then a QRVLaw file with every category followed by every law,
 * and opens the bundle only after both writes. categoryNamesBySortOrder and lawNames build the
 * expected tab titles and row names from the same static tables the records are written from.
 * Object IDs come from the catID or a running counter, so none repeats within a file.
 */
#include "ReferenceTestContent.h"

#include "Data/QRVLaw.h"
#include "Data/QRVLawCommonCategory.h"
#include "Data/QRVTipTheory.h"

#include <gtest/gtest.h>

namespace {

const QByteArray kKey = "reference-screens-test-key-0123456789abcdefghijklmnopqrstuvwxyzA";

} // namespace

// The table is a function-local static, built on the first call; the returned reference stays
// valid for the rest of the run.
const std::vector<ReferenceTestContent::Category>& ReferenceTestContent::categories() {
    // Out of sort order; one name in lower case, which the tabs keep as it is.
    static const std::vector<Category> stored = {
        {7, 2, "Xe ô tô"},
        {3, 3, "xe đạp, xe thô sơ"},
        {5, 1, "Xe mô tô, xe gắn máy"},
        {9, 4, "Người đi bộ"},
    };
    return stored;
}

// Law rows point at categories by commonCatID: two for 5, two for 7, one for 3, none for 9.
const std::vector<ReferenceTestContent::Law>& ReferenceTestContent::laws() {
    // Interleaved across categories; category 9 has none.
    static const std::vector<Law> stored = {
        {5, "Không đội mũ bảo hiểm khi điều khiển xe", "Phạt từ 400.000 đồng đến 600.000 đồng."},
        {7, "Không thắt dây an toàn khi điều khiển xe chạy trên đường",
         "Phạt từ 800.000 đồng đến 1.000.000 đồng."},
        {3, "Đi xe dàn hàng ngang từ 3 xe trở lên", "Phạt từ 100.000 đồng đến 200.000 đồng."},
        {5, "Chạy quá tốc độ quy định từ 5 km/h đến dưới 10 km/h",
         "Phạt từ 800.000 đồng đến 1.000.000 đồng."},
        {7, "Dừng xe, đỗ xe trên đường cao tốc không đúng nơi quy định",
         "Phạt từ 10.000.000 đồng đến 12.000.000 đồng, trừ điểm giấy phép lái xe."},
    };
    return stored;
}

// Sorts a copy so the stored order stays as it is. std::sort is not stable, but every sortIndex
// differs, so the result is fixed: sortIndex 1, 2, 3, 4 gives the names of catIDs 5, 7, 3, 9.
QStringList ReferenceTestContent::categoryNamesBySortOrder() {
    std::vector<Category> sorted = categories();
    std::sort(sorted.begin(), sorted.end(),
              [](const Category& a, const Category& b) { return a.sortIndex < b.sortIndex; });
    QStringList names;
    for (const Category& category : sorted)
        names.append(QString::fromUtf8(category.name));
    return names;
}

// A plain filter, so stored order is kept: 7 gives the seat-belt row then the motorway row, and 9
// gives an empty list.
QStringList ReferenceTestContent::lawNames(qint64 commonCatID) {
    QStringList names;
    for (const Law& law : laws())
        if (law.commonCatID == commonCatID)
            names.append(QString::fromUtf8(law.name));
    return names;
}

QString ReferenceTestContent::tipContent(const QString& title) {
    return QStringLiteral("Mẹo %1: đọc kỹ câu hỏi,\nchú ý các từ \"bắt buộc\" và \"nghiêm cấm\".").arg(title);
}

// The bundle is built from kKey before the body runs, so both writes below go into it.
ReferenceTestContent::ReferenceTestContent(const std::optional<QStringList>& tipTitles) : m_bundle(kKey) {
    // nullopt writes no tip file at all; an empty list still writes the file, with no tips in it.
    if (tipTitles) {
        m_bundle.writeContent(QStringLiteral("QRVTipTheory"),
                              [&tipTitles](platform::store::WriteTransaction& tx) {
                                  for (const QString& title : *tipTitles) {
                                      QRVTipTheory tip;
                                      tip.objectID = title;
                                      tip.title = title;
                                      tip.content = tipContent(title);
                                      // A failed add is recorded against the running test but does
                                      // not stop the write.
                                      EXPECT_TRUE(addStoredObject(tx, tip));
                                  }
                              });
    }
    m_bundle.writeContent(QStringLiteral("QRVLaw"), [](platform::store::WriteTransaction& tx) {
        for (const Category& row : categories()) {
            QRVLawCommonCategory category;
            // IDs such as "C7", taken from the catID.
            category.objectID = QStringLiteral("C%1").arg(row.catID);
            category.catID = row.catID;
            category.sortIndex = row.sortIndex;
            category.name = QString::fromUtf8(row.name);
            EXPECT_TRUE(addStoredObject(tx, category));
        }
        int n = 0;
        for (const Law& row : laws()) {
            QRVLaw law;
            // Pre-increment, so the five laws get IDs L1 to L5.
            law.objectID = QStringLiteral("L%1").arg(++n);
            law.commonCatID = row.commonCatID;
            law.name = QString::fromUtf8(row.name);
            law.fineDesc = QString::fromUtf8(row.fineDesc);
            EXPECT_TRUE(addStoredObject(tx, law));
        }
    });
    // Called after both files are written, so what is opened already holds every record.
    TestContentBundle::open();
}

ReferenceTestContent::~ReferenceTestContent() = default;
