#pragma once

#include <QByteArray>
#include <QString>

namespace platform::cloud {

// Identifiers and secrets drawn from the system's secure random source.
class RandomIdentifier {
public:
    // Letters and digits, each equally likely: document identifiers (20) and user identifiers (28).
    static QString alphanumeric(int length);
    static QByteArray bytes(int count);
};

} // namespace platform::cloud
