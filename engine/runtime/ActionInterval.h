/*
 * Declares the actions that change one node property over a duration. Each class keeps two kinds
 * of fields: settings given to create(), and start state that startWithTarget() fills in for
 * update() to interpolate from. clone() and reverse() build new, unstarted actions from the
 * settings alone, so a copy taken in mid-run starts afresh from the node's state at its own start.
 * A subclass that changes what the settings mean must therefore override clone() and reverse() as
 * well.
 */
#pragma once
// Timed actions on a node's position, rotation, scale, opacity and visibility. "By" actions are
// relative to the state at start and reverse exactly; "To" actions end on an absolute value.
#include "engine/base/Types.h"
#include "engine/runtime/Action.h"

#include <cstdint>

namespace eng {

// Changes nothing on the node; only its duration counts, for example to leave a gap between the
// parts of a Sequence.
class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);
    void update(float) override {}
    DelayTime* clone() const override { return create(m_duration); }
    DelayTime* reverse() const override { return clone(); }
};

// Moves in a straight line from wherever the node is at start.
class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, const Vec2& delta);
    void startWithTarget(Node* target) override;
    void update(float progress) override;
    MoveBy* clone() const override { return create(m_duration, m_delta); }
    MoveBy* reverse() const override { return create(m_duration, -m_delta); }

protected:
    Vec2 m_delta;
    // Position at start; update() measures from here, so position changes made by other code
    // during the run are overwritten.
    Vec2 m_start;
};

// A MoveBy whose delta is worked out at start from the end position.
class MoveTo : public MoveBy {
public:
    static MoveTo* create(float duration, const Vec2& position);
    void startWithTarget(Node* target) override;
    MoveTo* clone() const override { return create(m_duration, m_end); }
    MoveTo* reverse() const override;

private:
    // The lasting setting; the inherited m_delta is recomputed from it at each start, which is why
    // clone() passes this one on.
    Vec2 m_end;
};

class RotateBy : public ActionInterval {
public:
    /// Degrees clockwise.
    static RotateBy* create(float duration, float deltaDegrees);
    void startWithTarget(Node* target) override;
    void update(float progress) override;
    RotateBy* clone() const override { return create(m_duration, m_delta); }
    RotateBy* reverse() const override { return create(m_duration, -m_delta); }

protected:
    float m_delta = 0.f;
    // Angle at start, in degrees.
    float m_start = 0.f;
};

/// Turns the short way round to the given angle.
class RotateTo : public RotateBy {
public:
    static RotateTo* create(float duration, float degrees);
    void startWithTarget(Node* target) override;
    RotateTo* clone() const override { return create(m_duration, m_end); }
    RotateTo* reverse() const override;

private:
    // Target angle as given, which may lie outside one turn; only the difference is reduced at
    // start.
    float m_end = 0.f;
};

// Scales each axis separately to a final value. It is also the base of ScaleBy, which shares its
// update() but gives m_endX and m_endY another meaning.
class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
    void update(float progress) override;
    ScaleTo* clone() const override { return create(m_duration, m_endX, m_endY); }
    ActionInterval* reverse() const override;

protected:
    // Final scales here, multipliers in ScaleBy.
    float m_endX = 1.f, m_endY = 1.f;
    float m_startX = 1.f, m_startY = 1.f;
    float m_deltaX = 0.f, m_deltaY = 0.f;
};

/// Multiplies the scale at start.
class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(float duration, float scale);
    static ScaleBy* create(float duration, float scaleX, float scaleY);
    // Overridden because the differences come from a product with the start scale rather than from
    // a final scale.
    void startWithTarget(Node* target) override;
    ScaleBy* clone() const override { return create(m_duration, m_endX, m_endY); }
    ScaleBy* reverse() const override;
};

// Fades from the opacity found at start to a fixed one.
class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(float progress) override;
    FadeTo* clone() const override { return create(m_duration, m_to); }
    ActionInterval* reverse() const override;

protected:
    uint8_t m_to = 255;
    // Read from the node at start; the initial value here is not used for a run.
    uint8_t m_from = 255;
};

/// To full opacity.
class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);
    FadeIn* clone() const override { return create(m_duration); }
    // FadeOut is not yet a complete type here, so the return type cannot be narrowed to it.
    ActionInterval* reverse() const override;
};

/// To transparent.
class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);
    FadeOut* clone() const override { return create(m_duration); }
    ActionInterval* reverse() const override;
};

/// Toggles visibility `blinks` times over the duration; restores the visibility it found at the end.
class Blink : public ActionInterval {
public:
    static Blink* create(float duration, int blinks);
    void startWithTarget(Node* target) override;
    void update(float progress) override;
    void stop() override;
    Blink* clone() const override { return create(m_duration, m_blinks); }
    Blink* reverse() const override { return clone(); }

private:
    // Kept at 1 or more by create(), since it is used as a divisor.
    int m_blinks = 1;
    // Recorded at start and put back by stop(), so a node that was hidden ends hidden.
    bool m_originalVisible = true;
};

/// Moves by `delta` in `jumps` parabolic hops of the given height.
class JumpBy : public ActionInterval {
public:
    static JumpBy* create(float duration, const Vec2& delta, float height, int jumps);
    void startWithTarget(Node* target) override;
    void update(float progress) override;
    JumpBy* clone() const override { return create(m_duration, m_delta, m_height, m_jumps); }
    JumpBy* reverse() const override { return create(m_duration, -m_delta, m_height, m_jumps); }

private:
    Vec2 m_delta;
    // Peak of each hop, added to y; reverse() keeps it unchanged, so the way back also hops
    // upwards.
    float m_height = 0.f;
    // Kept at 1 or more by create().
    int m_jumps = 1;
    Vec2 m_start;
};

} // namespace eng
