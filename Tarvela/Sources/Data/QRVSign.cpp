/*
 * Reads a sign's two picture fields lazily and declares the Sign schema, which binds eight members
 * and two Bytes fields in the order stored values are read and written.
 */
#include "Data/QRVSign.h"

std::optional<QByteArray> QRVSign::imageData2x() const {
    // The outer optional records that the file was already asked; a missing picture is cached as
    // an inner nullopt, so it is not read again.
    if (!m_imageData2x)
        m_imageData2x = loadBytes(storedClass().className(), QStringLiteral("imageData2x"));
    return *m_imageData2x;
}

std::optional<QByteArray> QRVSign::imageData3x() const {
    if (!m_imageData3x)
        m_imageData3x = loadBytes(storedClass().className(), QStringLiteral("imageData3x"));
    return *m_imageData3x;
}

const QRVStoredClass<QRVSign>& QRVSign::storedClass() {
    using C = QRVStoredClass<QRVSign>;
    // Built once, on the first call, and shared by every later call.
    static const C c("Sign", {
                                 C::field("objectID", &QRVSign::objectID),
                                 C::field("signID", &QRVSign::signID),
                                 C::field("signType", &QRVSign::signType),
                                 C::field("sortIndex", &QRVSign::sortIndex),
                                 C::field("name", &QRVSign::name),
                                 C::field("desc", &QRVSign::desc),
                                 C::field("nameU", &QRVSign::nameU),
                                 C::field("descU", &QRVSign::descU),
                                 C::bytesField("imageData2x"),
                                 C::bytesField("imageData3x"),
                             });
    return c;
}
