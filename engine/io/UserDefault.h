#pragma once
// Small per-device settings, kept as an XML file ("UserDefault.xml") in the writable directory.
// Reads fall back to the given default when a key is missing or unreadable; writes are kept in
// memory until flush() (setters do not flush on their own). The disk is touched only when a value
// really changed, and no more than once a second: a flush inside that window is carried out by the
// director's end-of-frame call, and flushNow() (exit, background) writes whatever is still pending.
// The file itself is written on a writer thread of its own: a frame never waits for the disk.
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace eng {

class WriterThread;

class UserDefault {
public:
    static UserDefault* getInstance();
    /// Writes a flush still waiting for its window, then forgets the in-memory values (changes never
    /// flushed are lost); the next getInstance reloads.
    static void destroyInstance();
    /// Once per frame: carries out a flush that was held back, when its window has passed.
    static void writePendingIfDue();
    /// Exit paths: writes whatever was asked to be flushed or changed since the last write, and
    /// returns once it is on disk; false when that write failed.
    static bool flushNow();

    bool getBoolForKey(const char* key, bool defaultValue = false) const;
    int getIntegerForKey(const char* key, int defaultValue = 0) const;
    float getFloatForKey(const char* key, float defaultValue = 0.f) const;
    double getDoubleForKey(const char* key, double defaultValue = 0.0) const;
    std::string getStringForKey(const char* key, const std::string& defaultValue = "") const;

    void setBoolForKey(const char* key, bool value);
    void setIntegerForKey(const char* key, int value);
    void setFloatForKey(const char* key, float value);
    void setDoubleForKey(const char* key, double value);

    /// Asks for the values to reach the file: nothing happens when no value changed since the last
    /// write; within a second of the last write the write waits for writePendingIfDue(). The write
    /// is handed to the writer thread; false when the last write that finished had failed.
    bool flush();
    /// Writes asked of the writer thread so far (for frame statistics and tests).
    long getWriteCount() const { return m_writes; }
    /// Shortest time between two writes, in seconds of the engine clock.
    static constexpr double kMinWriteInterval = 1.0;

    /// The most settings text read or written; anything larger is not a settings file.
    static constexpr std::size_t kLargestFile = 1u << 20;

private:
    UserDefault();
    ~UserDefault();
    void load();
    const std::string* find(const char* key) const;
    void set(const char* key, std::string_view value);
    bool write();

    std::string m_path;
    std::map<std::string, std::string, std::less<>> m_values; ///< found by a key's text, no copy made
    bool m_dirty = false;                                     ///< a value differs from the file's
    bool m_pending = false;                                   ///< a flush waits for its window
    double m_lastWrite = -1e300;
    long m_writes = 0;
    std::atomic<bool> m_lastFailed{false}; ///< set by the writer thread
    std::unique_ptr<WriterThread> m_writer;
};

} // namespace eng
