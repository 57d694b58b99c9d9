#pragma once
// What every view does when the game loses and regains the player's focus, as a phone does: the
// sound pauses and the game hears it is going to the background (where it saves); on return only the
// music the focus loss paused comes back, so music the player switched off stays off.
namespace eng {

class FocusPause {
public:
    void lose();
    void regain();

private:
    bool m_soundHeld = false;       ///< music and effects paused because the focus went
    bool m_musicWasPlaying = false; ///< only music that played before is resumed
};

} // namespace eng
