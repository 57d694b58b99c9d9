/*
 * Pushes made-up SDL events into the queue and checks what the game sees after the view has pumped
 * them. Key and touch listeners on the scene write each event as text into seen, so one list shows
 * both content and order. Focus events are followed further, to the application's background and
 * foreground calls and to the music and effects of a silent audio engine that records its calls.
 * The director owns the view, and the audio engine is installed globally; the fixture keeps plain
 * pointers to both.
 */
#include "EngineFixture.h"

#include "engine/audio/NullAudioEngine.h"
#include "engine/platform/SdlView.h"
#include "engine/render/NullRenderer.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/EventDispatcher.h"

#include <SDL.h>
#include <gmock/gmock.h>

#include <cstdlib>

using namespace eng;
using ::testing::ElementsAre;

namespace {

// Counts the focus calls. The tests only construct one, and that is enough for the view's events
// to reach it.
struct FocusApp : Application {
    int background = 0, foreground = 0;
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override { ++background; }
    void applicationWillEnterForeground() override { ++foreground; }
};

// SDL's dummy video driver gives a real window object with no display, so synthesized events go
// through exactly the pump the game uses.
class SdlViewTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Focus changes reach the audio: silent audio that remembers, never the sound device.
        auto silent = std::make_unique<NullAudioEngine>();
        // Taken before the move, because install receives the ownership and the tests still need
        // the recording methods.
        audio = silent.get();
        AudioEngine::install(std::move(silent));
        ::setenv("SDL_VIDEODRIVER", "dummy", 1);
        std::string error;
        auto made = SdlView::create("test", 1136, 640, error);
        // Without a window the skip returns from SetUp here, and the test body does not run with a
        // null view.
        if (!made)
            GTEST_SKIP() << error;
        // The director owns the view from the next line on; this pointer is for calling pollEvents
        // directly.
        view = made.get();
        director->setView(std::move(made));
        // The design size equals the window size, so one pixel is one point and only the y axis
        // differs.
        director->setDesignResolutionSize(1136, 640);
        director->setRenderer(std::make_unique<NullRenderer>(1136, 640));

        auto* keys = EventListenerKeyboard::create();
        keys->onKeyPressed = [this](KeyCode c, Event*) {
            seen.push_back("key " + std::to_string(static_cast<int>(c)));
        };
        director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, scene);
        auto* touches = EventListenerTouchOneByOne::create();
        // Returning true claims the touch, so its moves and its end come to this listener as well.
        touches->onTouchBegan = [this](Touch* t, Event*) {
            seen.push_back("began " + where(t));
            return true;
        };
        touches->onTouchMoved = [this](Touch* t, Event*) { seen.push_back("moved " + where(t)); };
        touches->onTouchEnded = [this](Touch* t, Event*) { seen.push_back("ended " + where(t)); };
        director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(touches, scene);
    }
    // Runs even after a skipped SetUp. The base is torn down while the audio engine still exists,
    // and the audio goes after it.
    void TearDown() override {
        EngineFixture::TearDown();
        AudioEngine::destroyInstance();
        ::unsetenv("SDL_VIDEODRIVER");
    }
    // Cuts the coordinates to whole points so that they can be compared as text.
    static std::string where(const Touch* t) {
        return std::to_string(static_cast<int>(t->getLocation().x)) + "," +
               std::to_string(static_cast<int>(t->getLocation().y));
    }
    void key(SDL_Keycode code) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = code;
        SDL_PushEvent(&e);
    }
    // Motion and button events keep their coordinates in different members of the SDL union. The
    // held-button state of a motion event stays zero here, so a drag can be known only from the
    // button-down event before it.
    void mouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
        }
        SDL_PushEvent(&e);
    }
    // Pumps the queue, then runs a frame so that any input still waiting reaches the listeners
    // before a test reads seen.
    void pumpAndRun() {
        ASSERT_TRUE(view->pollEvents());
        frames(1);
    }
    SdlView* view = nullptr;
    NullAudioEngine* audio = nullptr;
    std::vector<std::string> seen;
};

TEST_F(SdlViewTest, EscapeAndBackspaceAreTheBackKeyAndFunctionKeysPassThrough) {
    key(SDLK_ESCAPE);
    key(SDLK_BACKSPACE);
    key(SDLK_F3);
    key(SDLK_F4);
    pumpAndRun();
    // Escape and Backspace arrive as the same code, 6, while F3 and F4 keep codes of their own.
    EXPECT_THAT(seen, ElementsAre("key 6", "key 6", "key " + std::to_string(static_cast<int>(KeyCode::F3)),
                                  "key " + std::to_string(static_cast<int>(KeyCode::F4))));
}

TEST_F(SdlViewTest, MouseDragIsOneTouchInDesignPointsWithYUp) {
    mouse(SDL_MOUSEMOTION, 5, 5); // no button held: ignored
    mouse(SDL_MOUSEBUTTONDOWN, 100, 40);
    mouse(SDL_MOUSEMOTION, 110, 50);
    mouse(SDL_MOUSEBUTTONUP, 120, 60);
    pumpAndRun();
    // Window y runs down and design y runs up: 640 - 40 = 600, 640 - 50 = 590 and 640 - 60 = 580.
    EXPECT_THAT(seen, ElementsAre("began 100,600", "moved 110,590", "ended 120,580"));
}

TEST_F(SdlViewTest, FocusChangesSendTheApplicationToTheBackgroundAndBack) {
    FocusApp app;
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    // SDL copies the event into its queue, so e can be pushed twice and then changed. The second
    // loss must not count again.
    SDL_PushEvent(&e);
    SDL_PushEvent(&e);
    e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    SDL_PushEvent(&e);
    ASSERT_TRUE(view->pollEvents());
    EXPECT_EQ(app.background, 1);
    EXPECT_EQ(app.foreground, 1);
}

TEST_F(SdlViewTest, LosingFocusHoldsTheSoundAndOnlyResumesMusicThatWasPlaying) {
    auto focus = [](Uint8 event) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = event;
        SDL_PushEvent(&e);
    };
    struct Case {
        bool musicOn; // the player's music switch before the window goes away
        bool pausedAfter;
    };
    for (const Case& c : {Case{true, false}, Case{false, true}}) {
        SCOPED_TRACE(c.musicOn ? "music on" : "music switched off");
        // A new application for each round starts both counters at zero.
        FocusApp app;
        audio->playBackgroundMusic("audio/music.mp3", true);
        if (!c.musicOn)
            audio->pauseBackgroundMusic();
        // Forgets the set-up calls, so the counts below cover only this round's focus changes.
        audio->clearCalls();
        // Minimising sends both events; the sound is held once.
        focus(SDL_WINDOWEVENT_FOCUS_LOST);
        focus(SDL_WINDOWEVENT_MINIMIZED);
        ASSERT_TRUE(view->pollEvents());
        EXPECT_TRUE(audio->isMusicPaused());
        EXPECT_EQ(audio->callsNamed("pauseAllEffects").size(), 1u);
        // Coming back also sends two events, and the effects must be resumed only once.
        focus(SDL_WINDOWEVENT_RESTORED);
        focus(SDL_WINDOWEVENT_FOCUS_GAINED);
        ASSERT_TRUE(view->pollEvents());
        // Music that was playing goes on again. Music the player had switched off stays paused,
        // although the focus loss paused both.
        EXPECT_EQ(audio->isMusicPaused(), c.pausedAfter);
        EXPECT_EQ(audio->callsNamed("resumeAllEffects").size(), 1u);
        EXPECT_EQ(app.background, 1);
        EXPECT_EQ(app.foreground, 1);
    }
}

TEST_F(SdlViewTest, ClosingTheWindowEndsThePump) {
    // Polls directly instead of using pumpAndRun, which asserts that the pump keeps going.
    SDL_Event e{};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
    EXPECT_FALSE(view->pollEvents());
}

} // namespace

namespace {

TEST_F(SdlViewTest, F11TogglesFullscreenAndStillReachesTheGame) {
    key(SDLK_F11);
    pumpAndRun();
    EXPECT_TRUE(view->isFullscreen());
    // Checked before the second press, which would add another entry to seen.
    EXPECT_THAT(seen, ElementsAre("key " + std::to_string(static_cast<int>(KeyCode::F11))));
    key(SDLK_F11);
    pumpAndRun();
    EXPECT_FALSE(view->isFullscreen());
}

} // namespace
