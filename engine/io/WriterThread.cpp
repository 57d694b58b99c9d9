#include "engine/io/WriterThread.h"

#include <algorithm>
#include <cstdlib>
#include <new>
#include <pthread.h>
#include <system_error>
#include <vector>

namespace eng {

namespace {
// Never destroyed: the exit and fork hooks may run once static destructors have begun.
std::mutex& registryMutex() {
    static auto* m = new std::mutex;
    return *m;
}
std::vector<WriterThread*>& registry() {
    static auto* r = new std::vector<WriterThread*>;
    return *r;
}
} // namespace

// A forked child has only the thread that forked: its copy of a writer must neither wait on nor
// join the parent's thread. The locks are held across the fork so the copy is not caught mid-change.
struct WriterThreadFork {
    static void prepare() {
        registryMutex().lock();
        for (WriterThread* w : registry())
            w->m_mutex.lock();
    }
    static void parent() {
        for (WriterThread* w : registry())
            w->m_mutex.unlock();
        registryMutex().unlock();
    }
    static void child() {
        for (WriterThread* w : registry()) {
            w->forgetThreadAfterFork();
            w->m_mutex.unlock();
        }
        registryMutex().unlock();
    }
    // Once, when the first thread starts: by then the statics a write uses (the log) exist, so they
    // are destroyed only after the exit hook has closed every writer.
    static void install() {
        static const bool installed = [] {
            pthread_atfork(&prepare, &parent, &child);
            std::atexit(&WriterThread::closeAll);
            return true;
        }();
        (void)installed;
    }
};

WriterThread::WriterThread(Write write) : m_write(std::move(write)) {
    std::lock_guard<std::mutex> lock(registryMutex());
    registry().push_back(this);
}

WriterThread::~WriterThread() {
    {
        // Waits for a closeAll() that may be stopping this writer right now.
        std::lock_guard<std::mutex> lock(registryMutex());
        auto& all = registry();
        all.erase(std::remove(all.begin(), all.end(), this), all.end());
    }
    close();
}

void WriterThread::post(std::string text) {
    std::unique_lock<std::mutex> lock(m_mutex);
    // The request replaced is freed after the lock is let go: the game thread holds it briefly.
    m_pending.swap(text);
    m_hasPending = true;
    ++m_posted;
    if (m_thread) {
        lock.unlock();
        m_wake.notify_one();
        return;
    }
    // While close() joins, the old thread takes the request, or close() writes it after the join.
    if (m_stopping)
        return;
    if (m_closed || !startLocked())
        writeHere(lock);
}

void WriterThread::flush() {
    std::unique_lock<std::mutex> lock(m_mutex);
    const uint64_t wanted = m_posted;
    // A request can be left without a thread in a forked child, or when none could be started.
    if (m_hasPending && !m_thread && !m_stopping && (m_closed || !startLocked()))
        writeHere(lock);
    m_done.wait(lock, [&] { return m_written >= wanted; });
}

void WriterThread::close() {
    std::unique_ptr<std::thread> thread;
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_closed = true;
        if (!m_thread) {
            // A request left without a thread (in a forked child) is written before we go.
            if (m_hasPending && !m_stopping)
                writeHere(lock);
            return;
        }
        m_stopping = true;
        thread = std::move(m_thread);
        m_wake.notify_one();
    }
    thread->join();
    std::unique_lock<std::mutex> lock(m_mutex);
    m_stopping = false;
    // Posted after the old thread had left its loop: never dropped.
    if (m_hasPending)
        writeHere(lock);
}

uint64_t WriterThread::writesDone() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_writes;
}

bool WriterThread::isRunning() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_thread != nullptr;
}

void WriterThread::flushAll() {
    std::lock_guard<std::mutex> lock(registryMutex());
    for (WriterThread* w : registry())
        w->flush();
}

void WriterThread::closeAll() {
    std::lock_guard<std::mutex> lock(registryMutex());
    for (WriterThread* w : registry())
        w->close();
}

bool WriterThread::startLocked() {
    WriterThreadFork::install();
    try {
        m_thread = std::make_unique<std::thread>(&WriterThread::run, this);
    } catch (const std::system_error&) {
        return false;
    }
    return true;
}

void WriterThread::writeHere(std::unique_lock<std::mutex>& lock) {
    // Another caller's write in flight picks this request up when it finishes: still one at a time.
    while (m_hasPending && !m_inFlight) {
        std::string text;
        text.swap(m_pending);
        m_hasPending = false;
        const uint64_t number = m_posted;
        m_inFlight = true;
        lock.unlock();
        m_write(text);
        lock.lock();
        m_inFlight = false;
        m_written = number;
        ++m_writes;
        m_done.notify_all();
    }
}

// While a thread exists only it writes, so it never finds another write in flight here.
void WriterThread::run() {
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_hasPending || m_stopping; });
        if (!m_hasPending)
            return; // stopping, and the newest request is written
        writeHere(lock);
    }
}

void WriterThread::forgetThreadAfterFork() {
    // The object of the parent's thread is left unjoined on purpose: joining it here would hang.
    (void)m_thread.release();
    // The parent's thread may have been waiting: a copied condition would count it as a waiter
    // that can never wake, so the child starts from fresh ones.
    new (&m_wake) std::condition_variable();
    new (&m_done) std::condition_variable();
    m_stopping = false;
    // A write in flight is the parent's; the child owes only what it has not handed over.
    m_inFlight = false;
    if (!m_hasPending)
        m_written = m_posted;
}

} // namespace eng
