/*
 * Maps each content kind to and from its wire text. fromRawValue compares the input with each
 * rawValue, so the switch in rawValue serves as the table for both directions.
 */
#include "Data/QRVContentType.h"

std::optional<QRVContentType> QRVContentType::fromRawValue(const QString& raw) {
    for (const Value v : {question, promotionAd, offerArticle}) {
        if (QRVContentType(v).rawValue() == raw)
            return QRVContentType(v);
    }
    return std::nullopt;
}

QString QRVContentType::rawValue() const {
    switch (m_value) {
    case question:
        return QStringLiteral("QRV_Question");
    case promotionAd:
        return QStringLiteral("QRV_PromotionAd");
    case offerArticle:
        return QStringLiteral("QRV_Offer");
    }
    return QString();
}
