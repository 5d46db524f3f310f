/*
 * Draws bytes from the system's secure generator and maps them onto 62 letters and digits by
 * rejection, so every character is equally likely.
 */
#include "Platform/Cloud/RandomIdentifier.h"

#include <QRandomGenerator>

namespace platform::cloud {

QString RandomIdentifier::alphanumeric(int length) {
    static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    constexpr unsigned kSize = sizeof(kAlphabet) - 1;
    // With 62 characters, 256 % 62 = 8, so kLimit is 248 and each character owns exactly four byte
    // values; bytes 248 to 255 are dropped.
    constexpr unsigned kLimit = 256 - 256 % kSize; // bytes at or above it are drawn again, to stay unbiased
    QString result;
    result.reserve(length);
    while (result.size() < length) {
        // Each round draws length bytes, and rounds repeat until enough bytes have survived.
        const QByteArray drawn = bytes(length);
        for (char c : drawn) {
            const unsigned byte = static_cast<unsigned char>(c);
            if (byte < kLimit && result.size() < length)
                result.append(QLatin1Char(kAlphabet[byte % kSize]));
        }
    }
    return result;
}

QByteArray RandomIdentifier::bytes(int count) {
    QByteArray result(count, Qt::Uninitialized);
    for (int i = 0; i < count; ++i)
        result[i] = char(QRandomGenerator::system()->bounded(256));
    return result;
}

} // namespace platform::cloud
