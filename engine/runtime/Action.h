#pragma once
// Actions change a node over time. The node's action manager steps them once per frame after the
// timers. An interval action shows its start state on the first step after it starts and then
// advances by each frame's dt, so it ends exactly `duration` after the frame it was run in; a step
// past the end clamps to the end state.
#include "engine/base/Ref.h"

namespace eng {

class Node;

class Action : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    /// A fresh copy, autoreleased, not started.
    virtual Action* clone() const = 0;
    /// The action that undoes this one, autoreleased. "To" actions have no true reverse: they log
    /// once and return a clone.
    virtual Action* reverse() const = 0;

    /// What createAutoreleased runs on a fresh action.
    bool init() { return true; }
    virtual bool isDone() const { return true; }
    /// Called by the action manager (and by composite actions) before the first step.
    virtual void startWithTarget(Node* target);
    /// Called when the action finishes; leaves the target untouched.
    virtual void stop();
    /// One frame of `dt` seconds.
    virtual void step(float dt);
    /// Progress from 0 to 1 (instants only see 1).
    virtual void update(float progress);

    Node* getTarget() const { return m_target; }
    int getTag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

protected:
    Action() = default;
    Node* m_target = nullptr;
    int m_tag = INVALID_TAG;
};

/// An action with a known length.
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return m_duration; }
    FiniteTimeAction* clone() const override = 0;
    FiniteTimeAction* reverse() const override = 0;

protected:
    float m_duration = 0.f;
};

/// Base of every timed action; derive and implement update(progress), clone() and reverse().
class ActionInterval : public FiniteTimeAction {
public:
    bool init(float duration);
    bool isDone() const override;
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    ActionInterval* clone() const override = 0;
    ActionInterval* reverse() const override = 0;

protected:
    float m_elapsed = 0.f;
    bool m_firstTick = true;
};

/// Happens at once (duration 0): update(1) on its first step, then done.
class ActionInstant : public FiniteTimeAction {
public:
    bool isDone() const override { return m_done; }
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    ActionInstant* clone() const override = 0;
    ActionInstant* reverse() const override = 0;

protected:
    bool m_done = false;
};

} // namespace eng
