#pragma once
// The desktop window: creates the SDL window, pumps its events into the director (mouse and touch
// as engine touches in design points, Esc/Backspace as the back key, F-keys forwarded, F11 toggles
// fullscreen) and reports focus changes to the application, holding the sound while it is away.
#include "engine/runtime/View.h"

#include "engine/runtime/FocusPause.h"
#include <memory>
#include <string>

struct SDL_Window;

namespace eng {

class SdlView : public View {
public:
    /// Null with `error` filled when there is no display (the message names --headless).
    static std::unique_ptr<SdlView> create(const std::string& title, int width, int height,
                                           std::string& error);
    ~SdlView() override;

    Size getFrameSize() const override;
    bool isHeadless() const override { return false; }
    bool pollEvents() override;
    void setTitle(const std::string& title) override;
    void setFullscreen(bool on) override;
    bool isFullscreen() const override { return m_fullscreen; }
    SDL_Window* getWindow() const { return m_window; }

    /// Makes View::create open a window of this size (the platform's default factory).
    static void installAsDefault(int width, int height);

private:
    SdlView() = default;
    void loseFocus();
    void regainFocus();
    /// After a fullscreen change or a resize: when the window system has not given the window the
    /// size SDL recorded, goes back to the size it really has.
    void checkGrantedSize();

    SDL_Window* m_window = nullptr;
    bool m_fullscreen = false;
    bool m_checkingSize = false;
    unsigned m_checkSizeSince = 0; ///< SDL ticks of the change being checked
    bool m_mouseDown = false;
    FocusPause m_focusPause; ///< the sound held and the background told while the focus is away
};

} // namespace eng
