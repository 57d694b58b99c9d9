#pragma once
// Easing wrappers: run the inner action with its progress reshaped.
#include "engine/runtime/Action.h"

namespace eng {

class ActionEase : public ActionInterval {
public:
    ~ActionEase() override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float progress) override;

    /// Run by each easing's create(); takes a reference to `inner` (false, and no action, when null).
    bool init(ActionInterval* inner);

protected:
    virtual float ease(float t) const = 0;
    ActionInterval* m_inner = nullptr;
};

/// Overshoots the end a little and settles back.
class EaseBackOut : public ActionEase {
public:
    static EaseBackOut* create(ActionInterval* inner);
    EaseBackOut* clone() const override;
    ActionEase* reverse() const override;

protected:
    float ease(float t) const override;
};

/// Starts slowly and finishes fast; the reverse of EaseBackOut.
class EaseBackIn : public ActionEase {
public:
    static EaseBackIn* create(ActionInterval* inner);
    EaseBackIn* clone() const override;
    ActionEase* reverse() const override;

protected:
    float ease(float t) const override;
};

} // namespace eng
