#pragma once
// Actions made of actions: one after another, all together, repeated. Composites hold a reference
// to each part. Time overshooting a part is carried into the next part in the same frame.
#include "engine/base/BlockPool.h"
#include "engine/runtime/Action.h"

#include <vector>

namespace eng {

class Sequence : public ActionInterval {
public:
    /// Null entries are skipped (so a trailing nullptr is harmless); null when nothing is left.
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    static Sequence* create(FiniteTimeAction* const* actions, size_t count);
    template <class... Rest> static Sequence* create(FiniteTimeAction* first, Rest... rest) {
        FiniteTimeAction* const parts[] = {first, static_cast<FiniteTimeAction*>(rest)...};
        return create(parts, sizeof...(Rest) + 1);
    }
    ~Sequence() override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float progress) override;
    Sequence* clone() const override;
    Sequence* reverse() const override;

private:
    struct Part {
        FiniteTimeAction* action;
        float end; ///< end time of the part within the sequence
    };
    std::vector<Part, blockpool::Allocator<Part>> m_parts;
    size_t m_current = 0; ///< the first part not yet finished
    bool m_currentStarted = false;
};

class Spawn : public ActionInterval {
public:
    /// Lasts as long as its longest part; null entries are skipped; null when nothing is left.
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
    static Spawn* create(FiniteTimeAction* const* actions, size_t count);
    template <class... Rest> static Spawn* create(FiniteTimeAction* first, Rest... rest) {
        FiniteTimeAction* const parts[] = {first, static_cast<FiniteTimeAction*>(rest)...};
        return create(parts, sizeof...(Rest) + 1);
    }
    ~Spawn() override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float progress) override;
    Spawn* clone() const override;
    Spawn* reverse() const override;

private:
    struct Part {
        FiniteTimeAction* action;
        bool finished;
    };
    std::vector<Part, blockpool::Allocator<Part>> m_parts;
};

/// Runs its part `times` times back to back (each run restarts it from the node's state then).
class Repeat : public ActionInterval {
public:
    static Repeat* create(FiniteTimeAction* action, unsigned int times);
    ~Repeat() override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float progress) override;
    bool isDone() const override;
    Repeat* clone() const override;
    Repeat* reverse() const override;

private:
    FiniteTimeAction* m_inner = nullptr;
    unsigned int m_times = 1;
    unsigned int m_completed = 0;
};

/// Runs its part again and again until stopped; never done.
class RepeatForever : public ActionInterval {
public:
    static RepeatForever* create(ActionInterval* action);
    ~RepeatForever() override;
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    void update(float) override {}
    bool isDone() const override { return false; }
    RepeatForever* clone() const override;
    RepeatForever* reverse() const override;

private:
    ActionInterval* m_inner = nullptr;
    double m_cycleElapsed = 0.0;
};

} // namespace eng
