#include "platform/SessionRecorder.h"

#include <algorithm>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/base/Log.h"
#include "engine/io/BoundedFile.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Clock.h"
#include "engine/runtime/Director.h"
#include "platform/SessionNotes.h"

namespace {

// The analytics log is the game's output, not its state; big files are not the player's record.
constexpr size_t kLargestKeptFile = 256u << 10;

void collect(const std::string& root, const std::string& rel,
             std::vector<std::pair<std::string, std::string>>& out) {
    // A subfolder is opened without following a link, in case one took its place since it was seen.
    const int fd =
        ::open((root + rel).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | (rel.empty() ? 0 : O_NOFOLLOW));
    DIR* dir = fd >= 0 ? fdopendir(fd) : nullptr;
    if (!dir) {
        if (fd >= 0)
            ::close(fd);
        return;
    }
    std::vector<std::string> names;
    while (dirent* e = readdir(dir)) {
        const std::string name = e->d_name;
        if (name != "." && name != "..")
            names.push_back(name);
    }
    closedir(dir);
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        const std::string relPath = rel + name;
        // lstat: a link may point anywhere, and a replay would write what it points at back as a
        // real file; only what truly lies in the folder is the player's state.
        struct stat st {};
        if (lstat((root + relPath).c_str(), &st) != 0)
            continue;
        if (S_ISLNK(st.st_mode)) {
            eng::logWarning("record", "record: %s is a symbolic link; left out", relPath.c_str());
            continue;
        }
        if (S_ISDIR(st.st_mode)) {
            collect(root, relPath + "/", out);
            continue;
        }
        if (!S_ISREG(st.st_mode) || name == "analytics.log")
            continue;
        eng::BoundedRead limits;
        limits.largest = kLargestKeptFile;
        limits.followLinks = false; // it may have been swapped for a link since the lstat
        std::string bytes, error;
        if (!eng::readBoundedFile(root + relPath, limits, bytes, error)) {
            eng::logWarning("record", "record: %s cannot be part of the player's state (%s); left out",
                            relPath.c_str(), error.c_str());
            continue;
        }
        out.emplace_back(relPath, std::move(bytes));
    }
}

// Sees what the platform view queues on the director and reports it to the recorder.
class RecordingView : public eng::View {
public:
    RecordingView(std::unique_ptr<eng::View> inner, SessionRecorder* recorder)
        : m_inner(std::move(inner)), m_recorder(recorder) {}
    eng::Size getFrameSize() const override { return m_inner->getFrameSize(); }
    bool isHeadless() const override { return m_inner->isHeadless(); }
    void setTitle(const std::string& title) override { m_inner->setTitle(title); }
    void setFullscreen(bool on) override { m_inner->setFullscreen(on); }
    bool isFullscreen() const override { return m_inner->isFullscreen(); }

    bool pollEvents() override {
        // Comes before the poll so that the writer is open by the time the first input is noted.
        m_recorder->writeHeaderOnce();
        eng::Director* director = eng::Director::getInstance();
        // What the game queued itself (the autoplay player) is already there; only what the
        // platform adds now comes from outside.
        const size_t before = director->pendingInput().size();
        const bool open = m_inner->pollEvents();
        const auto& queued = director->pendingInput();
        // With 2 entries queued before the poll and 5 after it, entries 2, 3 and 4 are recorded.
        // This relies on the poll only adding to the end of the queue.
        for (size_t i = before; i < queued.size(); ++i) {
            const auto& r = queued[i];
            SessionEvent e;
            if (r.isTouch) {
                e.kind = SessionEvent::Kind::Touch;
                e.phase = static_cast<int>(r.phase);
                e.id = r.id;
                e.x = r.location.x;
                e.y = r.location.y;
            } else {
                e.kind = SessionEvent::Kind::Key;
                e.key = static_cast<int>(r.key);
                e.pressed = r.pressed;
            }
            m_recorder->noteInput(e);
        }
        return open && !SessionRecorder::stopRequested();
    }

private:
    std::unique_ptr<eng::View> m_inner;
    SessionRecorder* m_recorder;
};

} // namespace

// The program's own SIGTERM/SIGINT handling (which saves on the way out) ends the recording too.
bool SessionRecorder::stopRequested() { return eng::Application::isQuitRequested(); }

std::vector<std::pair<std::string, std::string>> SessionRecorder::snapshot(const std::string& folder) {
    std::vector<std::pair<std::string, std::string>> files;
    std::string root = folder;
    // Lets "/data" and "/data/" give the same result. An empty folder name stays empty, and the
    // snapshot is then empty too.
    if (!root.empty() && root.back() != '/')
        root += '/';
    collect(root, "", files);
    return files;
}

// The probe empties an existing file at `path`, and m_writer opens the path again when the header
// is written. A failed probe returns before any observer or hook is set.
bool SessionRecorder::start(const std::string& path, const SessionHeader& header, std::string& error) {
    m_path = path;
    m_header = header;
    // Opened now so a path that cannot be written stops the run before it starts.
    std::ofstream probe(path, std::ios::binary | std::ios::trunc);
    if (!probe) {
        error = "cannot write " + path;
        return false;
    }
    eng::Application::setFocusObserver([this](bool background) {
        SessionEvent e;
        e.kind = SessionEvent::Kind::Focus;
        e.background = background;
        noteInput(e);
    });
    sessionnotes::setObserver([this](sessionnotes::Kind kind, const std::string& text) {
        SessionEvent e;
        e.kind = kind == sessionnotes::Kind::Store ? SessionEvent::Kind::Store : SessionEvent::Kind::Report;
        e.text = text;
        noteInput(e);
    });
    eng::Director::getInstance()->addBeforeSchedulerHook([this](float) { noteFrame(); });
    return true;
}

// Takes the lock because events can arrive on another thread while noteFrame() empties the list.
void SessionRecorder::noteInput(const SessionEvent& event) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_pending.push_back(event);
}

std::unique_ptr<eng::View> SessionRecorder::wrap(std::unique_ptr<eng::View> inner) {
    return std::make_unique<RecordingView>(std::move(inner), this);
}

void SessionRecorder::writeHeaderOnce() {
    if (m_headerWritten)
        return;
    // Set before the file is opened, so a failure is logged once and not tried again at every
    // poll.
    m_headerWritten = true;
    const eng::Size design = eng::Director::getInstance()->getDesignResolutionSize();
    m_header.designWidth = design.width;
    m_header.designHeight = design.height;
    std::string error;
    if (!m_writer.open(m_path, m_header, error))
        eng::logError("record", "record: %s; the session is not recorded", error.c_str());
}

// A negative micros value means there is no measured step, and the step in seconds is compared
// instead. The comparison is exact on purpose: with an interval of 1/60, a step of 0.05 is stored
// as Exact, and so is one that differs only in the last bit.
void SessionRecorder::noteFrame() {
    SessionFrame f;
    const int64_t micros = eng::Clock::lastStepMicros();
    const double step = eng::Clock::lastStep();
    if (micros >= 0) {
        f.step = SessionFrame::Step::Micros;
        f.micros = micros;
    } else if (step != m_header.interval) {
        f.step = SessionFrame::Step::Exact;
        f.exact = step;
    }
    {
        // The lock covers only the swap, so no other thread waits for the file. An event that
        // arrives after it belongs to the next frame.
        std::lock_guard<std::mutex> lock(m_mutex);
        f.events.swap(m_pending);
    }
    m_writer.frame(f);
}

bool SessionRecorder::finish(const std::string& stateHash) {
    eng::Application::setFocusObserver(nullptr);
    sessionnotes::setObserver(nullptr);
    writeHeaderOnce();
    std::lock_guard<std::mutex> lock(m_mutex);
    const bool ok = m_writer.finish(m_pending, stateHash);
    m_pending.clear();
    return ok;
}
