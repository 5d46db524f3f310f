#pragma once

#include <QRegularExpression>
#include <QString>

// The sanitizers' reports in a child program's output (a sanitizer build writes them there), from the first
// one to the end; empty when there is none. A test checks what its children wrote with it, so that a child's
// report fails the test even where the test looks at nothing else of the output (UndefinedBehaviorSanitizer
// ignores log_path in GCC's combined runtime, so the output is the one place every report reaches).
inline QString sanitizerReports(const QString& output) {
    static const QRegularExpression start(
        QStringLiteral(R"(runtime error:|(ERROR|SUMMARY): (Address|Leak|UndefinedBehavior)Sanitizer)"));
    const QRegularExpressionMatch found = start.match(output);
    if (!found.hasMatch())
        return QString();
    const qsizetype line = output.lastIndexOf(QLatin1Char('\n'), found.capturedStart()) + 1;
    return output.mid(line);
}
