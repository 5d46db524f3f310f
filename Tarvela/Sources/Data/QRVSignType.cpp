/*
 * Converts stored signType numbers to the seven sign groups and gives each group its Vietnamese
 * tab title.
 */
#include "Data/QRVSignType.h"

std::optional<QRVSignType> QRVSignType::fromRawValue(qint64 raw) {
    // Relies on the values running without gaps from 1 to 7: 0 or 8 gives nullopt, and 4 gives
    // chiDan.
    if (raw < cam || raw > duongCaoToc)
        return std::nullopt;
    return QRVSignType(static_cast<Value>(raw));
}

const std::vector<QRVSignType>& QRVSignType::allCases() {
    static const std::vector<QRVSignType> cases{cam, nguyHiem,    hieuLenh,   chiDan,
                                                phu, vachKeDuong, duongCaoToc};
    return cases;
}

QString QRVSignType::title() const {
    switch (m_value) {
    case cam:
        return QStringLiteral("Biển báo cấm");
    case nguyHiem:
        return QStringLiteral("Biển báo nguy hiểm");
    case hieuLenh:
        return QStringLiteral("Biển báo hiệu lệnh");
    case chiDan:
        return QStringLiteral("Biển báo chỉ dẫn");
    case phu:
        return QStringLiteral("Biển báo phụ");
    case vachKeDuong:
        return QStringLiteral("Vạch kẻ đường");
    case duongCaoToc:
        return QStringLiteral("Biển báo cao tốc");
    }
    // Reached only when m_value holds a number outside the enumerators, which yields an empty
    // title.
    return QString();
}
