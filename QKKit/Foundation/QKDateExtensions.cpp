#include "QKKit/Foundation/QKDateExtensions.h"

#include <QLocale>

namespace {

// One formatter for the process; every conversion sets its format first, so it keeps the last one used.
struct SharedDateFormatter {
    // The formats are fixed numeric ones: Latin digits and the same separators whatever the desktop's
    // language.
    QLocale locale = QLocale::c();
    QString format;
};

SharedDateFormatter& sharedFormatter() {
    static SharedDateFormatter formatter;
    return formatter;
}

} // namespace

std::optional<QString> QKDateExtensions::qk_parseDateString(const std::optional<QDateTime>& date,
                                                            const std::optional<QString>& dateFormat) {
    if (!date || !date->isValid() || !dateFormat)
        return std::nullopt;
    SharedDateFormatter& formatter = sharedFormatter();
    formatter.format = *dateFormat;
    return formatter.locale.toString(date->toLocalTime(), formatter.format);
}

std::optional<QDateTime> QKDateExtensions::qk_parseDateObject(const std::optional<QString>& string,
                                                              const std::optional<QString>& dateFormat) {
    if (!string || !dateFormat)
        return std::nullopt;
    SharedDateFormatter& formatter = sharedFormatter();
    formatter.format = *dateFormat;
    const QDateTime parsed = formatter.locale.toDateTime(*string, formatter.format);
    if (!parsed.isValid())
        return std::nullopt;
    return parsed;
}
