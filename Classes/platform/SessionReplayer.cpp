/*
 * Feeds a recorded session back through the director and compares the game's own store and bridge
 * notes with the recorded ones. For each frame, pollEvents() applies the recorded events and fixes
 * the clock step; checkFrame(), run from the before-scheduler hook, then compares the notes
 * gathered since the last check with those recorded for that frame. m_next ties the two together,
 * because the check looks at the frame just before it. Only the first difference is logged, and
 * the input goes on playing after it.
 */
#include "platform/SessionReplayer.h"

#include "engine/base/Log.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Clock.h"
#include "engine/runtime/Director.h"
#include "platform/SessionNotes.h"

#include <mutex>
#include <string>
#include <vector>

namespace {

bool isNote(const SessionEvent& e) {
    return e.kind == SessionEvent::Kind::Store || e.kind == SessionEvent::Kind::Report;
}

std::string describe(const std::vector<std::string>& notes) {
    std::string out;
    for (const std::string& n : notes)
        out += (out.empty() ? "" : ", ") + n;
    // Both callers' lists hold notes with a "store " or "bridge " prefix, so an empty text here
    // can only mean an empty list.
    return out.empty() ? "nothing" : out;
}

void apply(const SessionEvent& e) {
    eng::Director* director = eng::Director::getInstance();
    switch (e.kind) {
    case SessionEvent::Kind::Store:
    case SessionEvent::Kind::Report:
        break; // the game's own answers come again; they are checked

    case SessionEvent::Kind::Touch:
        director->queueTouch(static_cast<eng::TouchPhase>(e.phase), e.id, eng::Vec2(e.x, e.y));
        break;
    case SessionEvent::Kind::Key:
        director->queueKey(static_cast<eng::KeyCode>(e.key), e.pressed);
        break;
    case SessionEvent::Kind::Focus:
        // As the window did: held touches end with the focus, then the application hears of it.
        if (e.background)
            director->getEventDispatcher()->cancelAllTouches();
        // With no application the background or foreground call is skipped, though a background
        // event has already ended the held touches.
        if (eng::Application* app = eng::Application::getInstance()) {
            if (e.background)
                app->enterBackground();
            else
                app->enterForeground();
        }
        break;
    }
}

class ReplayView : public eng::HeadlessView {
public:
    explicit ReplayView(const Session& session)
        : eng::HeadlessView(eng::Size(static_cast<float>(session.header.windowWidth),
                                      static_cast<float>(session.header.windowHeight))),
          m_session(session) {
        // The recorder noted the payment side's answers in the frame whose hook came next; the
        // replay compares at the same point, so the first frame that differs is named.
        sessionnotes::setObserver([this](sessionnotes::Kind kind, const std::string& text) {
            // Pairs with the lock in checkFrame(), so a note arriving from another thread lands
            // whole in one frame's batch or the next.
            std::lock_guard<std::mutex> lock(m_mutex);
            // The prefixes must stay the same as those checkFrame() builds, since the two lists
            // are compared as plain text.
            m_produced.push_back((kind == sessionnotes::Kind::Store ? "store " : "bridge ") + text);
        });
        eng::Director::getInstance()->addBeforeSchedulerHook([this](float) { checkFrame(); });
    }
    ~ReplayView() override { sessionnotes::setObserver(nullptr); }

    bool pollEvents() override {
        if (m_next == 0) {
            // The same window gives the same design; a difference means another build or data.
            const eng::Size design = eng::Director::getInstance()->getDesignResolutionSize();
            if (design.width != m_session.header.designWidth ||
                design.height != m_session.header.designHeight)
                eng::logWarning("replay", "replay: the design is %gx%g here, %gx%g in the recording",
                                design.width, design.height, m_session.header.designWidth,
                                m_session.header.designHeight);
        }
        if (m_next >= m_session.frames.size()) {
            // Events recorded after the last frame get no clock step of their own. The flag keeps
            // a further poll from applying them twice.
            if (!m_trailingDone)
                for (const SessionEvent& e : m_session.trailing)
                    apply(e);
            m_trailingDone = true;
            return false;
        }
        // m_next moves on before the check runs: after the first poll it is 1, checkFrame() reads
        // frames[0], and a difference is logged as frame 1.
        const SessionFrame& frame = m_session.frames[m_next++];
        for (const SessionEvent& e : frame.events)
            apply(e);
        eng::Clock::setNextStep(m_session.stepOf(frame));
        return true;
    }

private:
    void checkFrame() {
        // At 0 no frame has been taken yet, and m_next - 1 would wrap around to a huge index.
        if (m_next == 0 || m_diverged)
            return;
        std::vector<std::string> expected, produced;
        for (const SessionEvent& e : m_session.frames[m_next - 1].events)
            if (isNote(e))
                expected.push_back((e.kind == SessionEvent::Kind::Store ? "store " : "bridge ") + e.text);
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            // The swap also leaves m_produced empty, so the next frame starts with none of this
            // frame's notes.
            produced.swap(m_produced);
        }
        // Order and number count as well as text: the same two notes in reverse order are a
        // difference.
        if (expected == produced)
            return;
        m_diverged = true;
        eng::logError("replay", "replay: frame %zu differs from the recording: it had %s, the replay %s",
                      m_next, describe(expected).c_str(), describe(produced).c_str());
    }

    const Session& m_session;
    std::mutex m_mutex;
    std::vector<std::string> m_produced;
    bool m_diverged = false;
    size_t m_next = 0;
    bool m_trailingDone = false;
};

} // namespace

std::unique_ptr<eng::View> createReplayView(const Session& session) {
    return std::make_unique<ReplayView>(session);
}
