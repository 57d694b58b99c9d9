#include "platform/SessionReplayer.h"

#include "engine/runtime/Application.h"
#include "engine/runtime/Clock.h"
#include "engine/runtime/Director.h"

namespace {

void apply(const SessionEvent& e)
{
    eng::Director* director = eng::Director::getInstance();
    switch (e.kind) {
    case SessionEvent::Kind::Touch:
        director->queueTouch(static_cast<eng::TouchPhase>(e.phase), e.id, eng::Vec2(e.x, e.y));
        break;
    case SessionEvent::Kind::Key: director->queueKey(static_cast<eng::KeyCode>(e.key), e.pressed); break;
    case SessionEvent::Kind::Focus:
        // As the window did: held touches end with the focus, then the application hears of it.
        if (e.background)
            director->getEventDispatcher()->cancelAllTouches();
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
          m_session(session)
    {
    }

    bool pollEvents() override
    {
        if (m_next >= m_session.frames.size()) {
            if (!m_trailingDone)
                for (const SessionEvent& e : m_session.trailing)
                    apply(e);
            m_trailingDone = true;
            return false;
        }
        const SessionFrame& frame = m_session.frames[m_next++];
        for (const SessionEvent& e : frame.events)
            apply(e);
        eng::Clock::setNextStep(m_session.stepOf(frame));
        return true;
    }

private:
    const Session& m_session;
    size_t m_next = 0;
    bool m_trailingDone = false;
};

} // namespace

std::unique_ptr<eng::View> createReplayView(const Session& session) { return std::make_unique<ReplayView>(session); }
