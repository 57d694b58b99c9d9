#pragma once
// Frame animation: a list of sprite frames shown one after another, `delayPerUnit` seconds each,
// `loops` times; and the action that plays it on a sprite.
#include "engine/base/Ref.h"
#include "engine/render/SpriteFrame.h"
#include "engine/runtime/Action.h"

#include <map>
#include <string>
#include <vector>

namespace eng {

class Animation : public Ref {
public:
    static Animation* create();
    /// Null entries are skipped.
    static Animation* createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit,
                                             unsigned int loops = 1);
    ~Animation() override;
    bool init() { return true; }

    void addSpriteFrame(SpriteFrame* frame);
    /// From the sprite-frame cache; an unknown name is logged there and skipped.
    void addSpriteFrameWithName(const std::string& name);
    /// A whole image file as one frame; a missing file is logged and skipped.
    void addSpriteFrameWithFile(const std::string& file);
    const std::vector<SpriteFrame*>& getFrames() const { return m_frames; }

    void setDelayPerUnit(float delay) { m_delayPerUnit = delay; }
    float getDelayPerUnit() const { return m_delayPerUnit; }
    void setLoops(unsigned int loops) { m_loops = loops; }
    unsigned int getLoops() const { return m_loops; }
    /// Put the sprite's original frame back when the animation ends.
    void setRestoreOriginalFrame(bool restore) { m_restoreOriginalFrame = restore; }
    bool getRestoreOriginalFrame() const { return m_restoreOriginalFrame; }
    /// frames x delay x loops.
    float getDuration() const { return m_frames.size() * m_delayPerUnit * m_loops; }
    Animation* clone() const;

private:
    std::vector<SpriteFrame*> m_frames; // retained
    float m_delayPerUnit = 0.1f;
    unsigned int m_loops = 1;
    bool m_restoreOriginalFrame = false;
};

/// Plays an animation on a sprite target (other targets are left alone).
class Animate : public ActionInterval {
public:
    /// A null animation gives an action that does nothing for no time.
    static Animate* create(Animation* animation);
    ~Animate() override;
    void startWithTarget(Node* target) override;
    void update(float progress) override;
    void stop() override;
    Animate* clone() const override;
    Animate* reverse() const override;
    Animation* getAnimation() const { return m_animation; }
    /// The frame index shown last (-1 before the first step).
    int getCurrentFrameIndex() const { return m_current; }

private:
    Animation* m_animation = nullptr;  // retained
    SpriteFrame* m_original = nullptr; // retained while running
    int m_current = -1;
};

/// Animations by name, for those that are built once and played by many sprites.
class AnimationCache {
public:
    static AnimationCache* getInstance();
    static void destroyInstance();
    ~AnimationCache();
    void addAnimation(Animation* animation, const std::string& name);
    /// Null (quietly) when absent.
    Animation* getAnimation(const std::string& name) const;
    void removeAnimation(const std::string& name);

private:
    std::map<std::string, Animation*> m_animations;
};

} // namespace eng
