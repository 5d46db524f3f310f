/*
 * Builds log lines and writes them through platform::log: a bracketed flag with file, line and
 * function, view rectangles with decimal numbers, and a list of installed fonts. flag and decimal
 * do the formatting shared by the public functions. Each call writes its lines at once and keeps
 * no state.
 */
#include "QKKit/Foundation/QKLog.h"

#include "Platform/Foundation/Log.h"

#include <QFontDatabase>
#include <QLocale>
#include <QRect>
#include <QStringList>
#include <QWidget>

#include <cmath>

namespace {

// Trailing slashes are dropped before the last component is taken: /src/View.cpp gives View.cpp,
// dir/ gives dir, a bare / or /// gives /, and a name with no slash comes back whole.
QString lastPathComponent(const QString& path) {
    QString trimmed = path;
    while (trimmed.size() > 1 && trimmed.endsWith(u'/'))
        trimmed.chop(1);
    const qsizetype slash = trimmed.lastIndexOf(u'/');
    return slash < 0 || trimmed.size() == 1 ? trimmed : trimmed.mid(slash + 1);
}

QString flag(const QString& fileName, const QString& functionName, int lineNumber) {
    return u'[' + lastPathComponent(fileName) + u':' + QString::number(lineNumber) + QStringLiteral(" - ") +
           functionName + u']';
}

// Whole numbers keep a ".0", so zero reads 0.0 and a width of 100 reads 100.0.
QString decimal(double value) {
    // The 1e16 bound keeps the cast well inside qint64. Other values use the shortest form that
    // reads back the same, so 0.5 reads 0.5.
    if (std::trunc(value) == value && std::fabs(value) < 1e16)
        return QString::number(qint64(value)) + QStringLiteral(".0");
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

// Example: a frame at (0, 20) sized 100 by 44, described as header, logs QK_LOG_FRAME - header -->
// 0.0 20.0 100.0 44.0.
void logRect(const QString& prefix, const QString& description, const QRect& rect) {
    platform::log(prefix + description + QStringLiteral(" --> ") + decimal(rect.x()) + u' ' +
                  decimal(rect.y()) + u' ' + decimal(rect.width()) + u' ' + decimal(rect.height()));
}

} // namespace

void qk_log(const QKLogMessage& message, const QString& fileName, const QString& functionName,
            int lineNumber) {
    if (!message)
        return;
    // The message function is called exactly once, and only after the empty-function check.
    const std::optional<QString> text = message();
    if (!text)
        return;
    platform::log(flag(fileName, functionName, lineNumber) + u' ' + *text);
}

void qk_logFlag(const QString& fileName, const QString& functionName, int lineNumber) {
    platform::log(flag(fileName, functionName, lineNumber));
}

void qk_Log_Frame(const QWidget* view, const QString& description) {
    if (view)
        logRect(QStringLiteral("QK_LOG_FRAME - "), description, view->geometry());
}

void qk_Log_Bound(const QWidget* view, const QString& description) {
    if (view)
        logRect(QStringLiteral("QK_LOG_BOUND - "), description, view->rect());
}

void qk_Log_AllSuppotedFonts() {
    // The list is framed by two rules of 82 dashes, with the family count first.
    const QString rule(82, u'-');
    const QStringList families = QFontDatabase::families();
    platform::log(rule);
    platform::log(QStringLiteral("FONT FAMILY COUNT --> ") + QString::number(families.size()));
    for (const QString& family : families) {
        QStringList names;
        for (const QString& style : QFontDatabase::styles(family))
            names.append(u'"' + family + u' ' + style + u'"');
        platform::log(QStringLiteral("FAMILY ") + family + QStringLiteral(" --> [") +
                      names.join(QStringLiteral(", ")) + u']');
    }
    platform::log(rule);
}
