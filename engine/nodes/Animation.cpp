/*
 * Plays a list of sprite frames on a sprite by turning an interval action's progress into a frame
 * index. An Animation holds the frames, delay and loop count, and an Animate reads them at each
 * update, so the two stay separate and several actions can share one Animation. References form a
 * chain: the action retains its animation, which retains its frames.
 */
#include "engine/nodes/Animation.h"

#include "engine/nodes/Sprite.h"
#include "engine/render/SpriteFrameCache.h"

#include <algorithm>
#include <cmath>

namespace eng {

Animation* Animation::create() { return createAutoreleased<Animation>(); }

Animation* Animation::createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit,
                                             unsigned int loops) {
    Animation* a = create();
    a->m_frames.reserve(frames.size());
    for (SpriteFrame* f : frames)
        a->addSpriteFrame(f);
    a->m_delayPerUnit = delayPerUnit;
    a->m_loops = loops;
    return a;
}

Animation::~Animation() {
    for (SpriteFrame* f : m_frames)
        f->release();
}

void Animation::addSpriteFrame(SpriteFrame* frame) {
    if (!frame)
        return;
    // Pairs with the release in the destructor; a frame added twice is retained twice and released
    // twice.
    frame->retain();
    m_frames.push_back(frame);
}

void Animation::addSpriteFrameWithName(const std::string& name) {
    addSpriteFrame(SpriteFrameCache::getInstance()->getSpriteFrameByName(name));
}

Animation* Animation::clone() const {
    Animation* a = create();
    a->m_frames.reserve(m_frames.size());
    for (SpriteFrame* f : m_frames)
        a->addSpriteFrame(f);
    a->m_delayPerUnit = m_delayPerUnit;
    a->m_loops = m_loops;
    return a;
}

Animate* Animate::create(Animation* animation) {
    // The duration is handed over once here, so frames or a delay changed later do not alter this
    // action's length.
    auto* a = createAutoreleased<Animate>(animation ? animation->getDuration() : 0.f);
    if (animation) {
        animation->retain();
        a->m_animation = animation;
    }
    return a;
}

Animate::~Animate() {
    if (m_animation)
        m_animation->release();
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // No real index equals -1, so the first update sets a frame even when that is frame 0.
    m_current = -1;
}

void Animate::update(float progress) {
    auto* sprite = dynamic_cast<Sprite*>(m_target);
    if (!sprite || !m_animation || m_animation->getFrames().empty())
        return;
    const auto& frames = m_animation->getFrames();
    int perLoop = static_cast<int>(frames.size());
    int total = perLoop * static_cast<int>(std::max(1u, m_animation->getLoops()));
    // With 4 frames and 2 loops, total is 8: progress 0.6 gives step 4, which is frame 0 of the
    // second loop. Progress 1 would give step 8, past the end, so it is capped at 7 and the action
    // ends on frame 3.
    int step = std::min(total - 1, static_cast<int>(std::floor(progress * total)));
    int index = std::max(0, step) % perLoop;
    if (index != m_current) {
        m_current = index;
        sprite->setSpriteFrame(frames[index]);
    }
}

// Animations are not changed once an action plays them, so a clone shares its animation.
Animate* Animate::clone() const { return create(m_animation); }

Animate* Animate::reverse() const {
    if (!m_animation)
        return create(nullptr);
    std::vector<SpriteFrame*> frames(m_animation->getFrames().rbegin(), m_animation->getFrames().rend());
    return create(
        Animation::createWithSpriteFrames(frames, m_animation->getDelayPerUnit(), m_animation->getLoops()));
}

} // namespace eng
