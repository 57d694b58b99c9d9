#pragma once
// The display the director draws into: a window, or nothing at all when headless. The platform
// layer implements it; the frame size is in output pixels.
#include "engine/base/Types.h"

#include <memory>
#include <string>

namespace eng {

class View {
public:
    virtual ~View() = default;
    virtual Size getFrameSize() const = 0;
    virtual bool isHeadless() const = 0;
    /// Reads pending input and window events into the director's queue; false once the user closed it.
    virtual bool pollEvents() = 0;
    virtual void setTitle(const std::string&) {}
    virtual void setFullscreen(bool) {}
    virtual bool isFullscreen() const { return false; }

    /// Builds the default view (a window when a display exists, else headless with a log line);
    /// installed by the platform layer so the engine core needs no window system.
    using Factory = std::unique_ptr<View> (*)(const std::string& title);
    static void setFactory(Factory factory);
    static std::unique_ptr<View> create(const std::string& title);
};

/// No display: a fixed frame size and no input beyond what tests queue themselves.
class HeadlessView : public View {
public:
    explicit HeadlessView(const Size& frameSize) : m_frameSize(frameSize) {}
    Size getFrameSize() const override { return m_frameSize; }
    bool isHeadless() const override { return true; }
    bool pollEvents() override { return true; }

private:
    Size m_frameSize;
};

} // namespace eng
