#pragma once
// The engine's log: one line per call, with a level and the subsystem it comes from. Lines below the
// shown level are dropped before they are formatted, so debug chatter costs next to nothing.
#include <functional>
#include <string>

namespace eng {

enum class LogLevel { Debug, Info, Warning, Error };

/// printf-style; a newline is added. An untagged line at info level.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logWithLevel(LogLevel level, const char* tag, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
void logDebug(const char* tag, const char* format, ...) __attribute__((format(printf, 2, 3)));
void logInfo(const char* tag, const char* format, ...) __attribute__((format(printf, 2, 3)));
void logWarning(const char* tag, const char* format, ...) __attribute__((format(printf, 2, 3)));
void logError(const char* tag, const char* format, ...) __attribute__((format(printf, 2, 3)));

/// Takes every line, of every level, as the caller wrote it (null: lines go to the output again);
/// tests use it to assert what was logged.
using LogSink = std::function<void(LogLevel, const std::string& line)>;
void setLogSink(LogSink sink);

/// Where shown lines go when no sink takes them (null: stderr, or the system log on a phone). A
/// tagged line arrives as "W/tag: text". Returns the output it replaces.
LogSink setLogOutput(LogSink output);
/// The lowest level the output shows (info unless changed).
void setShownLogLevel(LogLevel level);
LogLevel shownLogLevel();

} // namespace eng
