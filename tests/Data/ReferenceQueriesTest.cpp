/*
 * Tests the reference queries of the shared database manager: signs, signs referenced by a
 * question, laws and their categories, theory tips, and provinces, districts and wards. The
 * fixture writes each content file with rows in an unsorted order and then calls bundle.launch(1).
 * Each test compares ordered name lists built by namesOf. The division test repeats its checks
 * under several default locales, and the destructor resets the default locale because that setting
 * is global. The last test closes the files one at a time to see what each query returns without
 * its file.
 */
#include "DataTestBundle.h"

#include "Data/QRVDatabaseManager.h"
#include "Data/QRVDistrict.h"
#include "Data/QRVLaw.h"
#include "Data/QRVLawCommonCategory.h"
#include "Data/QRVProvince.h"
#include "Data/QRVQuestionSignReference.h"
#include "Data/QRVSign.h"
#include "Data/QRVTipTheory.h"
#include "Data/QRVWard.h"
#include "support/TestHome.h"

#include <QLocale>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

// Collects each item's name in the order given, so ordering checks become plain string-list
// comparisons.
template <class T> QStringList namesOf(const std::vector<std::shared_ptr<T>>& items) {
    QStringList names;
    for (const auto& item : items)
        names.append(item->name);
    return names;
}

// An absent result becomes the single entry <absent>, so nullopt can never equal an expected empty
// list.
template <class T> QStringList namesOf(const std::optional<std::vector<std::shared_ptr<T>>>& items) {
    return items ? namesOf(*items) : QStringList{"<absent>"};
}

// The name also serves as the objectID.
QRVSign makeSign(const QString& name, std::optional<QString> signID, qint64 signType) {
    QRVSign sign;
    sign.objectID = name;
    sign.name = name;
    sign.signID = std::move(signID);
    sign.signType = signType;
    return sign;
}

class ReferenceQueries : public ::testing::Test {
protected:
    ReferenceQueries() {
        // The signs are stored out of name order. Type 1 holds C, A and D, and type 2 holds X and
        // B. X has no signID, so no reference can point at it.
        bundle.writeContent("QRVSign", [](platform::store::WriteTransaction& tx) {
            addObject(tx, makeSign("C", "P.103", 1));
            addObject(tx, makeSign("A", "P.101", 1));
            addObject(tx, makeSign("X", std::nullopt, 2));
            addObject(tx, makeSign("B", "W.201", 2));
            addObject(tx, makeSign("D", "P.999", 1));
        });
        bundle.writeContent("QRVQuestionSignReference", [](platform::store::WriteTransaction& tx) {
            int n = 0;
            // Question 5 refers to W.201, P.101, P.103, P.101 again and Z.000, which matches no
            // sign. referencedSigns must give B, A, C, keeping the order of first reference and
            // dropping the repeat and the unknown ID.
            for (const char* signID : {"W.201", "P.101", "P.103", "P.101", "Z.000"}) {
                QRVQuestionSignReference reference;
                reference.objectID = QString::number(++n);
                reference.questionID = 5;
                reference.signID = signID;
                addObject(tx, reference);
            }
        });
        bundle.writeContent("QRVLaw", [](platform::store::WriteTransaction& tx) {
            const struct {
                qint64 catID, sortIndex;
                const char* name;
            } categories[] = {{2, 2, "Xe máy"}, {1, 1, "Ô tô"}, {3, 1, "Khác"}};
            for (const auto& c : categories) {
                QRVLawCommonCategory category;
                category.objectID = c.name;
                category.catID = c.catID;
                category.sortIndex = c.sortIndex;
                category.name = c.name;
                addObject(tx, category);
            }
            const struct {
                qint64 commonCatID;
                const char* name;
            } laws[] = {{1, "L1"}, {2, "L2"}, {1, "L3"}};
            for (const auto& l : laws) {
                QRVLaw law;
                law.objectID = l.name;
                law.commonCatID = l.commonCatID;
                law.name = l.name;
                addObject(tx, law);
            }
        });
        bundle.writeContent("QRVTipTheory", [](platform::store::WriteTransaction& tx) {
            // The tips are stored as T2 then T1, and tipTheories is expected to keep that order.
            for (const char* title : {"T2", "T1"}) {
                QRVTipTheory tip;
                tip.objectID = title;
                tip.title = title;
                addObject(tx, tip);
            }
        });
        bundle.writeContent("QRVAdministrativeDivision", [](platform::store::WriteTransaction& tx) {
            // Two provinces named Bình Định, with IDs 6 and 3, test that equal names keep stored
            // order. A plain code-point sort would put the Đ names after Yên Bái, so these names
            // also test the Vietnamese ordering.
            const std::pair<qint64, const char*> provinces[] = {
                {1, "Yên Bái"}, {6, "Bình Định"}, {2, "Đà Nẵng"},  {3, "Bình Định"},
                {4, "Cần Thơ"}, {5, "Điện Biên"}, {7, "Đồng Nai"}, {8, "An Giang"}};
            for (auto [id, name] : provinces) {
                QRVProvince province;
                province.objectID = QString::number(id);
                province.provinceID = id;
                province.name = QString::fromUtf8(name);
                addObject(tx, province);
            }
            const std::pair<qint64, const char*> districts[] = {
                {2, "Sơn Trà"}, {2, "Hải Châu"}, {4, "Ninh Kiều"}, {2, "Cẩm Lệ"}};
            // District IDs count up from 10 in stored order: Sơn Trà is 10, Hải Châu 11, Ninh Kiều
            // 12 and Cẩm Lệ 13. Ward IDs start at 100, so wards 100 and 102 fall in district 10.
            qint64 districtID = 10;
            for (auto [provinceID, name] : districts) {
                QRVDistrict district;
                district.objectID = QString::number(districtID);
                district.provinceID = provinceID;
                district.districtID = districtID++;
                district.name = QString::fromUtf8(name);
                addObject(tx, district);
            }
            const std::pair<qint64, const char*> wards[] = {
                {10, "Phước Mỹ"}, {11, "Hòa Cường"}, {10, "An Hải Bắc"}};
            qint64 wardID = 100;
            for (auto [id, name] : wards) {
                QRVWard ward;
                ward.objectID = QString::number(wardID);
                ward.provinceID = 2;
                ward.districtID = id;
                ward.wardID = wardID++;
                ward.name = QString::fromUtf8(name);
                addObject(tx, ward);
            }
        });
        bundle.launch(1);
    }
    // Restores the C locale, because the division test changes the default locale for the whole
    // process.
    ~ReferenceQueries() override { QLocale::setDefault(QLocale::c()); }

    // The names sort the Vietnamese way whatever the desktop's language.
    static QList<QLocale> desktopLocales() {
        // Covers the C locale, two Western locales and Vietnamese, so an ordering that followed
        // the desktop locale would fail in at least one pass.
        return {QLocale::c(), QLocale(QLocale::English, QLocale::UnitedStates),
                QLocale(QLocale::French, QLocale::France), QLocale(QLocale::Vietnamese, QLocale::Vietnam)};
    }

    TestHome home;
    DataTestBundle bundle;
    QRVDatabaseManager& m = QRVDatabaseManager::shared();
};

// Signs of one type come back in stored order, not name order. A type with no signs, or a question
// with no references, gives an empty list rather than absent.
TEST_F(ReferenceQueries, SignsByGroupAndInReferenceOrder) {
    EXPECT_EQ(namesOf(m.signs(QRVSignType::cam)), (QStringList{"C", "A", "D"}));
    EXPECT_EQ(namesOf(m.signs(QRVSignType::nguyHiem)), (QStringList{"X", "B"}));
    EXPECT_EQ(namesOf(m.signs(QRVSignType::duongCaoToc)), QStringList{});

    EXPECT_EQ(namesOf(m.referencedSigns(5)), (QStringList{"B", "A", "C"}));
    EXPECT_EQ(namesOf(m.referencedSigns(6)), QStringList{});
}

// Categories sort by sortIndex, with the tie kept as Ô tô before Khác. A category's laws are those
// whose commonCatID equals its catID. A null category lists all laws, and an unknown catID lists
// none.
TEST_F(ReferenceQueries, LawsTipsAndTheirCategories) {
    EXPECT_EQ(namesOf(m.lawCommonCategories()), (QStringList{"Ô tô", "Khác", "Xe máy"}));
    const auto categories = m.lawCommonCategories();
    EXPECT_EQ(namesOf(m.laws(categories->front().get())), (QStringList{"L1", "L3"}));
    EXPECT_EQ(namesOf(m.laws(nullptr)), (QStringList{"L1", "L2", "L3"}));
    QRVLawCommonCategory unknown;
    unknown.catID = 9;
    EXPECT_EQ(namesOf(m.laws(&unknown)), QStringList{});

    const auto tips = m.tipTheories();
    ASSERT_TRUE(tips);
    ASSERT_EQ(tips->size(), 2u);
    EXPECT_EQ((*tips)[0]->title, "T2");
}

// Each pass sets a different default locale and expects the same order. Indexes 1 and 2 must hold
// IDs 6 and 3, showing that the two equal Bình Định names keep their stored order.
TEST_F(ReferenceQueries, DivisionsSortByVietnameseNamesAndKeepEqualNamesInStoredOrder) {
    QStringList expected;
    for (const char* name :
         {"An Giang", "Bình Định", "Bình Định", "Cần Thơ", "Đà Nẵng", "Điện Biên", "Đồng Nai", "Yên Bái"})
        expected.append(QString::fromUtf8(name));
    for (const QLocale& locale : desktopLocales()) {
        SCOPED_TRACE(locale.name().toStdString());
        QLocale::setDefault(locale);
        const auto provinces = m.provinces();
        EXPECT_EQ(namesOf(provinces), expected);
        ASSERT_EQ(provinces.size(), 8u);
        EXPECT_EQ(provinces[1]->provinceID, 6);
        EXPECT_EQ(provinces[2]->provinceID, 3);

        // The districts of province 2 come back sorted by name. Ward 101, Hòa Cường, belongs to
        // district 11 and is left out of district 10.
        EXPECT_EQ(namesOf(m.districts(2)), (QStringList{"Cẩm Lệ", "Hải Châu", "Sơn Trà"}));
        EXPECT_EQ(namesOf(m.wards(10)), (QStringList{"An Hải Bắc", "Phước Mỹ"}));
    }
    // Unknown parent IDs give empty lists.
    EXPECT_TRUE(m.districts(99).empty());
    EXPECT_TRUE(m.wards(99).empty());
}

// Each reset closes one file on the shared manager. Signs still answer after the reference file is
// closed. Closed sign, law and tip files give nullopt, while the division queries give empty
// lists.
TEST_F(ReferenceQueries, ClosedFilesAnswerAbsentOrEmpty) {
    m.realmQuestionSign.reset();
    EXPECT_EQ(m.referencedSigns(5), std::nullopt);
    EXPECT_TRUE(m.signs(QRVSignType::cam));
    m.realmSign.reset();
    EXPECT_EQ(m.signs(QRVSignType::cam), std::nullopt);
    m.realmLaw.reset();
    EXPECT_EQ(m.lawCommonCategories(), std::nullopt);
    EXPECT_EQ(m.laws(nullptr), std::nullopt);
    m.realmTipTheory.reset();
    EXPECT_EQ(m.tipTheories(), std::nullopt);
    m.realmAdminDivision.reset();
    EXPECT_TRUE(m.provinces().empty());
    EXPECT_TRUE(m.districts(2).empty());
    EXPECT_TRUE(m.wards(10).empty());
}

} // namespace
