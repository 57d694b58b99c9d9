#pragma once
// The engine's log: one line per call, to stderr (and to any sink a test installs).
#include <functional>
#include <string>

namespace eng {

enum class LogLevel { Debug, Info, Warning, Error };

/// printf-style; a newline is added.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logWithLevel(LogLevel level, const char* tag, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

/// Replaces where lines go (null restores stderr); tests use it to assert what was logged.
using LogSink = std::function<void(LogLevel, const std::string& line)>;
void setLogSink(LogSink sink);

} // namespace eng
