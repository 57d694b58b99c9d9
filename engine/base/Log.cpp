/*
 * Turns each log call into one string and hands it to at most one destination. The level is
 * checked before any formatting, then the line goes to the sink if one is set, else to the output
 * callback, else to stderr or the Android log. One mutex guards both callbacks and is held while
 * they run, so neither may log or be replaced from inside itself. The level and the sink flag are
 * atomics, so the early check takes no lock.
 */
#include "engine/base/Log.h"
#include "engine/base/ProgramName.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <vector>

#ifdef __ANDROID__
#include <android/log.h>
#endif

namespace eng {

namespace {
// Function-local statics are built on first use, so a line logged during another file's static
// initialisation finds them ready.
std::mutex& sinkMutex() {
    static std::mutex m;
    return m;
}
LogSink& sink() {
    static LogSink s;
    return s;
}
LogSink& output() {
    static LogSink o;
    return o;
}
// Read on every call from any thread; a sink lowers nothing, it sees every level.
std::atomic<int> g_shown{static_cast<int>(LogLevel::Info)};
std::atomic<bool> g_sinkSet{false};

// Formats in two passes: the first only measures, on a copy, because a va_list cannot be read
// twice. "%d" with 42 measures 2, so the buffer takes 3 with the terminator. Empty or failed
// formatting gives an empty string.
std::string format(const char* fmt, va_list args) {
    va_list copy;
    va_copy(copy, args);
    const int n = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    if (n <= 0)
        return std::string();
    std::vector<char> buf(static_cast<size_t>(n) + 1);
    std::vsnprintf(buf.data(), buf.size(), fmt, args);
    return std::string(buf.data(), static_cast<size_t>(n));
}

const char* levelName(LogLevel level) {
    switch (level) {
    case LogLevel::Debug:
        return "D";
    case LogLevel::Info:
        return "I";
    case LogLevel::Warning:
        return "W";
    case LogLevel::Error:
        return "E";
    }
    return "?";
}

// Only an early filter: emit() tests again under the lock, since the sink may have changed in
// between.
bool wanted(LogLevel level) {
    return g_sinkSet.load(std::memory_order_relaxed) ||
           static_cast<int>(level) >= g_shown.load(std::memory_order_relaxed);
}

void emit(LogLevel level, const char* tag, const std::string& text) {
    // The payment result may log from another thread; keep lines whole.
    std::lock_guard<std::mutex> lock(sinkMutex());
    if (sink()) {
        sink()(level, text);
        return;
    }
    if (static_cast<int>(level) < g_shown.load(std::memory_order_relaxed))
        return;
    // Only log() passes a null tag and stays unprefixed; emitV() turns null into "", which prints
    // as "W/: text".
    const std::string line = tag ? std::string(levelName(level)) + "/" + tag + ": " + text : text;
    if (output()) {
        output()(level, line);
        return;
    }
#ifdef __ANDROID__
    // A phone's stderr goes nowhere: the lines belong in the system log.
    static const int priority[] = {ANDROID_LOG_DEBUG, ANDROID_LOG_INFO, ANDROID_LOG_WARN, ANDROID_LOG_ERROR};
    // The level is the index, so the table must follow the order of LogLevel.
    __android_log_write(priority[static_cast<int>(level)], programName().c_str(), line.c_str());
#else
    std::fprintf(stderr, "%s\n", line.c_str());
#endif
}

void emitV(LogLevel level, const char* tag, const char* fmt, va_list args) {
    if (!wanted(level))
        return;
    emit(level, tag ? tag : "", format(fmt, args));
}
} // namespace

void log(const char* fmt, ...) {
    if (!wanted(LogLevel::Info))
        return;
    va_list args;
    va_start(args, fmt);
    std::string line = format(fmt, args);
    va_end(args);
    emit(LogLevel::Info, nullptr, line);
}

// A macro, because va_start must run in the variadic function itself; it expects parameters named
// tag and fmt.
#define ENG_LOG_AT(level)                                                                                    \
    va_list args;                                                                                            \
    va_start(args, fmt);                                                                                     \
    emitV(level, tag, fmt, args);                                                                            \
    va_end(args)

void logWithLevel(LogLevel level, const char* tag, const char* fmt, ...) { ENG_LOG_AT(level); }
void logDebug(const char* tag, const char* fmt, ...) { ENG_LOG_AT(LogLevel::Debug); }
void logInfo(const char* tag, const char* fmt, ...) { ENG_LOG_AT(LogLevel::Info); }
void logWarning(const char* tag, const char* fmt, ...) { ENG_LOG_AT(LogLevel::Warning); }
void logError(const char* tag, const char* fmt, ...) { ENG_LOG_AT(LogLevel::Error); }

#undef ENG_LOG_AT

void setLogSink(LogSink s) {
    std::lock_guard<std::mutex> lock(sinkMutex());
    g_sinkSet = static_cast<bool>(s);
    sink() = std::move(s);
}

LogSink setLogOutput(LogSink o) {
    std::lock_guard<std::mutex> lock(sinkMutex());
    std::swap(output(), o);
    return o;
}

void setShownLogLevel(LogLevel level) { g_shown = static_cast<int>(level); }
LogLevel shownLogLevel() { return static_cast<LogLevel>(g_shown.load()); }

} // namespace eng
