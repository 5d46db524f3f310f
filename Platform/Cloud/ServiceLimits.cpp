#include "Platform/Cloud/ServiceLimits.h"

#include "Platform/Cloud/AccessRules.h"
#include "Platform/Cloud/ServiceDatabase.h"
#include "Platform/Foundation/Log.h"
#include "Platform/Foundation/Clock.h"

#include <QDateTime>
#include <QStringList>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <iterator>
#include <vector>

namespace platform::cloud {

namespace {

struct CodePoints {
    char32_t first;
    char32_t last;
};

template <std::size_t N> bool within(const CodePoints (&ranges)[N], char32_t u) {
    return std::any_of(std::begin(ranges), std::end(ranges),
                       [u](const CodePoints& range) { return u >= range.first && u <= range.last; });
}

// Unicode's Default_Ignorable_Code_Point (DerivedCoreProperties.txt): what a renderer draws as nothing,
// whether assigned or kept unassigned for that use (U+2065, U+FFF0-FFF8, U+E0000-E0FFF). Among them the
// variation selectors (U+180B-180F, U+FE00-FE0F, U+E0100-E01EF), which are marks rather than format
// characters: "Ad" + U+FE00 + "min" draws as "Admin".
constexpr CodePoints kDefaultIgnorable[] = {
    {0x00AD, 0x00AD},   {0x034F, 0x034F},   {0x061C, 0x061C}, {0x115F, 0x1160}, {0x17B4, 0x17B5},
    {0x180B, 0x180F},   {0x200B, 0x200F},   {0x202A, 0x202E}, {0x2060, 0x206F}, {0x3164, 0x3164},
    {0xFE00, 0xFE0F},   {0xFEFF, 0xFEFF},   {0xFFA0, 0xFFA0}, {0xFFF0, 0xFFF8}, {0x1BCA0, 0x1BCA3},
    {0x1D173, 0x1D17A}, {0xE0000, 0xE0FFF},
};

// Where the emoji are, by block rather than one by one (Qt has no emoji property): the pictographs that take
// a joiner in the sequences people type (the rainbow flag's U+1F3F3 U+FE0F U+200D U+1F308, a profession's
// U+2695 or U+2708, the heart's U+2764), and the emoji planes with the skin tones and regional indicators. A
// joiner between two symbols of these blocks that no font joins still hides no letter.
constexpr CodePoints kEmoji[] = {
    {0x00A9, 0x00A9}, {0x00AE, 0x00AE}, {0x203C, 0x203C}, {0x2049, 0x2049}, {0x2122, 0x2122},
    {0x2139, 0x2139}, {0x2194, 0x21AA}, {0x231A, 0x23FF}, {0x24C2, 0x24C2}, {0x25AA, 0x25FE},
    {0x2600, 0x27BF}, {0x2934, 0x2935}, {0x2B05, 0x2B55}, {0x3030, 0x3030}, {0x303D, 0x303D},
    {0x3297, 0x3297}, {0x3299, 0x3299}, {0x1F000, 0x1FAFF},
};

// The characters that take U+FE0E (text style) and U+FE0F (emoji style) after them: every character of
// Unicode's emoji variation sequences (emoji-variation-sequences.txt, Emoji 15.0) has both, and no other
// standardized variation sequence uses either selector. After any other character a selector draws nothing.
constexpr CodePoints kStyleVariants[] = {
    {0x0023, 0x0023},   {0x002A, 0x002A},   {0x0030, 0x0039},   {0x00A9, 0x00A9},   {0x00AE, 0x00AE},
    {0x203C, 0x203C},   {0x2049, 0x2049},   {0x2122, 0x2122},   {0x2139, 0x2139},   {0x2194, 0x2199},
    {0x21A9, 0x21AA},   {0x231A, 0x231B},   {0x2328, 0x2328},   {0x23CF, 0x23CF},   {0x23E9, 0x23EA},
    {0x23ED, 0x23EF},   {0x23F1, 0x23F3},   {0x23F8, 0x23FA},   {0x24C2, 0x24C2},   {0x25AA, 0x25AB},
    {0x25B6, 0x25B6},   {0x25C0, 0x25C0},   {0x25FB, 0x25FE},   {0x2600, 0x2604},   {0x260E, 0x260E},
    {0x2611, 0x2611},   {0x2614, 0x2615},   {0x2618, 0x2618},   {0x261D, 0x261D},   {0x2620, 0x2620},
    {0x2622, 0x2623},   {0x2626, 0x2626},   {0x262A, 0x262A},   {0x262E, 0x262F},   {0x2638, 0x263A},
    {0x2640, 0x2640},   {0x2642, 0x2642},   {0x2648, 0x2653},   {0x265F, 0x2660},   {0x2663, 0x2663},
    {0x2665, 0x2666},   {0x2668, 0x2668},   {0x267B, 0x267B},   {0x267E, 0x267F},   {0x2692, 0x2697},
    {0x2699, 0x2699},   {0x269B, 0x269C},   {0x26A0, 0x26A1},   {0x26A7, 0x26A7},   {0x26AA, 0x26AB},
    {0x26B0, 0x26B1},   {0x26BD, 0x26BE},   {0x26C4, 0x26C5},   {0x26C8, 0x26C8},   {0x26CF, 0x26CF},
    {0x26D1, 0x26D1},   {0x26D3, 0x26D4},   {0x26E9, 0x26EA},   {0x26F0, 0x26F5},   {0x26F7, 0x26FA},
    {0x26FD, 0x26FD},   {0x2702, 0x2702},   {0x2708, 0x2709},   {0x270C, 0x270D},   {0x270F, 0x270F},
    {0x2712, 0x2712},   {0x2714, 0x2714},   {0x2716, 0x2716},   {0x271D, 0x271D},   {0x2721, 0x2721},
    {0x2733, 0x2734},   {0x2744, 0x2744},   {0x2747, 0x2747},   {0x2753, 0x2753},   {0x2757, 0x2757},
    {0x2763, 0x2764},   {0x27A1, 0x27A1},   {0x2934, 0x2935},   {0x2B05, 0x2B07},   {0x2B1B, 0x2B1C},
    {0x2B50, 0x2B50},   {0x2B55, 0x2B55},   {0x3030, 0x3030},   {0x303D, 0x303D},   {0x3297, 0x3297},
    {0x3299, 0x3299},   {0x1F004, 0x1F004}, {0x1F170, 0x1F171}, {0x1F17E, 0x1F17F}, {0x1F202, 0x1F202},
    {0x1F21A, 0x1F21A}, {0x1F22F, 0x1F22F}, {0x1F237, 0x1F237}, {0x1F30D, 0x1F30F}, {0x1F315, 0x1F315},
    {0x1F31C, 0x1F31C}, {0x1F321, 0x1F321}, {0x1F324, 0x1F32C}, {0x1F336, 0x1F336}, {0x1F378, 0x1F378},
    {0x1F37D, 0x1F37D}, {0x1F393, 0x1F393}, {0x1F396, 0x1F397}, {0x1F399, 0x1F39B}, {0x1F39E, 0x1F39F},
    {0x1F3A7, 0x1F3A7}, {0x1F3AC, 0x1F3AE}, {0x1F3C2, 0x1F3C2}, {0x1F3C4, 0x1F3C4}, {0x1F3C6, 0x1F3C6},
    {0x1F3CA, 0x1F3CE}, {0x1F3D4, 0x1F3E0}, {0x1F3ED, 0x1F3ED}, {0x1F3F3, 0x1F3F3}, {0x1F3F5, 0x1F3F5},
    {0x1F3F7, 0x1F3F7}, {0x1F408, 0x1F408}, {0x1F415, 0x1F415}, {0x1F41F, 0x1F41F}, {0x1F426, 0x1F426},
    {0x1F43F, 0x1F43F}, {0x1F441, 0x1F442}, {0x1F446, 0x1F449}, {0x1F44D, 0x1F44E}, {0x1F453, 0x1F453},
    {0x1F46A, 0x1F46A}, {0x1F47D, 0x1F47D}, {0x1F4A3, 0x1F4A3}, {0x1F4B0, 0x1F4B0}, {0x1F4B3, 0x1F4B3},
    {0x1F4BB, 0x1F4BB}, {0x1F4BF, 0x1F4BF}, {0x1F4CB, 0x1F4CB}, {0x1F4DA, 0x1F4DA}, {0x1F4DF, 0x1F4DF},
    {0x1F4E4, 0x1F4E6}, {0x1F4EA, 0x1F4ED}, {0x1F4F7, 0x1F4F7}, {0x1F4F9, 0x1F4FB}, {0x1F4FD, 0x1F4FD},
    {0x1F508, 0x1F508}, {0x1F50D, 0x1F50D}, {0x1F512, 0x1F513}, {0x1F549, 0x1F54A}, {0x1F550, 0x1F567},
    {0x1F56F, 0x1F570}, {0x1F573, 0x1F579}, {0x1F587, 0x1F587}, {0x1F58A, 0x1F58D}, {0x1F590, 0x1F590},
    {0x1F5A5, 0x1F5A5}, {0x1F5A8, 0x1F5A8}, {0x1F5B1, 0x1F5B2}, {0x1F5BC, 0x1F5BC}, {0x1F5C2, 0x1F5C4},
    {0x1F5D1, 0x1F5D3}, {0x1F5DC, 0x1F5DE}, {0x1F5E1, 0x1F5E1}, {0x1F5E3, 0x1F5E3}, {0x1F5E8, 0x1F5E8},
    {0x1F5EF, 0x1F5EF}, {0x1F5F3, 0x1F5F3}, {0x1F5FA, 0x1F5FA}, {0x1F610, 0x1F610}, {0x1F687, 0x1F687},
    {0x1F68D, 0x1F68D}, {0x1F691, 0x1F691}, {0x1F694, 0x1F694}, {0x1F698, 0x1F698}, {0x1F6AD, 0x1F6AD},
    {0x1F6B2, 0x1F6B2}, {0x1F6B9, 0x1F6BA}, {0x1F6BC, 0x1F6BC}, {0x1F6CB, 0x1F6CB}, {0x1F6CD, 0x1F6CF},
    {0x1F6E0, 0x1F6E5}, {0x1F6E9, 0x1F6E9}, {0x1F6F0, 0x1F6F0}, {0x1F6F3, 0x1F6F3},
};

constexpr char32_t kNonJoiner = 0x200C;
constexpr char32_t kJoiner = 0x200D;
constexpr char32_t kTextSelector = 0xFE0E;
constexpr char32_t kEmojiSelector = 0xFE0F;
constexpr char32_t kKeycap = 0x20E3;
constexpr char32_t kBlackFlag = 0x1F3F4;
constexpr char32_t kCancelTag = 0xE007F;

bool isEmoji(char32_t u) {
    return within(kEmoji, u);
}

// The end of an emoji that a joiner may follow: the pictograph, or its selector, keycap or flag's last tag.
bool endsEmoji(char32_t u) {
    return isEmoji(u) || u == kEmojiSelector || u == kKeycap || u == kCancelTag;
}

bool isMark(char32_t u) {
    const QChar::Category category = QChar::category(u);
    return category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining ||
           category == QChar::Mark_Enclosing;
}

// None belongs in an identifier or a name: it breaks the paths, logs and screens that show it, and a hidden
// character makes a text read otherwise than it is stored ("Quản trị viên" with a zero-width space reads as
// the team's own). Format characters (Unicode's Cf: direction marks, zero-width spaces and joiners, the
// byte-order mark, interlinear annotation, tag characters...) draw nothing or change how others draw, and so
// do the default-ignorable code points; the object replacement character and the Braille blank draw a box
// or nothing. Other combining marks (a decomposed accent) stay.
bool isHidden(char32_t u) {
    const QChar::Category category = QChar::category(u);
    return QChar::isSurrogate(u) || within(kDefaultIgnorable, u) || u == 0xFFFC || u == 0x2800 ||
           category == QChar::Other_Format || category == QChar::Other_Control ||
           category == QChar::Separator_Line || category == QChar::Separator_Paragraph;
}

// Whether `test` holds for a code point of the text; half a surrogate pair is passed as it is.
template <class Test> bool anyCodePoint(const QString& text, Test test) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t u = text.at(i).unicode();
        if (QChar::isHighSurrogate(u) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            u = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
            ++i;
        }
        if (test(u))
            return true;
    }
    return false;
}

std::vector<char32_t> codePoints(const QString& text) {
    std::vector<char32_t> points;
    points.reserve(std::size_t(text.size()));
    anyCodePoint(text, [&points](char32_t u) {
        points.push_back(u);
        return false;
    });
    return points;
}

bool isKeycapBase(char32_t u) {
    return (u >= '0' && u <= '9') || u == '#' || u == '*';
}

bool isVirama(char32_t u) {
    return QChar::combiningClass(u) == 9;
}

// How the code points kept so far end, as the joiners' rules ask it, kept up as each one is kept so that a
// name is judged in one pass however it is made.
struct KeptEnd {
    char32_t last = 0; // none at the start
    // The last one that cursive joining does not pass over (a letter, not a mark).
    char32_t lastJoining = 0;
    // A letter and nonspacing marks after it: the letter's script; Script_Unknown when it ends otherwise.
    QChar::Script letterWithMarks = QChar::Script_Unknown;
    // A conjunct: a letter with its marks, a virama of the same script and nonspacing marks over the virama
    // (UAX #31's $L $M* $V $M1*): its script; Script_Unknown when it ends otherwise.
    QChar::Script conjunct = QChar::Script_Unknown;

    void keep(char32_t u) {
        const bool nonSpacing = QChar::category(u) == QChar::Mark_NonSpacing;
        if (isVirama(u) && letterWithMarks != QChar::Script_Unknown && QChar::script(u) == letterWithMarks)
            conjunct = letterWithMarks;
        else if (!nonSpacing || QChar::combiningClass(u) == 0)
            conjunct = QChar::Script_Unknown;
        if (QChar::isLetter(u))
            letterWithMarks = QChar::script(u);
        else if (!nonSpacing)
            letterWithMarks = QChar::Script_Unknown;
        if (QChar::joiningType(u) != QChar::Joining_Transparent)
            lastJoining = u;
        last = u;
    }
};

// Where a script writes a joiner or a non-joiner inside a word (Unicode's identifier rules, UAX #31 section
// 2.3), and a letter of the same script follows: after a virama, where it chooses the conjunct's form
// (Sinhala's "ශ්‍රී", Devanagari's half forms).
bool insideConjunct(const KeptEnd& kept, char32_t next) {
    return kept.conjunct != QChar::Script_Unknown && QChar::isLetter(next) && QChar::script(next) == kept.conjunct;
}

// A joiner between a letter and the virama after it: Bengali writes ra with a ya-phala so ("র‍্য", as
// in "র‍্যাব"), where ra, virama and ya alone make a reph.
bool beforeVirama(const KeptEnd& kept, char32_t next) {
    return QChar::isLetter(kept.last) && isVirama(next) && QChar::script(kept.last) == QChar::script(next);
}

// A non-joiner that parts two letters of one script that would join (Persian's "علی‌رضا"): the one
// before joins on to the next, the one after (`after`, marks passed over) joins on to the one before.
bool partsJoinedLetters(const KeptEnd& kept, std::optional<char32_t> after) {
    const QChar::JoiningType left = QChar::joiningType(kept.lastJoining);
    if (!after || (left != QChar::Joining_Dual && left != QChar::Joining_Left))
        return false;
    const QChar::JoiningType right = QChar::joiningType(*after);
    return (right == QChar::Joining_Dual || right == QChar::Joining_Right) &&
           QChar::script(*after) == QChar::script(kept.lastJoining);
}

// Which code points of a name are refused. What a joiner, a selector or a mark may follow is judged on the
// code points kept before it, so that the name without the refused ones is judged the same.
std::vector<bool> refusedInName(const std::vector<char32_t>& name) {
    std::vector<bool> refused(name.size(), false);
    // For each position, the first code point from there on that cursive joining does not pass over.
    std::vector<std::optional<char32_t>> joiningFrom(name.size() + 1);
    for (std::size_t i = name.size(); i-- > 0;)
        joiningFrom[i] = QChar::joiningType(name[i]) != QChar::Joining_Transparent
                             ? std::optional<char32_t>(name[i])
                             : joiningFrom[i + 1];
    KeptEnd kept;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char32_t u = name[i];
        const char32_t next = i + 1 < name.size() ? name[i + 1] : 0;
        const char32_t before = kept.last;
        // A subdivision flag: the black flag, its tags and the cancel tag that ends them.
        if (u == kBlackFlag) {
            std::size_t end = i + 1;
            while (end < name.size() && name[end] >= 0xE0020 && name[end] < kCancelTag)
                ++end;
            if (end > i + 1 && end < name.size() && name[end] == kCancelTag) {
                for (std::size_t j = i; j <= end; ++j)
                    kept.keep(name[j]);
                i = end;
                continue;
            }
        }
        bool keep;
        if (u == kJoiner)
            keep = (endsEmoji(before) && isEmoji(next)) || insideConjunct(kept, next) ||
                   beforeVirama(kept, next);
        else if (u == kNonJoiner)
            keep = insideConjunct(kept, next) || partsJoinedLetters(kept, joiningFrom[i + 1]);
        else if (u == kEmojiSelector || u == kTextSelector)
            // A digit, "#" or "*" takes the emoji selector only as the start of a keycap: alone it draws as
            // the plain character. The emoji selector after any emoji stays taken: names taken under the
            // earlier rule carry it, and it hides nothing there.
            keep = isKeycapBase(before) ? u == kEmojiSelector && next == kKeycap
                                        : within(kStyleVariants, before) ||
                                              (u == kEmojiSelector && isEmoji(before));
        else if (isMark(u))
            keep = !isHidden(u) && before != 0 && !QChar::isSpace(before);
        else
            keep = !isHidden(u);
        refused[i] = !keep;
        if (keep)
            kept.keep(u);
    }
    return refused;
}

} // namespace

bool ServiceLimits::hasInvisibleCharacter(const QString& text) {
    return anyCodePoint(text, isHidden);
}

std::optional<ServiceLimits::NameFault> ServiceLimits::displayNameFault(const QString& name) {
    const std::vector<char32_t> points = codePoints(name);
    const std::vector<bool> refused = refusedInName(points);
    bool draws = false;
    for (std::size_t i = 0; i < points.size(); ++i)
        draws = draws || (!refused[i] && !QChar::isSpace(points[i]));
    if (!draws)
        return NameFault::Blank;
    if (std::find(refused.begin(), refused.end(), true) != refused.end())
        return NameFault::HiddenCharacter;
    return std::nullopt;
}

QString ServiceLimits::cutDisplayName(const QString& name, qsizetype maxUnits) {
    if (name.size() <= maxUnits)
        return name;
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, name);
    characters.setPosition(maxUnits);
    const qsizetype end = characters.isAtBoundary() ? maxUnits : characters.toPreviousBoundary();
    return name.left(std::max<qsizetype>(end, 0));
}

QString ServiceLimits::keptDisplayName(const QString& name) {
    const std::vector<char32_t> points = codePoints(name);
    const std::vector<bool> refused = refusedInName(points);
    QString kept;
    for (std::size_t i = 0; i < points.size(); ++i)
        if (!refused[i])
            kept += QStringView(QChar::fromUcs4(points[i]));
    return kept.trimmed();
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
