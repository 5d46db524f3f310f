/*
 * Maps each action kind to and from its wire text. fromRawValue compares the input with each
 * kind's rawValue in turn, so the switch in rawValue is the only table, and both directions read
 * it.
 */
#include "Data/QRVActionType.h"

std::optional<QRVActionType> QRVActionType::fromRawValue(const QString& raw) {
    for (const Value v : {internalContent, externalBrowserURL, guidingOnThi3Buoc, advertisingContact}) {
        if (QRVActionType(v).rawValue() == raw)
            return QRVActionType(v);
    }
    return std::nullopt;
}

QString QRVActionType::rawValue() const {
    switch (m_value) {
    case internalContent:
        return QStringLiteral("QRV_InternalContent");
    case externalBrowserURL:
        return QStringLiteral("QRV_ExternalBrowserRUL");
    case guidingOnThi3Buoc:
        return QStringLiteral("QRV_GuidingOnThi3Buoc");
    case advertisingContact:
        return QStringLiteral("QRV_AdvertisingContact");
    }
    // Reached only for a value outside the four enumerators; its empty text matches none of the
    // four texts, so fromRawValue never turns it back into a kind.
    return QString();
}
