/*
 * Checks the background writer: posts made during a write merge into the newest, flush() and
 * close() wait for pending text, and posts after close run on the caller. A fake disk supplies the
 * write function and can block it midway, which lets a test fix the interleaving instead of hoping
 * for it. The usual sequence is hold, post, wait until that write has begun, post more, then
 * release. The disk is declared before the writer, so it outlives the thread that calls into it.
 */
#include <gtest/gtest.h>

#include "engine/io/WriterThread.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using eng::WriterThread;

namespace {

// Records what the writer was given; a write can be held until the test lets it go.
class Disk {
public:
    WriterThread::Write writer() {
        return [this](const std::string& text) {
            // Counted before taking the mutex, so two overlapping writes both show up even when
            // one is blocked.
            const int now = ++m_busy;
            int seen = m_mostAtOnce.load();
            // Raises the maximum without a lock. A failed exchange reloads `seen`, and the loop
            // ends once another thread has stored a value at least as high.
            while (now > seen && !m_mostAtOnce.compare_exchange_weak(seen, now)) {
            }
            std::unique_lock<std::mutex> lock(m_mutex);
            m_started.push_back(text);
            m_changed.notify_all();
            // The wait gives up the mutex, so the test can post, inspect or release while this
            // write is stuck. The text is already in m_started but not yet in m_written.
            m_changed.wait(lock, [this] { return !m_held; });
            m_written.push_back(text);
            m_threads.push_back(std::this_thread::get_id());
            --m_busy;
        };
    }
    void hold() {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_held = true;
    }
    void release() {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_held = false;
        m_changed.notify_all();
    }
    // Until the writer has begun `n` writes.
    void awaitStarted(size_t n) {
        std::unique_lock<std::mutex> lock(m_mutex);
        // Has no timeout: a write that never begins hangs the test here. It shares its condition
        // variable with release(), hence the notify_all calls.
        m_changed.wait(lock, [&] { return m_started.size() >= n; });
    }
    // Returns a copy taken under the lock, so the caller can examine it while the writer goes on.
    std::vector<std::string> written() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_written;
    }
    std::vector<std::thread::id> threads() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_threads;
    }
    int mostAtOnce() const { return m_mostAtOnce; }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_held = false;
    std::vector<std::string> m_started, m_written;
    std::vector<std::thread::id> m_threads;
    std::atomic<int> m_busy{0}, m_mostAtOnce{0};
};

} // namespace

TEST(WriterThread, RequestsPostedDuringAWriteCoalesceIntoTheNewest) {
    Disk disk;
    WriterThread writer(disk.writer());
    disk.hold();
    writer.post("first");
    // Needed before the next posts: until the thread has picked up "first", a newer post could
    // replace it and the list would lack it.
    disk.awaitStarted(1);
    for (const char* text : {"second", "third", "newest"})
        writer.post(text);
    disk.release();
    writer.flush();
    EXPECT_EQ(disk.written(), (std::vector<std::string>{"first", "newest"}));
    // Four posts but two writes: "second" and "third" were overwritten while waiting.
    EXPECT_EQ(writer.writesDone(), 2u);
    EXPECT_EQ(disk.mostAtOnce(), 1);
    EXPECT_NE(disk.threads().at(0), std::this_thread::get_id()) << "the poster does not write";
}

TEST(WriterThread, FlushWaitsForTheWriteInFlightAndTheOneQueuedBehindIt) {
    Disk disk;
    WriterThread writer(disk.writer());
    disk.hold();
    writer.post("in flight");
    disk.awaitStarted(1);
    writer.post("queued");
    std::atomic<bool> flushed{false};
    // flush() blocks while the write is held, so it needs a thread of its own; this one has to
    // stay free to release the disk.
    std::thread waiter([&] {
        writer.flush();
        flushed = true;
    });
    // Gives a flush that returns too early time to show itself. A slow waiter cannot cause a false
    // failure, since the flag then simply stays false.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(flushed) << "flush returned while the write was held";
    disk.release();
    waiter.join();
    EXPECT_EQ(disk.written(), (std::vector<std::string>{"in flight", "queued"}));
    // Nothing asked for: returns at once.
    writer.flush();
}

TEST(WriterThread, TheNewestRequestIsWrittenBeforeTheThreadEnds) {
    Disk disk;
    {
        WriterThread writer(disk.writer());
        disk.hold();
        writer.post("old");
        disk.awaitStarted(1);
        writer.post("newest");
        // close() waits for the held write, so another thread has to release it. The delay makes
        // it likely that close() is already waiting by then.
        std::thread letGo([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            disk.release();
        });
        writer.close();
        letGo.join();
        EXPECT_FALSE(writer.isRunning());
        EXPECT_EQ(disk.written().back(), "newest");
    }
}

TEST(WriterThread, AfterCloseEveryPostIsWrittenOnThePostersThread) {
    Disk disk;
    WriterThread writer(disk.writer());
    writer.post("threaded");
    writer.close();
    EXPECT_FALSE(writer.isRunning());
    writer.post("at once");
    // Needs no flush: after close() a post has written its text by the time it returns.
    EXPECT_EQ(disk.written(), (std::vector<std::string>{"threaded", "at once"}));
    EXPECT_EQ(disk.threads().back(), std::this_thread::get_id());
    // The late post must not have started a new thread.
    EXPECT_FALSE(writer.isRunning());
}
