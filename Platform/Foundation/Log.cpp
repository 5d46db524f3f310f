/*
 * Sends each log line to the sink installed by setLogSink when there is one, else to standard
 * error followed by a newline.
 */
#include "Platform/Foundation/Log.h"

#include <cstdio>

namespace platform {

namespace {
LogSink& sink() {
    static LogSink s;
    return s;
}
} // namespace

void log(const QString& line) {
    if (sink()) {
        sink()(line);
        return;
    }
    const QByteArray bytes = line.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
    std::fputc('\n', stderr);
}

void setLogSink(LogSink s) { sink() = std::move(s); }

void printToStandardOutput(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    // Flushed on each call, so the text reaches standard output before the call returns.
    std::fflush(stdout);
}

} // namespace platform
