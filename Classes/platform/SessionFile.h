#pragma once
// A recorded session: what a run needs to be played again exactly. Lines of JSON: a header (format
// version, seed, window and design size, the wall-clock start, the writable folder's files as they
// were at start), then the frames (each frame's time step and the input it got from outside the
// game), then an end line with the frame count, the final state hash and a checksum of every byte
// before it, so a file cut short or edited is refused rather than replayed wrongly.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

struct SessionEvent {
    /// Store and Report are the payment side's answers (see SessionNotes): kept to be checked, not fed.
    enum class Kind { Touch, Key, Focus, Store, Report };
    Kind kind = Kind::Touch;
    int phase = 0;           ///< touch: eng::TouchPhase as an integer
    int id = 0;              ///< touch id
    float x = 0.f, y = 0.f;  ///< touch, in design points
    int key = 0;             ///< key: eng::KeyCode as an integer
    bool pressed = false;    ///< key
    bool background = false; ///< focus: true when the game went to the background
    std::string text;        ///< store answer or payment report
};

struct SessionFrame {
    /// Interval: the header's frame interval; Micros: a measured step; Exact: any other step.
    enum class Step { Interval, Micros, Exact };
    Step step = Step::Interval;
    int64_t micros = 0;
    double exact = 0.0;
    std::vector<SessionEvent> events; ///< delivered before this frame ran
};

/// What a recording may hold. Every number read is inside these bounds, or the file is refused.
namespace sessionlimits {
constexpr size_t kLargestFile = 64u << 20;
/// A day of frames at 60 a second; each costs memory when read, however few bytes it took.
constexpr int64_t kMostFrames = 24LL * 3600 * 60;
/// Longest header interval, in seconds.
constexpr double kLongestInterval = 1.0;
/// Design points a touch may lie off the screen; a window reports nothing near this.
constexpr double kFarthestTouch = 1e6;
/// Latest wall-clock start: the last millisecond of the year 9999.
constexpr int64_t kLatestStartMillis = 253402300799999LL;
} // namespace sessionlimits

struct SessionHeader {
    static constexpr int kVersion = 1;
    int version = kVersion;
    uint64_t seed = 0;
    int windowWidth = 0, windowHeight = 0;
    float designWidth = 0.f, designHeight = 0.f;
    int64_t startMillis = 0;
    double interval = 1.0 / 60.0;
    bool autoplay = false;
    std::string testStore; ///< "ask", "approve" or "decline"
    /// Environment settings that steer the game (name, value), those that were set.
    std::vector<std::pair<std::string, std::string>> env;
    /// Writable-folder files at start (relative path, bytes): the player record and the settings.
    std::vector<std::pair<std::string, std::string>> files;
};

struct Session {
    SessionHeader header;
    std::vector<SessionFrame> frames;
    std::vector<SessionEvent> trailing; ///< focus changes after the last frame
    std::string stateHash;              ///< as the recorded run's "state hash:" line shows it

    /// The exact step a frame ran with.
    double stepOf(const SessionFrame& frame) const;
};

/// Writes a session as it happens; frames without input are grouped to keep the file small.
class SessionWriter {
public:
    ~SessionWriter();
    bool open(const std::string& path, const SessionHeader& header, std::string& error);
    void frame(const SessionFrame& frame);
    /// Writes the end line, flushes the file to disk and closes it. False when any write of the
    /// session failed (a full disk, a device that refuses writes): the recording is not whole.
    bool finish(const std::vector<SessionEvent>& trailing, const std::string& stateHash);

private:
    void line(const std::string& text);
    void flushRuns();

    std::FILE* m_file = nullptr;
    bool m_full = false;   ///< the frame bound was reached: nothing more is written
    bool m_failed = false; ///< a write did not take all its bytes
    uint64_t m_sum = 1469598103934665603ull;
    int64_t m_frames = 0;
    int64_t m_intervalRun = 0;        ///< frames of the plain interval without input, not yet written
    std::vector<int64_t> m_microsRun; ///< measured steps without input, not yet written
};

/// Reads and checks a whole session; false with `error` saying what is wrong with the file. Only a
/// regular file of a recording's size is read at all.
bool readSession(const std::string& path, Session& out, std::string& error);
/// The same, from the file's bytes.
bool readSessionText(const std::string& text, Session& out, std::string& error);
