#include "engine/platform/SdlView.h"

#include "engine/base/Log.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Director.h"

#include "engine/platform/WindowLoss.h"
#include "engine/platform/WindowSize.h"

#include <SDL.h>

namespace eng {

namespace {
// Mouse is touch 0; fingers get ids above it so a touch screen and a mouse never collide.
constexpr int kMouseTouchId = 0;
int g_defaultWidth = 1136;
int g_defaultHeight = 640;

Vec2 toDesign(float px, float py) {
    Director* d = Director::getInstance();
    if (Renderer* r = d->getRenderer())
        return r->outputToDesign(Vec2(px, py));
    // No renderer yet: plain scaling of the window onto the design size (fixed height).
    const Size frame = d->getFrameSize();
    const Size design = d->getWinSize();
    const float scale = frame.height > 0.f ? frame.height / design.height : 1.f;
    const float offsetX = (frame.width - design.width * scale) / 2.f;
    return Vec2((px - offsetX) / scale, design.height - py / scale);
}

KeyCode translateKey(SDL_Keycode key) {
    switch (key) {
    case SDLK_ESCAPE:
    case SDLK_BACKSPACE:
    case SDLK_AC_BACK:
        return KeyCode::Back;
    case SDLK_TAB:
        return KeyCode::Tab;
    case SDLK_RETURN:
        return KeyCode::Enter;
    case SDLK_SPACE:
        return KeyCode::Space;
    case SDLK_LEFT:
        return KeyCode::Left;
    case SDLK_RIGHT:
        return KeyCode::Right;
    case SDLK_UP:
        return KeyCode::Up;
    case SDLK_DOWN:
        return KeyCode::Down;
    case SDLK_PAUSE:
        return KeyCode::Pause;
    default:
        break;
    }
    if (key >= SDLK_F1 && key <= SDLK_F12)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (key - SDLK_F1));
    if (key >= SDLK_0 && key <= SDLK_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Num0) + (key - SDLK_0));
    if (key >= SDLK_a && key <= SDLK_z)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (key - SDLK_a));
    return KeyCode::None;
}

// How long a window manager gets to carry out a fullscreen change before the window is taken to
// have kept the size it really shows.
constexpr Uint32 kGrantTimeoutMs = 400;

std::unique_ptr<View> defaultFactory(const std::string& title) {
    std::string error;
    auto view = SdlView::create(title, g_defaultWidth, g_defaultHeight, error);
    if (!view)
        logError("engine", "%s", error.c_str());
    return view;
}
} // namespace

std::unique_ptr<SdlView> SdlView::create(const std::string& title, int width, int height,
                                         std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("no display available (") + SDL_GetError() +
                "); run with --headless to play without a window";
        return nullptr;
    }
    // Without a display SDL falls back to drivers that draw nowhere; a window there would be a
    // silent black hole, so refuse unless someone asked for that driver on purpose.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* requested = SDL_getenv("SDL_VIDEODRIVER");
    if (driver && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0) &&
        !(requested && SDL_strcmp(requested, driver) == 0)) {
        error = "no display available (DISPLAY/WAYLAND_DISPLAY not usable); run with --headless to play "
                "without a window";
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0"); // fingers arrive as touches, not as a fake mouse
    SDL_Window* window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          width, height, SDL_WINDOW_RESIZABLE);
    if (!window) {
        error = std::string("cannot open a window (") + SDL_GetError() +
                "); run with --headless to play without a window";
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    watchForWindowLoss(window);
    std::unique_ptr<SdlView> view(new SdlView());
    view->m_window = window;
    return view;
}

SdlView::~SdlView() {
    if (m_window && windowWasLost()) {
        // Tearing down a window that is gone only draws more errors, which Xlib answers (once SDL
        // hands its handler back) by ending the process: the connection closes with the process.
        drainWindowErrors();
        return;
    }
    if (m_window) {
        SDL_DestroyWindow(m_window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

void SdlView::installAsDefault(int width, int height) {
    g_defaultWidth = width;
    g_defaultHeight = height;
    View::setFactory(&defaultFactory);
}

Size SdlView::getFrameSize() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(m_window, &w, &h);
    return Size(static_cast<float>(w), static_cast<float>(h));
}

void SdlView::setTitle(const std::string& title) { SDL_SetWindowTitle(m_window, title.c_str()); }

void SdlView::setFullscreen(bool on) {
    // Desktop fullscreen keeps the screen's mode; the renderer fits the design height onto it and
    // maps clicks back through the same viewport, so touches still land right.
    if (SDL_SetWindowFullscreen(m_window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) {
        m_fullscreen = on;
        m_checkSizeSince = SDL_GetTicks();
        m_checkingSize = true;
    } else {
        logWarning("engine", "cannot switch fullscreen: %s", SDL_GetError());
    }
}

void SdlView::checkGrantedSize() {
    if (!m_checkingSize)
        return;
    int realW = 0, realH = 0, sdlW = 0, sdlH = 0;
    if (!realWindowSize(m_window, realW, realH)) {
        m_checkingSize = false; // nothing better to ask than SDL itself
        return;
    }
    SDL_GetWindowSize(m_window, &sdlW, &sdlH);
    if (realW == sdlW && realH == sdlH) {
        // Granted (or undone); keep watching a little in case the manager answers late.
        if (SDL_GetTicks() - m_checkSizeSince > kGrantTimeoutMs)
            m_checkingSize = false;
        return;
    }
    if (SDL_GetTicks() - m_checkSizeSince <= kGrantTimeoutMs)
        return;
    m_checkingSize = false;
    // Drawing and touches follow SDL's idea of the size; leave the state it believes in, so that
    // both go back to the window the player really sees.
    logWarning("engine",
               "the window manager kept the window at %dx%d (asked for %dx%d); staying in the window", realW,
               realH, sdlW, sdlH);
    if (m_fullscreen) {
        SDL_SetWindowFullscreen(m_window, 0);
        m_fullscreen = false;
    }
    SDL_GetWindowSize(m_window, &sdlW, &sdlH);
    if (realW != sdlW || realH != sdlH)
        SDL_SetWindowSize(m_window, realW, realH);
}

bool SdlView::pollEvents() {
    Director* director = Director::getInstance();
    // Destroyed from outside: a close like any other, so the round is saved and summed up.
    if (windowWasLost()) {
        logInfo("engine", "the window was destroyed from outside; closing");
        return false;
    }
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT:
            return false;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID) {
                m_mouseDown = true;
                director->queueTouch(TouchPhase::Began, kMouseTouchId, toDesign(e.button.x, e.button.y));
            }
            break;
        case SDL_MOUSEMOTION:
            if (m_mouseDown && e.motion.which != SDL_TOUCH_MOUSEID)
                director->queueTouch(TouchPhase::Moved, kMouseTouchId, toDesign(e.motion.x, e.motion.y));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT && m_mouseDown && e.button.which != SDL_TOUCH_MOUSEID) {
                m_mouseDown = false;
                director->queueTouch(TouchPhase::Ended, kMouseTouchId, toDesign(e.button.x, e.button.y));
            }
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const Size frame = getFrameSize();
            const Vec2 at = toDesign(e.tfinger.x * frame.width, e.tfinger.y * frame.height);
            const int id = 1 + static_cast<int>(e.tfinger.fingerId & 0xffff);
            const TouchPhase phase = e.type == SDL_FINGERDOWN ? TouchPhase::Began
                                     : e.type == SDL_FINGERUP ? TouchPhase::Ended
                                                              : TouchPhase::Moved;
            director->queueTouch(phase, id, at);
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (e.key.repeat)
                break;
            const bool pressed = e.type == SDL_KEYDOWN;
            if (pressed && e.key.keysym.sym == SDLK_F11)
                setFullscreen(!m_fullscreen);
            const KeyCode code = translateKey(e.key.keysym.sym);
            if (code != KeyCode::None)
                director->queueKey(code, pressed);
            break;
        }
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && !m_checkingSize) {
                m_checkSizeSince = SDL_GetTicks();
                m_checkingSize = true;
            }
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_MINIMIZED)
                loseFocus();
            else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED ||
                     e.window.event == SDL_WINDOWEVENT_RESTORED)
                regainFocus();
            break;
        default:
            break;
        }
    }
    checkGrantedSize();
    return true;
}

void SdlView::loseFocus() {
    // Every held touch ends here (none may be held: then nothing happens), so a recorded session's
    // focus loss means the same thing when it is played again.
    m_mouseDown = false;
    Director::getInstance()->getEventDispatcher()->cancelAllTouches();
    m_focusPause.lose();
}

void SdlView::regainFocus() { m_focusPause.regain(); }

} // namespace eng
