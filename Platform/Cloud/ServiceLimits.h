#pragma once

#include "Platform/Cloud/CloudError.h"
#include "Platform/Cloud/ServiceConfiguration.h"
#include "Platform/Cloud/Value.h"

#include <QByteArray>
#include <QString>

#include <QHash>

#include <deque>
#include <optional>

namespace platform::cloud {

// The hosted services' own limits, the same whatever rules a deployment gives (AccessRules): names and
// identifiers, the sizes of stored values, and file paths and sizes. The stores check them before the rules.
class ServiceLimits {
public:
    explicit ServiceLimits(const ServiceConfiguration& configuration) : m_configuration(configuration) {}

    // A control character (NUL, tab, line feed, carriage return, ESC...), a line or paragraph separator, a
    // format character (a mark that turns the text's direction, a zero-width space or joiner, a soft
    // hyphen...), a character that draws nothing (a Hangul filler, the Braille blank) or half a character:
    // what neither an identifier nor a person's name may hold.
    static bool hasInvisibleCharacter(const QString& text);

    // Refuses empty, reserved and over-long identifiers and ones with "/" or a character no name may hold
    // (hasInvisibleCharacter), before anything is looked up.
    std::optional<CloudError> checkPath(const QString& collection, const QString& id) const;
    std::optional<CloudError> checkCollection(const QString& collection) const;
    // Field names (none empty or with a character an identifier refuses), text lengths, map sizes and
    // nesting of the fields a write stores.
    std::optional<CloudError> checkFields(const Fields& fields) const;
    // The same for the document an update leaves: the stored fields with the changes over them.
    std::optional<CloudError> checkUpdated(const Fields& stored, const Fields& changes) const;
    // A file path stays inside the store (no "." or ".." step, no empty step, not absolute).
    std::optional<CloudError> checkFilePath(const QString& path) const;
    std::optional<CloudError> checkUpload(const QString& path, const QByteArray& bytes) const;

private:
    std::optional<CloudError> checkFields(const Fields& fields, int depth) const;

    ServiceConfiguration m_configuration;
};

// How many document writes the service takes from one caller: at most kWrites in any kWindowSeconds, timed
// on the interface's clock (Platform/UI/Clock). Beyond that a write is refused with ResourceExhausted, which
// a client tells apart from a failed network, until the oldest write of the window has left it. Signed-out
// callers share one budget.
class WriteBudget {
public:
    static constexpr int kWrites = 300;
    static constexpr double kWindowSeconds = 600;

    // Counts the caller's write, or answers why it is refused.
    std::optional<CloudError> take(const QString& callerID);

private:
    QHash<QString, std::deque<double>> m_writes; // each caller's writes in the window, oldest first
};

} // namespace platform::cloud
