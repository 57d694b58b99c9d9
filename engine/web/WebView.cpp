/*
 * Turns browser events into touches and keys queued on the Director, and into pause and resume.
 * The html5 callbacks are registered without a user pointer and find the view through g_view,
 * which create sets before registering them and the destructor clears. They filter the raw events
 * and call the view's methods, where toDesign takes a position from client coordinates through
 * canvas pixels to design points. m_mouseDown links a press to its later moves and release.
 */
#include "engine/web/WebView.h"

#include "engine/base/Log.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/EventDispatcher.h"
#include "engine/runtime/EventListener.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstring>

namespace eng {

namespace {
// Mouse is touch 0; fingers get ids above it, as in the window.
constexpr int kMouseTouchId = 0;
// Not an owner: the caller of create holds the view, and the callbacks do nothing while this is
// null.
WebView* g_view = nullptr; // the callbacks' target; one view per page

// Where a point of the page (client coordinates) falls on the canvas, in its drawing-buffer pixels.
EM_JS(void, web_canvas_point, (const char* selector, double x, double y, float* out), {
    var canvas = document.querySelector(UTF8ToString(selector));
    var r = canvas.getBoundingClientRect();
    var sx = r.width > 0 ? canvas.width / r.width : 1;
    var sy = r.height > 0 ? canvas.height / r.height : 1;
    HEAPF32[out >> 2] = (x - r.left) * sx;
    HEAPF32[(out >> 2) + 1] = (y - r.top) * sy;
});

EM_JS(void, web_set_title, (const char* title), { document.title = UTF8ToString(title); });
// The page supplies the function that switches fullscreen; where it defines none, the request does
// nothing.
EM_JS(void, web_set_fullscreen, (int on), {
    if (Module.reefshotFullscreen)
        Module.reefshotFullscreen(!!on);
});
// Asked of the document at each call, so leaving fullscreen by the browser's own means is noticed
// too.
EM_JS(int, web_is_fullscreen, (), { return document.fullscreenElement ? 1 : 0; });

// Named keys are tried first, then function keys, then single characters; anything else gives
// None. The arithmetic needs F1 to F12, Num0 to Num9 and A to Z to be consecutive in KeyCode.
KeyCode translateKey(const char* key) {
    struct Named {
        const char* name;
        KeyCode code;
    };
    static const Named kNamed[] = {
        {"Escape", KeyCode::Back},    {"Backspace", KeyCode::Back},   {"BrowserBack", KeyCode::Back},
        {"Tab", KeyCode::Tab},        {"Enter", KeyCode::Enter},      {" ", KeyCode::Space},
        {"ArrowLeft", KeyCode::Left}, {"ArrowRight", KeyCode::Right}, {"ArrowUp", KeyCode::Up},
        {"ArrowDown", KeyCode::Down}, {"Pause", KeyCode::Pause},
    };
    for (const Named& n : kNamed)
        if (!std::strcmp(key, n.name))
            return n.code;
    // Accepts F and one or two digits, the first not 0. A plain "F" fails at the second character
    // and goes on to the letters below.
    if (key[0] == 'F' && key[1] >= '1' && key[1] <= '9' &&
        (!key[2] || (key[2] >= '0' && key[2] <= '9' && !key[3]))) {
        // "F5" gives 5, and "F12" gives 1 * 10 + 2 = 12, so F1 + 11. "F13" passes the pattern but
        // not the limit, and ends as None.
        const int n = key[2] ? (key[1] - '0') * 10 + (key[2] - '0') : key[1] - '0';
        if (n <= 12)
            return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + n - 1);
    }
    if (key[0] && !key[1]) {
        const char c = key[0];
        if (c >= '0' && c <= '9')
            return static_cast<KeyCode>(static_cast<int>(KeyCode::Num0) + (c - '0'));
        // Both cases of a letter give the same code, so Shift and Caps Lock make no difference.
        if (c >= 'a' && c <= 'z')
            return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (c - 'a'));
        if (c >= 'A' && c <= 'Z')
            return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (c - 'A'));
    }
    return KeyCode::None;
}

// Only the main button counts. Moves pass this test as well, because the browser reports button 0
// for them; mouse() then drops those without a press. The browser's default action is held back
// for presses alone.
EM_BOOL onMouse(int type, const EmscriptenMouseEvent* e, void*) {
    if (!g_view || e->button != 0)
        return EM_FALSE;
    const int phase = type == EMSCRIPTEN_EVENT_MOUSEDOWN ? 0 : type == EMSCRIPTEN_EVENT_MOUSEUP ? 2 : 1;
    g_view->mouse(phase, static_cast<float>(e->clientX), static_cast<float>(e->clientY));
    return type == EMSCRIPTEN_EVENT_MOUSEDOWN ? EM_TRUE : EM_FALSE;
}

EM_BOOL onTouch(int type, const EmscriptenTouchEvent* e, void*) {
    if (!g_view)
        return EM_FALSE;
    const int phase = type == EMSCRIPTEN_EVENT_TOUCHSTART  ? 0
                      : type == EMSCRIPTEN_EVENT_TOUCHMOVE ? 1
                                                           : 2; // end and cancel both let go
    // The list also holds fingers that did not change, so with two down and one moving, just the
    // moving one is passed on. The mask and the added 1 keep ids within 1 to 65536, clear of the
    // mouse's 0.
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        if (t.isChanged)
            g_view->touch(phase, 1 + static_cast<int>(t.identifier & 0xffff), static_cast<float>(t.clientX),
                          static_cast<float>(t.clientY));
    }
    return EM_TRUE; // no page scrolling or synthesised mouse events under a finger
}

// Repeats of a held key are dropped, so holding it queues a single press. With Ctrl or Meta down
// the key is still queued, but the browser keeps its shortcut.
EM_BOOL onKey(int type, const EmscriptenKeyboardEvent* e, void*) {
    if (!g_view || e->repeat)
        return EM_FALSE;
    g_view->key(e->key, type == EMSCRIPTEN_EVENT_KEYDOWN);
    // Keys the game uses stay in the game (Backspace would go back a page, Tab move focus).
    return translateKey(e->key) != KeyCode::None && !e->ctrlKey && !e->metaKey ? EM_TRUE : EM_FALSE;
}

EM_BOOL onFocus(int type, const EmscriptenFocusEvent*, void*) {
    if (!g_view)
        return EM_FALSE;
    if (type == EMSCRIPTEN_EVENT_BLUR)
        g_view->loseFocus();
    else
        g_view->regainFocus();
    return EM_FALSE;
}

// Changing tabs can bring both a blur and this event, so loseFocus may run twice in a row.
EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* e, void*) {
    if (!g_view)
        return EM_FALSE;
    if (e->hidden)
        g_view->loseFocus();
    else
        g_view->regainFocus();
    return EM_FALSE;
}
} // namespace

// A later call would point g_view at the newer view, and the callbacks would then serve that one.
std::unique_ptr<WebView> WebView::create(const std::string& selector) {
    std::unique_ptr<WebView> view(new WebView());
    view->m_selector = selector;
    g_view = view.get();
    const char* canvas = view->m_selector.c_str();
    // Presses start on the canvas; moves and releases are followed on the whole window so a drag that
    // leaves the canvas still ends.
    emscripten_set_mousedown_callback(canvas, nullptr, EM_FALSE, onMouse);
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, onMouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, onMouse);
    emscripten_set_touchstart_callback(canvas, nullptr, EM_FALSE, onTouch);
    emscripten_set_touchmove_callback(canvas, nullptr, EM_FALSE, onTouch);
    emscripten_set_touchend_callback(canvas, nullptr, EM_FALSE, onTouch);
    emscripten_set_touchcancel_callback(canvas, nullptr, EM_FALSE, onTouch);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, onKey);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, onKey);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, onFocus);
    emscripten_set_focus_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, onFocus);
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, onVisibility);
    return view;
}

WebView::~WebView() {
    if (g_view == this)
        g_view = nullptr;
    // Removes all handlers set through the html5 API, not just those of this view, which suits a
    // page with one view.
    emscripten_html5_remove_all_event_listeners();
}

// Measures the drawing buffer, not the size the page shows it at; the renderer takes its output
// size from the same call. If the canvas cannot be found, the result stays 0 by 0.
Size WebView::getFrameSize() const {
    int w = 0, h = 0;
    emscripten_get_canvas_element_size(m_selector.c_str(), &w, &h);
    return Size(static_cast<float>(w), static_cast<float>(h));
}

void WebView::setTitle(const std::string& title) { web_set_title(title.c_str()); }

void WebView::setFullscreen(bool on) { web_set_fullscreen(on ? 1 : 0); }

bool WebView::isFullscreen() const { return web_is_fullscreen() != 0; }

// A canvas 1280 pixels wide, shown 640 wide with its left edge at 100, turns client x 420 into
// (420 - 100) * 2 = 640. The renderer then maps that to design points; with no renderer yet, the
// canvas pixels are returned as they are.
Vec2 WebView::toDesign(float cssX, float cssY) const {
    float pixel[2] = {0.f, 0.f};
    web_canvas_point(m_selector.c_str(), cssX, cssY, pixel);
    Director* d = Director::getInstance();
    if (Renderer* r = d->getRenderer())
        return r->outputToDesign(Vec2(pixel[0], pixel[1]));
    return Vec2(pixel[0], pixel[1]);
}

// Phase 0 is a press, 1 a move and 2 a release. Moves and releases come from the whole window, so
// they count only after a press on the canvas; hovering, or letting go of a press made elsewhere,
// queues nothing.
void WebView::mouse(int phase, float cssX, float cssY) {
    Director* director = Director::getInstance();
    if (phase == 0) {
        m_mouseDown = true;
        director->queueTouch(TouchPhase::Began, kMouseTouchId, toDesign(cssX, cssY));
    } else if (phase == 1 && m_mouseDown) {
        director->queueTouch(TouchPhase::Moved, kMouseTouchId, toDesign(cssX, cssY));
    } else if (phase == 2 && m_mouseDown) {
        m_mouseDown = false;
        director->queueTouch(TouchPhase::Ended, kMouseTouchId, toDesign(cssX, cssY));
    }
}

// Needs no pressed flag like the mouse's, since the browser sends a finger's moves and end to the
// element where it went down.
void WebView::touch(int phase, int id, float cssX, float cssY) {
    const TouchPhase p = phase == 0 ? TouchPhase::Began : phase == 1 ? TouchPhase::Moved : TouchPhase::Ended;
    Director::getInstance()->queueTouch(p, id, toDesign(cssX, cssY));
}

// Keys without an engine code are dropped here and do not reach the queue.
void WebView::key(const char* name, bool pressed) {
    const KeyCode code = translateKey(name);
    if (code != KeyCode::None)
        Director::getInstance()->queueKey(code, pressed);
}

// Clearing m_mouseDown keeps a release that arrives later from queueing an Ended for a touch
// already cancelled here.
void WebView::loseFocus() {
    // As on a phone: held touches end, the sound pauses and the game saves on its way to the background.
    m_mouseDown = false;
    Director::getInstance()->getEventDispatcher()->cancelAllTouches();
    m_focusPause.lose();
}

void WebView::regainFocus() { m_focusPause.regain(); }

} // namespace eng
