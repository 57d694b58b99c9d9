#pragma once
// The loading bar's counter: 6 pixels a frame, wrapping at 412; the scene moves on the first
// frame the bar passes 401 with everything loaded, and only once.
class LoadingProgress {
public:
    static constexpr int kStep = 6;
    static constexpr int kTransitionAbove = 401;
    static constexpr int kWrap = 412;

    /// One frame; true exactly once, on the frame the scene should be replaced.
    bool frame(bool loaded)
    {
        if (m_done)
            return false;
        m_counter += kStep;
        bool go = false;
        if (m_counter > kTransitionAbove && loaded) {
            m_done = true;
            go = true;
        }
        m_counter %= kWrap;
        m_width = m_counter;
        return go;
    }
    /// Width of the bar drawn this frame.
    int width() const { return m_width; }
    bool done() const { return m_done; }

private:
    int m_counter = 0;
    int m_width = 0;
    bool m_done = false;
};
