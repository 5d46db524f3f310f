/*
 * Gives the question categories their conversions, titles and per-class lists. fromRawValue
 * accepts a range plus one separate value, allCases lists all eight types, and title maps each
 * type to a fixed Vietnamese heading. availableTypes picks the categories a licence class studies
 * from a table keyed only by class.
 */
#include "Data/QRVQuestionType.h"

// Accepts every value from khaiNiemQuyTac through saHinh, plus specialQuestion, which is checked
// on its own; anything else gives none.
std::optional<QRVQuestionType> QRVQuestionType::fromRawValue(qint64 raw) {
    if ((raw >= khaiNiemQuyTac && raw <= saHinh) || raw == specialQuestion)
        return QRVQuestionType(static_cast<Value>(raw));
    return std::nullopt;
}

const std::vector<QRVQuestionType>& QRVQuestionType::allCases() {
    static const std::vector<QRVQuestionType> cases{khaiNiemQuyTac, nghiepVuVanTai, vanHoaDaoDuc,
                                                    kyThuatLaiXe,   cauTaoSuaChua,  bienBao,
                                                    saHinh,         specialQuestion};
    return cases;
}

QString QRVQuestionType::title() const {
    switch (m_value) {
    case khaiNiemQuyTac:
        return QStringLiteral("Khái niệm và quy tắc");
    case nghiepVuVanTai:
        return QStringLiteral("Nghiệp vụ vận tải");
    case vanHoaDaoDuc:
        return QStringLiteral("Văn hoá và đạo đức");
    case kyThuatLaiXe:
        return QStringLiteral("Kỹ thuật lái xe");
    case cauTaoSuaChua:
        return QStringLiteral("Cấu tạo và sửa chữa");
    case bienBao:
        return QStringLiteral("Biển báo đường bộ");
    case saHinh:
        return QStringLiteral("Sa hình");
    case specialQuestion:
        return QStringLiteral("Câu hỏi điểm liệt");
    }
    // Reached only for a value outside the enum, which then gets an empty title.
    return QString();
}

// The table is the same for both editions: it is fixed data, not a reading of the question file.
std::vector<QRVQuestionType> QRVQuestionType::availableTypes(QRVQuestionBank, QRVLicenseType license) {
    // specialQuestion appears in no list. Example: motoA2 and otoB1 get six types and lack
    // nghiepVuVanTai; A1, A3 and A4 also lack cauTaoSuaChua; otoB2 through otoF get all seven.
    switch (license.value()) {
    case QRVLicenseType::motoA1:
    case QRVLicenseType::motoA3:
    case QRVLicenseType::motoA4:
        return {khaiNiemQuyTac, vanHoaDaoDuc, kyThuatLaiXe, bienBao, saHinh};
    case QRVLicenseType::motoA2:
    case QRVLicenseType::otoB1:
        return {khaiNiemQuyTac, vanHoaDaoDuc, kyThuatLaiXe, cauTaoSuaChua, bienBao, saHinh};
    default:
        return {khaiNiemQuyTac, nghiepVuVanTai, vanHoaDaoDuc, kyThuatLaiXe, cauTaoSuaChua, bienBao, saHinh};
    }
}
