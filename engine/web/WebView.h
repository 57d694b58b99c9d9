#pragma once
// The page's view: the canvas's size, and the browser's mouse, touch and key events through
// emscripten's html5 API as engine touches (design points) and keys; focus and page visibility are
// the phone's pause and resume, holding the sound while the page is away.
#include "engine/runtime/View.h"

#include "engine/runtime/FocusPause.h"
#include <memory>
#include <string>

namespace eng {

class WebView : public View {
public:
    /// Listens on the canvas `selector` names (mouse and touch) and the window (keys, focus).
    static std::unique_ptr<WebView> create(const std::string& selector);
    ~WebView() override;

    Size getFrameSize() const override;
    bool isHeadless() const override { return false; }
    /// Input arrives through the browser's callbacks between frames; nothing to pump.
    bool pollEvents() override { return true; }
    void setTitle(const std::string& title) override;
    void setFullscreen(bool on) override;
    bool isFullscreen() const override;

    // Called by the browser's callbacks (public for them, not for the game).
    void mouse(int phase, float cssX, float cssY);
    void touch(int phase, int id, float cssX, float cssY);
    void key(const char* name, bool pressed);
    void loseFocus();
    void regainFocus();

private:
    WebView() = default;
    Vec2 toDesign(float cssX, float cssY) const;

    std::string m_selector;
    bool m_mouseDown = false;
    FocusPause m_focusPause; ///< the sound held and the background told while the focus is away
};

} // namespace eng
