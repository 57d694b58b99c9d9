#pragma once
// Frame animation: a list of sprite frames shown one after another, `delayPerUnit` seconds each,
// `loops` times; and the action that plays it on a sprite.
#include "engine/base/BlockPool.h"
#include "engine/base/Ref.h"
#include "engine/render/SpriteFrame.h"
#include "engine/runtime/Action.h"

#include <string>
#include <vector>

namespace eng {

class Animation : public Ref {
public:
    /// Kept in recycled memory: a catch makes animations of a few frames by the dozen.
    using Frames = std::vector<SpriteFrame*, blockpool::Allocator<SpriteFrame*>>;
    static Animation* create();
    /// Null entries are skipped.
    static Animation* createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit,
                                             unsigned int loops = 1);
    ~Animation() override;
    bool init() { return true; }

    void addSpriteFrame(SpriteFrame* frame);
    /// From the sprite-frame cache; an unknown name is logged there and skipped.
    void addSpriteFrameWithName(const std::string& name);
    const Frames& getFrames() const { return m_frames; }

    void setDelayPerUnit(float delay) { m_delayPerUnit = delay; }
    float getDelayPerUnit() const { return m_delayPerUnit; }
    unsigned int getLoops() const { return m_loops; }
    /// frames x delay x loops.
    float getDuration() const { return m_frames.size() * m_delayPerUnit * m_loops; }
    Animation* clone() const;

private:
    Frames m_frames; // retained
    float m_delayPerUnit = 0.1f;
    unsigned int m_loops = 1;
};

/// Plays an animation on a sprite target (other targets are left alone).
class Animate : public ActionInterval {
public:
    /// A null animation gives an action that does nothing for no time.
    static Animate* create(Animation* animation);
    ~Animate() override;
    void startWithTarget(Node* target) override;
    void update(float progress) override;
    Animate* clone() const override;
    Animate* reverse() const override;

private:
    Animation* m_animation = nullptr; // retained
    int m_current = -1;
};

} // namespace eng
