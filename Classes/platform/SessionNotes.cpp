/*
 * Passes payment answers to one observer under a lock. Once setObserver returns, the old observer
 * is no longer running; an observer must not call back in here.
 */
#include "platform/SessionNotes.h"

#include <mutex>

namespace sessionnotes {
namespace {
std::mutex g_mutex;
std::function<void(Kind, const std::string&)> g_observer;
} // namespace

void note(Kind kind, const std::string& text) {
    std::lock_guard<std::mutex> lock(g_mutex);
    if (g_observer)
        g_observer(kind, text);
}

void setObserver(std::function<void(Kind, const std::string&)> observer) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_observer = std::move(observer);
}

} // namespace sessionnotes
