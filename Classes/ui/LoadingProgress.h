#pragma once
// The loading bar's counter: 6 pixels a frame; the scene moves on the first frame the bar passes 401
// with everything loaded, and only once. The bar never runs ahead of the work done: while loading
// lasts, its width is held to the share loaded, and it waits at its end instead of starting over.
class LoadingProgress {
public:
    static constexpr int kStep = 6;
    static constexpr int kTransitionAbove = 401;
    static constexpr int kWrap = 412;

    /// One frame; `share` is the part of the work done (0 to 1, taken as 1 once loaded). True exactly
    /// once, on the frame the scene should be replaced.
    bool frame(bool loaded, double share = 1.0) {
        if (m_done)
            return false;
        m_counter += kStep;
        bool go = false;
        if (m_counter > kTransitionAbove && loaded) {
            m_done = true;
            go = true;
        }
        if (!loaded && m_counter > kTransitionAbove + 1)
            m_counter = kTransitionAbove + 1;
        m_counter %= kWrap;
        m_width = m_counter;
        if (!loaded) {
            const double s = share < 0.0 ? 0.0 : share > 1.0 ? 1.0 : share;
            const int reached = static_cast<int>(s * (kTransitionAbove + 1));
            if (reached < m_width)
                m_width = reached;
        }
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
