#include "Platform/Cloud/ServiceLimits.h"

#include "Platform/Cloud/AccessRules.h"
#include "Platform/Cloud/ServiceDatabase.h"
#include "Platform/Foundation/Log.h"
#include "Platform/Foundation/Clock.h"

#include <QDateTime>
#include <QStringList>

#include <algorithm>

namespace platform::cloud {

// None belongs in a name: it breaks the paths, logs and screens that show it, and a hidden character makes
// a name read otherwise than it is stored ("Quản trị viên" with a zero-width space reads as the team's own).
// Format characters (Unicode's Cf: direction marks, zero-width spaces and joiners, the word joiner, the
// byte-order mark, the soft hyphen, interlinear annotation, tag characters...) draw nothing or change how
// others draw; the fillers below are letters or symbols that draw nothing. Combining marks (Mn: a decomposed
// accent) stay, all but the grapheme joiner, which joins nothing a name needs.
bool ServiceLimits::hasInvisibleCharacter(const QString& name) {
    for (qsizetype i = 0; i < name.size(); ++i) {
        char32_t u = name.at(i).unicode();
        if (QChar::isHighSurrogate(u) && i + 1 < name.size() && name.at(i + 1).isLowSurrogate()) {
            u = QChar::surrogateToUcs4(name.at(i), name.at(i + 1));
            ++i;
        }
        const bool filler = u == 0x034F || // combining grapheme joiner
                            u == 0x115F || u == 0x1160 || u == 0x3164 || u == 0xFFA0 || // Hangul fillers
                            u == 0x17B4 || u == 0x17B5 || // Khmer inherent vowels
                            u == 0x2800;                  // Braille blank
        const QChar::Category category = QChar::category(u);
        if (QChar::isSurrogate(u) || filler || category == QChar::Other_Format ||
            category == QChar::Other_Control || category == QChar::Separator_Line ||
            category == QChar::Separator_Paragraph)
            return true;
    }
    return false;
}

std::optional<CloudError> ServiceLimits::checkCollection(const QString& collection) const {
    if (collection.isEmpty() || collection.contains(QLatin1Char('/')) || hasInvisibleCharacter(collection) ||
        collection.toUtf8().size() > m_configuration.maxDocumentIDBytes)
        return CloudError::invalidArgument(QStringLiteral("Invalid collection name."));
    return std::nullopt;
}

std::optional<CloudError> ServiceLimits::checkPath(const QString& collection, const QString& id) const {
    if (auto error = checkCollection(collection))
        return error;
    // "." and ".." would name the collection or its parent in a path, "__name__" is the identifier's own
    // field in queries.
    const bool reserved =
        id == QLatin1String(".") || id == QLatin1String("..") || id == QLatin1String("__name__");
    if (id.isEmpty() || reserved || id.contains(QLatin1Char('/')) || hasInvisibleCharacter(id) ||
        id.toUtf8().size() > m_configuration.maxDocumentIDBytes)
        return CloudError::invalidArgument(QStringLiteral("Invalid document identifier."));
    return std::nullopt;
}

std::optional<CloudError> ServiceLimits::checkFields(const Fields& fields) const {
    return checkFields(fields, 0);
}

std::optional<CloudError> ServiceLimits::checkUpdated(const Fields& stored, const Fields& changes) const {
    Fields merged = stored;
    for (const auto& [name, value] : changes)
        merged[name] = value;
    return checkFields(merged, 0);
}

std::optional<CloudError> ServiceLimits::checkFields(const Fields& fields, int depth) const {
    auto tooLarge = [](const QString& what) {
        return CloudError::invalidArgument(QStringLiteral("The value is too large: ") + what);
    };
    if (int(fields.size()) > m_configuration.maxMapEntries)
        return tooLarge(QStringLiteral("too many fields"));
    for (const auto& [name, value] : fields) {
        if (name.isEmpty() || hasInvisibleCharacter(name) ||
            name.toUtf8().size() > m_configuration.maxDocumentIDBytes)
            return CloudError::invalidArgument(QStringLiteral("Invalid field name."));
        if (auto text = value.text(); text && text->size() > m_configuration.maxTextLength)
            return tooLarge(name);
        if (const Fields* map = value.map()) {
            if (depth + 1 > m_configuration.maxMapDepth)
                return tooLarge(name);
            if (auto error = checkFields(*map, depth + 1))
                return error;
        }
    }
    return std::nullopt;
}

std::optional<CloudError> ServiceLimits::checkFilePath(const QString& path) const {
    if (path.contains(QLatin1Char('\\')) || path.contains(QChar(0)))
        return AccessRules::fileRefused(path);
    for (const QString& step : path.split(QLatin1Char('/'))) {
        if (step.isEmpty() || step == QLatin1String(".") || step == QLatin1String(".."))
            return AccessRules::fileRefused(path);
    }
    return std::nullopt;
}

std::optional<CloudError> ServiceLimits::checkUpload(const QString& path, const QByteArray& bytes) const {
    if (auto error = checkFilePath(path))
        return error;
    if (bytes.size() > m_configuration.maxUploadBytes)
        return AccessRules::fileRefused(path);
    return std::nullopt;
}

ServiceClock::ServiceClock()
    : m_startMilliseconds(QDateTime::currentMSecsSinceEpoch()),
      m_startClock(platform::Clock::current().now()) {}

qint64 ServiceClock::nowMilliseconds() const {
    return m_startMilliseconds + qint64((platform::Clock::current().now() - m_startClock) * 1000.0);
}

CallerBudget::CallerBudget(ServiceDatabase& db, QString kind, int allowance, double windowSeconds,
                           QString refusal)
    : m_db(db), m_kind(std::move(kind)), m_allowance(allowance),
      m_windowMilliseconds(qint64(windowSeconds * 1000.0)), m_refusal(std::move(refusal)) {}

void CallerBudget::settle(const QString& callerID, qint64 now) {
    // The caller's calls that left the window go.
    if (auto forget = m_db.statement("DELETE FROM budget_calls WHERE kind = ?1 AND caller = ?2 AND at <= ?3"))
        forget->bind(1, m_kind).bind(2, callerID).bind(3, now - m_windowMilliseconds).run();
    // A call timed ahead of now (by a clock since set back) counts as made now: it leaves the window a
    // window from now, not a window after a time still to come.
    if (auto ahead =
            m_db.statement("UPDATE budget_calls SET at = ?3 WHERE kind = ?1 AND caller = ?2 AND at > ?3"))
        ahead->bind(1, m_kind).bind(2, callerID).bind(3, now).run();
}

std::optional<CloudError> CallerBudget::check(const QString& callerID) {
    const qint64 now = m_clock.nowMilliseconds();
    settle(callerID, now);
    qint64 calls = 0;
    {
        auto count =
            m_db.statement("SELECT count(*) FROM budget_calls WHERE kind = ?1 AND caller = ?2 AND at > ?3");
        // A file that cannot be read refuses the call itself, with its own reason.
        if (!count || !count->bind(1, m_kind).bind(2, callerID).bind(3, now - m_windowMilliseconds).step())
            return std::nullopt;
        calls = count->integer(0);
    }
    if (calls < m_allowance)
        return std::nullopt;
    // The budget frees when as many calls have left the window as it is over.
    auto freeing = m_db.statement("SELECT at FROM budget_calls WHERE kind = ?1 AND caller = ?2 AND at > ?3 "
                                  "ORDER BY at LIMIT 1 OFFSET ?4");
    qint64 frees = now + m_windowMilliseconds;
    if (freeing && freeing->bind(1, m_kind)
                       .bind(2, callerID)
                       .bind(3, now - m_windowMilliseconds)
                       .bind(4, calls - m_allowance)
                       .step())
        frees = std::min(freeing->integer(0), now) + m_windowMilliseconds;
    return CloudError::resourceExhausted(m_refusal, double(frees - now) / 1000.0);
}

void CallerBudget::spend(const QString& callerID) {
    const qint64 now = m_clock.nowMilliseconds();
    settle(callerID, now);
    auto record = m_db.statement("INSERT INTO budget_calls(kind, caller, at) VALUES(?1, ?2, ?3)");
    if (!record || !record->bind(1, m_kind).bind(2, callerID).bind(3, now).run())
        platform::log(QStringLiteral("Cloud service: a call of %1 is not counted: %2")
                          .arg(m_kind, m_db.failure().localizedDescription()));
}

std::optional<CloudError> CallerBudget::take(const QString& callerID) {
    if (auto refused = check(callerID))
        return refused;
    spend(callerID);
    return std::nullopt;
}

WriteBudget::WriteBudget(ServiceDatabase& db)
    : CallerBudget(db, QStringLiteral("write"), kWrites, kWindowSeconds,
                   QStringLiteral("Too many writes: at most %1 in %2 minutes. Try again later.")
                       .arg(kWrites)
                       .arg(kWindowSeconds / 60)) {}

} // namespace platform::cloud
