#pragma once

#include <QString>

#include <functional>

namespace platform {

// The plain system log: one line at a time, written verbatim (never treated as a format).
void log(const QString& line);

// Tests capture log lines through a sink; an empty function restores standard error.
using LogSink = std::function<void(const QString&)>;
void setLogSink(LogSink sink);

// Standard output, for the JSON dumps that go there instead of the log.
void printToStandardOutput(const QString& text);

} // namespace platform
