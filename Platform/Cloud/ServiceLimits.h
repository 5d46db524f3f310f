#pragma once

#include "Platform/Cloud/CloudError.h"
#include "Platform/Cloud/ServiceConfiguration.h"
#include "Platform/Cloud/Value.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace platform::cloud {

class ServiceDatabase;

// The hosted services' own limits, the same whatever rules a deployment gives (AccessRules): names and
// identifiers, the sizes of stored values, and file paths and sizes. The stores check them before the rules.
class ServiceLimits {
public:
    explicit ServiceLimits(const ServiceConfiguration& configuration) : m_configuration(configuration) {}

    // A control character (NUL, tab, line feed, carriage return, ESC...), a line or paragraph separator, a
    // format character (a mark that turns the text's direction, a zero-width space or joiner, a soft
    // hyphen...), a code point Unicode has a renderer draw as nothing (a variation selector, a Hangul filler,
    // one not assigned yet among them), the object replacement character, the Braille blank or half a
    // character: what no identifier may hold.
    static bool hasInvisibleCharacter(const QString& text);

    // Why a person's display name is not taken: nothing draws once its blanks (every kind of space) are
    // removed, or it holds what hasInvisibleCharacter finds or an accent over nothing (at the start of the
    // name or of a word). What an emoji or a script's spelling is made of is part of it: U+200D between two
    // emoji, the tags of a subdivision flag, U+FE0E or U+FE0F after a character that has that style (in a
    // keycap only, after a digit), and a joiner or non-joiner inside a word where its script writes one
    // (after a virama, a joiner before one, a non-joiner between letters that join).
    enum class NameFault { Blank, HiddenCharacter };
    static std::optional<NameFault> displayNameFault(const QString& name);
    // What of a name can be kept: the characters displayNameFault refuses taken out, trimmed. Empty when
    // nothing that draws is left.
    static QString keptDisplayName(const QString& name);
    // A name a provider hands over, or an account holds, as the account is named: at most maxUnits UTF-16
    // units, cut where a character as people see it ends (a letter with its accents, a joined emoji), never
    // inside one. Judged after the cut: a cut can end on a joiner that its word no longer follows.
    static QString cutDisplayName(const QString& name, qsizetype maxUnits);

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

// The service's time: the wall clock at start moved on as the interface's clock moves
// (Platform/Foundation/Clock), in milliseconds since the epoch. What the service keeps across restarts is
// timed on it, and a test moves it with its own clock.
class ServiceClock {
public:
    ServiceClock();
    qint64 nowMilliseconds() const;

private:
    qint64 m_startMilliseconds;
    double m_startClock;
};

// How many calls of one kind the service takes from one caller: at most `allowance` in any window of
// `windowSeconds`. Beyond that a call is refused with ResourceExhausted, which a client tells apart from a
// failed network, carrying the seconds until the oldest call of the window has left it. The calls are kept in
// the service's database, so that a restart (or another process on the same files) gives no fresh budget.
// Signed-out callers share one budget.
class CallerBudget {
public:
    CallerBudget(ServiceDatabase& db, QString kind, int allowance, double windowSeconds, QString refusal);

    // Why the caller's next call is refused; none while the budget holds one more. Counts nothing.
    std::optional<CloudError> check(const QString& callerID);
    // Counts one call of the caller, now.
    void spend(const QString& callerID);
    // Counts the call unless the budget is spent, and then answers why it is refused.
    std::optional<CloudError> take(const QString& callerID);

private:
    // Forgets the caller's calls that left the window and counts any timed ahead of now as made now.
    void settle(const QString& callerID, qint64 now);

    ServiceDatabase& m_db;
    QString m_kind;
    int m_allowance;
    qint64 m_windowMilliseconds;
    QString m_refusal;
    ServiceClock m_clock;
};

// How many document writes the service takes from one caller: at most kWrites in any kWindowSeconds.
class WriteBudget : public CallerBudget {
public:
    static constexpr int kWrites = 300;
    static constexpr double kWindowSeconds = 600;

    explicit WriteBudget(ServiceDatabase& db);
};

} // namespace platform::cloud
