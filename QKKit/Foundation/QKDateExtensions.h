#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

inline constexpr char kQKDateFormatString_HH_mm_ss[] = "HH:mm:ss";
inline constexpr char kQKDateFormatString_dd_MM_yyyy[] = "dd/MM/yyyy";
inline constexpr char kQKDateFormatString_dd_MM_yyyy_HH_mm_ss[] = "dd/MM/yyyy HH:mm:ss";

// Date to text and back over one shared formatter (system locale, local time zone). The formatter is not
// guarded: use it from one thread at a time, as the program does from the main thread.
class QKDateExtensions {
public:
    // Absent when the date (or an invalid date) or the format is absent.
    static std::optional<QString> qk_parseDateString(const std::optional<QDateTime>& date,
                                                     const std::optional<QString>& dateFormat);
    // Absent when either is absent or the text does not parse in the format.
    static std::optional<QDateTime> qk_parseDateObject(const std::optional<QString>& string,
                                                       const std::optional<QString>& dateFormat);
};
