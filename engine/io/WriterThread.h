#pragma once
// One thread that writes a kept file (the save, the settings, the order book) for the game thread,
// so a slow flush to disk never holds a frame.
// Requests coalesce: one posted while another still waits replaces it (the newest record wins), and
// at most one write is in flight. The thread starts with the first request.
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace eng {

class WriterThread {
public:
    /// Runs on the writer thread, one text at a time, in the order the texts were posted.
    using Write = std::function<void(const std::string& text)>;

    explicit WriterThread(Write write);
    /// Writes what is still queued, then ends the thread.
    ~WriterThread();
    WriterThread(const WriterThread&) = delete;
    WriterThread& operator=(const WriterThread&) = delete;

    /// Queues `text`, replacing a request the thread has not started on. Any thread may post.
    void post(std::string text);
    /// Returns once every text posted before the call has been written (or its write has failed).
    void flush();
    /// Writes what is queued and ends the thread for good: later posts are written at once on the
    /// thread that posts them.
    void close();

    /// Writes finished so far: fewer than the posts when requests coalesced.
    uint64_t writesDone() const;
    bool isRunning() const;

    /// Waits for every live writer to finish what it was handed (the exits: save, settings, orders).
    static void flushAll();
    /// Closes every live writer, each after its last request. Runs at exit by itself (registered
    /// with the first writer), so no writer thread is left when statics are destroyed.
    static void closeAll();

private:
    void run();
    bool startLocked();
    void writeHere(std::unique_lock<std::mutex>& lock);
    void forgetThreadAfterFork();
    friend struct WriterThreadFork;

    Write m_write;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake; // the thread: a request, or stop
    std::condition_variable m_done; // flush(): a write finished
    std::unique_ptr<std::thread> m_thread;
    std::string m_pending;
    bool m_hasPending = false;
    bool m_inFlight = false;
    bool m_stopping = false;
    bool m_closed = false;
    uint64_t m_posted = 0;  // number of the newest post
    uint64_t m_written = 0; // number of the newest post on disk (or failed)
    uint64_t m_writes = 0;
};

} // namespace eng
