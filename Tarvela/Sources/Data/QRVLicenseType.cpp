/*
 * Holds the fixed per-class data behind QRVLicenseType: exam rules in one table indexed by raw
 * value, and the critical and most-failed question ID lists as function-local statics. The lists
 * are built on first use and live until exit, so references to them can be returned. The member
 * functions are switches over m_value or lookups through rulesOf, and they read only constant
 * data. Classes share lists where the switches group them; for example, A3 and A4 share both kinds
 * of list.
 */
#include "Data/QRVLicenseType.h"

namespace {

// One licence class's exam: how many questions, how long, and how many answers must be right.
struct ExamRules {
    int questionCount;
    int minutes;
    int minimumCorrect;
};

// Indexed by raw value - 1.
constexpr ExamRules kExamRules[] = {
    {25, 19, 21}, {25, 19, 23}, {25, 19, 23}, {25, 19, 23}, {30, 20, 27},
    {35, 22, 32}, {40, 24, 36}, {45, 26, 41}, {45, 26, 41}, {45, 26, 41},
};

// Looks up the row for a class. Example: otoB2 has raw value 6, so it reads kExamRules[5], which
// is {35, 22, 32}. The index holds only for raw values 1 to 10, the range the enum defines and
// fromRawValue accepts.
const ExamRules& rulesOf(QRVLicenseType license) {
    return kExamRules[license.rawValue() - 1];
}

// Critical IDs for A1, sorted ascending. The four critical lists hold 20, 50, 54 and 60 IDs, and
// each list contains every ID of the one before it.
const std::vector<qint64>& criticalA1() {
    static const std::vector<qint64> ids{19, 20, 23, 24, 26, 37,  45,  46,  47,  48,
                                         49, 50, 51, 52, 53, 109, 112, 152, 214, 262};
    return ids;
}

const std::vector<qint64>& criticalA2() {
    static const std::vector<qint64> ids{17,  18,  19,  20,  21,  22,  23,  24,  25,  26,  27,  28,  29,
                                         30,  33,  35,  36,  37,  40,  43,  45,  46,  47,  48,  49,  50,
                                         51,  52,  53,  84,  91,  99,  109, 112, 114, 118, 143, 145, 147,
                                         150, 152, 199, 209, 210, 211, 214, 227, 248, 261, 262};
    return ids;
}

const std::vector<qint64>& criticalA3A4() {
    static const std::vector<qint64> ids{17,  18,  19,  20,  21,  22,  23,  24,  25,  26,  27,  28,  29,  30,
                                         33,  35,  36,  37,  40,  43,  45,  46,  47,  48,  49,  50,  51,  52,
                                         53,  84,  91,  99,  101, 109, 112, 114, 118, 119, 143, 145, 147, 150,
                                         152, 153, 160, 199, 209, 210, 211, 214, 227, 248, 261, 262};
    return ids;
}

const std::vector<qint64>& criticalFromB1() {
    static const std::vector<qint64> ids{
        17,  18,  19,  20,  21,  22,  23,  24,  25,  26,  27,  28,  29,  30,  33,  35,  36,  37,  40,  43,
        45,  46,  47,  48,  49,  50,  51,  52,  53,  84,  91,  99,  101, 109, 112, 114, 118, 119, 143, 145,
        147, 150, 152, 153, 160, 199, 209, 210, 211, 214, 221, 227, 231, 242, 245, 248, 258, 260, 261, 262};
    return ids;
}

// Most-failed IDs for A1, in display order rather than sorted. Each of the four most-failed lists
// holds 50 IDs, and several IDs recur across the lists in different positions.
const std::vector<qint64>& mostFailedA1() {
    static const std::vector<qint64> ids{309, 61,  1,  330, 125, 38,  440, 321, 490, 327, 15,  24,  127,
                                         82,  487, 74, 8,   337, 4,   371, 124, 436, 2,   83,  32,  9,
                                         328, 439, 81, 442, 507, 374, 385, 126, 379, 568, 386, 525, 98,
                                         11,  75,  73, 567, 396, 14,  387, 334, 31,  389, 268};
    return ids;
}

const std::vector<qint64>& mostFailedA2() {
    static const std::vector<qint64> ids{309, 40,  61,  347, 1,   305, 330, 125, 38,  440, 321, 490, 346,
                                         63,  327, 344, 15,  24,  127, 82,  487, 315, 74,  306, 136, 8,
                                         130, 337, 4,   371, 124, 436, 2,   83,  444, 3,   17,  32,  9,
                                         328, 227, 439, 81,  442, 16,  507, 374, 385, 126, 379};
    return ids;
}

const std::vector<qint64>& mostFailedA3ToB1() {
    static const std::vector<qint64> ids{309, 40,  61, 347, 1,   67,  305, 330, 125, 70,  38,  440, 321,
                                         490, 346, 63, 327, 71,  344, 15,  489, 24,  127, 82,  487, 315,
                                         74,  306, 69, 56,  136, 8,   130, 337, 4,   371, 124, 436, 2,
                                         83,  444, 68, 3,   17,  32,  9,   328, 65,  227, 439};
    return ids;
}

const std::vector<qint64>& mostFailedFromB2() {
    static const std::vector<qint64> ids{309, 40,  61,  347, 1,   67, 305, 330, 125, 70,  38,  440, 321,
                                         490, 346, 63,  178, 327, 71, 344, 15,  489, 24,  127, 82,  487,
                                         315, 74,  181, 306, 69,  56, 136, 8,   130, 337, 4,   371, 124,
                                         436, 2,   83,  444, 68,  3,  17,  32,  9,   328, 65};
    return ids;
}

} // namespace

// Accepts only 1 (motoA1) through 10 (otoF); 0, negative values and values of 11 or more give
// none, so every value it returns indexes kExamRules within bounds.
std::optional<QRVLicenseType> QRVLicenseType::fromRawValue(qint64 raw) {
    if (raw < motoA1 || raw > otoF)
        return std::nullopt;
    return QRVLicenseType(static_cast<Value>(raw));
}

const std::vector<QRVLicenseType>& QRVLicenseType::allCases() {
    static const std::vector<QRVLicenseType> cases{motoA1, motoA2, motoA3, motoA4, otoB1,
                                                   otoB2,  otoC,   otoD,   otoE,   otoF};
    return cases;
}

// Returns the class code shown to the learner, one literal per enum case.
QString QRVLicenseType::shortName() const {
    switch (m_value) {
    case motoA1:
        return QStringLiteral("A1");
    case motoA2:
        return QStringLiteral("A2");
    case motoA3:
        return QStringLiteral("A3");
    case motoA4:
        return QStringLiteral("A4");
    case otoB1:
        return QStringLiteral("B1");
    case otoB2:
        return QStringLiteral("B2");
    case otoC:
        return QStringLiteral("C");
    case otoD:
        return QStringLiteral("D");
    case otoE:
        return QStringLiteral("E");
    case otoF:
        return QStringLiteral("F");
    }
    // Reached only for a value outside the ten enum cases, which then gets an empty name.
    return QString();
}

// Returns a fixed Vietnamese description for each class; like shortName, it gives an empty string
// for any value outside the enum.
QString QRVLicenseType::licenseDescription() const {
    switch (m_value) {
    case motoA1:
        return QStringLiteral("Môtô 2 bánh dung tích xilanh từ 50 - 175 cm3");
    case motoA2:
        return QStringLiteral("Môtô 2 bánh dung tích xilanh trên 175 cm3");
    case motoA3:
        return QStringLiteral("Môtô ba bánh, xe lam, xích lô máy");
    case motoA4:
        return QStringLiteral("Máy kéo có trọng tải đến 1.000kg");
    case otoB1:
        return QStringLiteral("Ôtô chở người đến 9 chỗ ngồi, ôtô tải trọng dưới 3.500kg");
    case otoB2:
        return QStringLiteral("Tương tự bằng lái B1, dành cho người hành nghề lái xe");
    case otoC:
        return QStringLiteral("Ôtô tải, đầu kéo rơ moóc trọng tải từ 3.500kg trở lên");
    case otoD:
        return QStringLiteral("Ôtô chở người từ 10 - 30 chỗ");
    case otoE:
        return QStringLiteral("Ôtô chở người trên 30 chỗ");
    case otoF:
        return QStringLiteral("Các loại xe cho bằng lái B1, B2, C, D, E có rơ moóc");
    }
    return QString();
}

int QRVLicenseType::examQuestionCount() const {
    return rulesOf(*this).questionCount;
}

int QRVLicenseType::examDurationMinutes() const {
    return rulesOf(*this).minutes;
}

// Derived from the minutes in the table: otoB2's 22 minutes give 1320 seconds, and motoA1's 19
// minutes give 1140.
int QRVLicenseType::examDurationSeconds() const {
    return examDurationMinutes() * 60;
}

int QRVLicenseType::examMinimumCorrectCount() const {
    return rulesOf(*this).minimumCorrect;
}

// A3 and A4 share one list, and the default branch serves B1 and every class after it, so B1
// through F all get the same 60 IDs.
const std::vector<qint64>& QRVLicenseType::specialQuestionIDs() const {
    switch (m_value) {
    case motoA1:
        return criticalA1();
    case motoA2:
        return criticalA2();
    case motoA3:
    case motoA4:
        return criticalA3A4();
    default:
        return criticalFromB1();
    }
}

const std::vector<qint64>& QRVLicenseType::mostFailedQuestionIDs(QRVQuestionBank bank,
                                                                 QRVLicenseType license) {
    // Only the 600-question edition has a most-failed list.
    static const std::vector<qint64> none;
    // Any bank other than bank600 gets the shared empty vector; it is static so that the returned
    // reference stays valid after the call.
    if (bank != QRVQuestionBank::bank600)
        return none;
    // The grouping differs from specialQuestionIDs: here B1 joins A3 and A4, and the default
    // branch covers B2 through F.
    switch (license.value()) {
    case motoA1:
        return mostFailedA1();
    case motoA2:
        return mostFailedA2();
    case motoA3:
    case motoA4:
    case otoB1:
        return mostFailedA3ToB1();
    default:
        return mostFailedFromB2();
    }
}
