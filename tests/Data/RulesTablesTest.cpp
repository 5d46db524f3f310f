/*
 * Checks the fixed rule tables held by the value types: licence classes, question topics, sign
 * types, evaluation modes, result states, question banks and option indexes. The tests walk
 * allCases in raw-value order and compare each licence's exam constants, offered topics,
 * random-exam slices, critical-question IDs and most-failed IDs with expected tables. They also
 * confirm that raw values outside the defined set are refused instead of mapped to a case.
 */
#include "Data/QRVExamEvaluationMode.h"
#include "Data/QRVExamResultState.h"
#include "Data/QRVExamStructure.h"
#include "Data/QRVLicenseType.h"
#include "Data/QRVQuestion.h"
#include "Data/QRVQuestionBank.h"
#include "Data/QRVQuestionOptionIndex.h"
#include "Data/QRVQuestionType.h"
#include "Data/QRVSignType.h"

#include <QSet>

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <unordered_set>

namespace {

using L = QRVLicenseType;
using T = QRVQuestionType;

// Linear search; the lists checked are at most 60 long.
bool contains(const std::vector<qint64>& ids, qint64 id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

} // namespace

TEST(RulesTables, LicenceClassesAndExamConstants) {
    struct Row {
        const char* shortName;
        int count, minutes, passMark;
    };
    // Rows are in raw-value order 1 to 10. The pass mark is always below the question count, for
    // example 32 of 35 for B2.
    const Row rows[] = {{"A1", 25, 19, 21}, {"A2", 25, 19, 23}, {"A3", 25, 19, 23}, {"A4", 25, 19, 23},
                        {"B1", 30, 20, 27}, {"B2", 35, 22, 32}, {"C", 40, 24, 36},  {"D", 45, 26, 41},
                        {"E", 45, 26, 41},  {"F", 45, 26, 41}};
    // The loop pairs rows with licences by position, so allCases must list all ten licences in
    // raw-value order.
    const auto& all = L::allCases();
    ASSERT_EQ(all.size(), 10u);
    for (size_t i = 0; i < all.size(); ++i) {
        SCOPED_TRACE(rows[i].shortName);
        EXPECT_EQ(all[i].rawValue(), int(i) + 1);
        EXPECT_EQ(all[i].shortName(), QString::fromLatin1(rows[i].shortName));
        EXPECT_FALSE(all[i].licenseDescription().isEmpty());
        EXPECT_EQ(all[i].examQuestionCount(), rows[i].count);
        EXPECT_EQ(all[i].examDurationMinutes(), rows[i].minutes);
        // Seconds are always minutes times 60, so B2's 22 minutes give 1320 seconds.
        EXPECT_EQ(all[i].examDurationSeconds(), rows[i].minutes * 60);
        EXPECT_EQ(all[i].examMinimumCorrectCount(), rows[i].passMark);
    }
    EXPECT_EQ(L(L::motoA1).licenseDescription(),
              QStringLiteral("Môtô 2 bánh dung tích xilanh từ 50 - 175 cm3"));
    EXPECT_EQ(L(L::otoF).licenseDescription(),
              QStringLiteral("Các loại xe cho bằng lái B1, B2, C, D, E có rơ moóc"));
    EXPECT_EQ(T(T::specialQuestion).title(), QStringLiteral("Câu hỏi điểm liệt"));
    EXPECT_EQ(T(T::vanHoaDaoDuc).title(), QStringLiteral("Văn hoá và đạo đức"));
}

TEST(RulesTables, RawValuesRoundTripAndOutsidersAreRefused) {
    for (L license : L::allCases())
        EXPECT_EQ(L::fromRawValue(license.rawValue()), license);
    for (T type : T::allCases())
        EXPECT_EQ(T::fromRawValue(type.rawValue()), type);
    for (QRVSignType type : QRVSignType::allCases())
        EXPECT_EQ(QRVSignType::fromRawValue(type.rawValue()), type);
    EXPECT_EQ(QRVSignType::allCases().size(), 7u);

    // 6 plus 2^32 must be refused, so the raw value is not truncated to 32 bits, where it would
    // become the valid value 6.
    for (qint64 raw : std::initializer_list<qint64>{0, 11, -1, 6 + (qint64(1) << 32)})
        EXPECT_FALSE(L::fromRawValue(raw)) << raw;
    // allCases holds eight topics, yet 8 is refused, so the valid topic values are not simply the
    // range 1 to 8.
    for (qint64 raw : {0, 8, 98, 100})
        EXPECT_FALSE(T::fromRawValue(raw)) << raw;
    for (qint64 raw : {0, 8})
        EXPECT_FALSE(QRVSignType::fromRawValue(raw)) << raw;
    for (qint64 raw : {0, 3}) {
        EXPECT_FALSE(QRVExamEvaluationMode::fromRawValue(raw)) << raw;
        EXPECT_FALSE(QRVExamResultState::fromRawValue(raw)) << raw;
    }
    EXPECT_EQ(QRVExamEvaluationMode::fromRawValue(1), QRVExamEvaluationMode::instantChooseAnswer);
    EXPECT_EQ(QRVExamResultState::fromRawValue(2), QRVExamResultState::passed);

    // The bank600 case is spelled back600 in both directions, and only that spelling is accepted;
    // bank600 and an empty string are refused. bank450 uses its own name.
    EXPECT_EQ(QRVQuestionBank::fromRawValue(QStringLiteral("back600")), QRVQuestionBank::bank600);
    EXPECT_EQ(QRVQuestionBank::fromRawValue(QStringLiteral("bank450")), QRVQuestionBank::bank450);
    EXPECT_EQ(QRVQuestionBank(QRVQuestionBank::bank600).rawValue(), QStringLiteral("back600"));
    EXPECT_FALSE(QRVQuestionBank::fromRawValue(QStringLiteral("bank600")));
    EXPECT_FALSE(QRVQuestionBank::fromRawValue(QString()));

    // Option indexes accept only 1 to 4, and result states only 0 to 3.
    EXPECT_EQ(QRVQuestionOptionIndexFromRawValue(4), QRVQuestionOptionIndex::option_4);
    EXPECT_FALSE(QRVQuestionOptionIndexFromRawValue(0));
    EXPECT_FALSE(QRVQuestionOptionIndexFromRawValue(5));
    EXPECT_EQ(QRVQuestion::resultStateFromRawValue(0), QRVQuestion::ResultState::userNotPick);
    EXPECT_EQ(QRVQuestion::resultStateFromRawValue(3), QRVQuestion::ResultState::correct);
    EXPECT_FALSE(QRVQuestion::resultStateFromRawValue(4));
    EXPECT_FALSE(QRVQuestion::resultStateFromRawValue(-1));

    // The value types key containers by raw value.
    QSet<L> qset(L::allCases().begin(), L::allCases().end());
    std::unordered_set<T> stdset(T::allCases().begin(), T::allCases().end());
    EXPECT_EQ(qset.size(), 10);
    // The set sizes equal the case counts, so no two licences or topics hash to the same entry.
    EXPECT_EQ(stdset.size(), 8u);
    EXPECT_TRUE(qset.contains(*L::fromRawValue(6)));
}

// The expected table is indexed by rawValue - 1. A1, A3 and A4 get the five-topic set, A2 and B1
// add cauTaoSuaChua, and B2 through F get all seven topics, with nghiepVuVanTai second.
TEST(RulesTables, TopicsOfferedPerLicence) {
    const std::vector<T> small{T::khaiNiemQuyTac, T::vanHoaDaoDuc, T::kyThuatLaiXe, T::bienBao, T::saHinh};
    const std::vector<T> middle{T::khaiNiemQuyTac, T::vanHoaDaoDuc, T::kyThuatLaiXe,
                                T::cauTaoSuaChua,  T::bienBao,      T::saHinh};
    const std::vector<T> full{T::khaiNiemQuyTac, T::nghiepVuVanTai, T::vanHoaDaoDuc, T::kyThuatLaiXe,
                              T::cauTaoSuaChua,  T::bienBao,        T::saHinh};
    const std::vector<T>* expected[] = {&small, &middle, &small, &small, &middle,
                                        &full,  &full,   &full,  &full,  &full};
    for (L license : L::allCases()) {
        SCOPED_TRACE(license.shortName().toStdString());
        EXPECT_EQ(T::availableTypes(QRVQuestionBank::bank600, license), *expected[license.rawValue() - 1]);
    }
}

// For each licence the slices must add up to the exam's question count, each slice draws from
// exactly one topic, and the non-critical topics appear exactly as availableTypes lists them.
TEST(RulesTables, RandomExamSlicesAddUpAndDrawOnlyOfferedTopics) {
    for (L license : L::allCases()) {
        SCOPED_TRACE(license.shortName().toStdString());
        const auto slices = QRVExamStructure::structures(QRVQuestionBank::bank600, license);
        ASSERT_FALSE(slices.empty());
        // The one critical question leads.
        EXPECT_EQ(slices.front().questionTypes, std::vector<T>{T::specialQuestion});
        EXPECT_EQ(slices.front().questionNum, 1);

        const auto offered = T::availableTypes(QRVQuestionBank::bank600, license);
        std::vector<T> topics;
        int total = 0;
        for (const QRVExamStructure& slice : slices) {
            ASSERT_EQ(slice.questionTypes.size(), 1u);
            EXPECT_GT(slice.questionNum, 0);
            total += slice.questionNum;
            if (slice.questionTypes[0] != T::specialQuestion)
                topics.push_back(slice.questionTypes[0]);
        }
        EXPECT_EQ(total, license.examQuestionCount());
        // Every offered topic gets a slice, in the dashboard's order, and nothing else does.
        EXPECT_EQ(topics, offered);
    }

    const auto a2 = QRVExamStructure::structures(QRVQuestionBank::bank600, L::motoA2);
    std::vector<int> counts;
    for (const auto& slice : a2)
        counts.push_back(slice.questionNum);
    // A2 draws 1 critical question, then 8, 1, 1, 1, 7 and 6 from its six topics, 25 in all, which
    // matches its examQuestionCount.
    EXPECT_EQ(counts, (std::vector<int>{1, 8, 1, 1, 1, 7, 6}));
    // The bank450 tables hold no slices for B2.
    EXPECT_TRUE(QRVExamStructure::structures(QRVQuestionBank::bank450, L::otoB2).empty());
}

// List sizes by licence are 20 for A1, 50 for A2, 54 for A3 and A4, and 60 from B1 on.
// adjacent_find with greater_equal finds any pair that is not rising, so every list must be
// strictly ascending. 214 is in every list, 17 in every list but A1's, and 221 from B1 on.
TEST(RulesTables, CriticalQuestionLists) {
    for (L license : L::allCases()) {
        SCOPED_TRACE(license.shortName().toStdString());
        const auto& ids = license.specialQuestionIDs();
        const size_t sizes[] = {20, 50, 54, 54, 60, 60, 60, 60, 60, 60};
        EXPECT_EQ(ids.size(), sizes[license.rawValue() - 1]);
        EXPECT_TRUE(std::adjacent_find(ids.begin(), ids.end(), std::greater_equal<qint64>()) == ids.end())
            << "not strictly ascending";
        EXPECT_TRUE(contains(ids, 214));
        EXPECT_EQ(contains(ids, 17), license != L::motoA1);
        EXPECT_EQ(contains(ids, 221), license.rawValue() >= L::otoB1);
    }
    // Each larger list extends the smaller one.
    const auto& a2 = L(L::motoA2).specialQuestionIDs();
    const auto& a3 = L(L::motoA3).specialQuestionIDs();
    const auto& b1 = L(L::otoB1).specialQuestionIDs();
    // std::includes is valid only on sorted ranges, and the loop above has shown each list to be
    // ascending.
    EXPECT_TRUE(std::includes(a3.begin(), a3.end(), a2.begin(), a2.end()));
    EXPECT_TRUE(std::includes(b1.begin(), b1.end(), a3.begin(), a3.end()));
}

// Each licence's list holds 50 distinct IDs beginning with 309, and every bank450 list is empty.
TEST(RulesTables, MostFailedLists) {
    const auto list = [](L license) -> const std::vector<qint64>& {
        return L::mostFailedQuestionIDs(QRVQuestionBank::bank600, license);
    };
    for (L license : L::allCases()) {
        SCOPED_TRACE(license.shortName().toStdString());
        // Copies the shared table so the set and the front check work on a value.
        const auto ids = list(license);
        EXPECT_EQ(ids.size(), 50u);
        EXPECT_EQ(std::set<qint64>(ids.begin(), ids.end()).size(), 50u) << "duplicates";
        EXPECT_EQ(ids.front(), 309);
        EXPECT_TRUE(L::mostFailedQuestionIDs(QRVQuestionBank::bank450, license).empty());
    }
    // B1 shares its list with A3 and A4, and F shares B2's. B1 differs from B2, and A1 differs
    // from A2.
    EXPECT_EQ(list(L::otoB1), list(L::motoA3));
    EXPECT_EQ(list(L::otoB1), list(L::motoA4));
    EXPECT_NE(list(L::otoB1), list(L::otoB2));
    EXPECT_NE(list(L::motoA1), list(L::motoA2));
    EXPECT_EQ(list(L::otoB2), list(L::otoF));
    // The order is the display order.
    EXPECT_EQ(std::vector<qint64>(list(L::otoB2).end() - 3, list(L::otoB2).end()),
              (std::vector<qint64>{9, 328, 65}));
    // The A1 list ends with 268.
    EXPECT_EQ(list(L::motoA1).back(), 268);
}
