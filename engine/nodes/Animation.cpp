#include "engine/nodes/Animation.h"

#include "engine/nodes/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"

#include <algorithm>
#include <cmath>

namespace eng {

Animation* Animation::create() {
    return createAutoreleased<Animation>();
}

Animation* Animation::createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit,
                                             unsigned int loops) {
    Animation* a = create();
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
    frame->retain();
    m_frames.push_back(frame);
}

void Animation::addSpriteFrameWithName(const std::string& name) {
    addSpriteFrame(SpriteFrameCache::getInstance()->getSpriteFrameByName(name));
}

void Animation::addSpriteFrameWithFile(const std::string& file) {
    Texture2D* t = TextureCache::getInstance()->addImage(file);
    if (!t)
        return;
    addSpriteFrame(SpriteFrame::createWithTexture(
        t, Rect(0, 0, static_cast<float>(t->getPixelsWide()), static_cast<float>(t->getPixelsHigh()))));
}

Animation* Animation::clone() const {
    Animation* a = createWithSpriteFrames(m_frames, m_delayPerUnit, m_loops);
    a->m_restoreOriginalFrame = m_restoreOriginalFrame;
    return a;
}

Animate* Animate::create(Animation* animation) {
    auto* a = new Animate();
    a->initWithDuration(animation ? animation->getDuration() : 0.f);
    if (animation) {
        animation->retain();
        a->m_animation = animation;
    }
    a->autorelease();
    return a;
}

Animate::~Animate() {
    if (m_animation)
        m_animation->release();
    if (m_original)
        m_original->release();
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_current = -1;
    if (m_original)
        m_original->release();
    m_original = nullptr;
    if (auto* sprite = dynamic_cast<Sprite*>(target)) {
        m_original = sprite->getSpriteFrame();
        if (m_original)
            m_original->retain();
    }
}

void Animate::update(float progress) {
    auto* sprite = dynamic_cast<Sprite*>(m_target);
    if (!sprite || !m_animation || m_animation->getFrames().empty())
        return;
    const auto& frames = m_animation->getFrames();
    int perLoop = static_cast<int>(frames.size());
    int total = perLoop * static_cast<int>(std::max(1u, m_animation->getLoops()));
    int step = std::min(total - 1, static_cast<int>(std::floor(progress * total)));
    int index = std::max(0, step) % perLoop;
    if (index != m_current) {
        m_current = index;
        sprite->setSpriteFrame(frames[index]);
    }
}

void Animate::stop() {
    if (m_animation && m_animation->getRestoreOriginalFrame() && m_original)
        if (auto* sprite = dynamic_cast<Sprite*>(m_target))
            sprite->setSpriteFrame(m_original);
    ActionInterval::stop();
}

Animate* Animate::clone() const {
    return create(m_animation ? m_animation->clone() : nullptr);
}

Animate* Animate::reverse() const {
    if (!m_animation)
        return create(nullptr);
    std::vector<SpriteFrame*> frames(m_animation->getFrames().rbegin(), m_animation->getFrames().rend());
    Animation* reversed =
        Animation::createWithSpriteFrames(frames, m_animation->getDelayPerUnit(), m_animation->getLoops());
    reversed->setRestoreOriginalFrame(m_animation->getRestoreOriginalFrame());
    return create(reversed);
}

namespace {
AnimationCache* s_animationCache = nullptr;
}

AnimationCache* AnimationCache::getInstance() {
    if (!s_animationCache)
        s_animationCache = new AnimationCache();
    return s_animationCache;
}

void AnimationCache::destroyInstance() {
    delete s_animationCache;
    s_animationCache = nullptr;
}

AnimationCache::~AnimationCache() {
    for (auto& kv : m_animations)
        kv.second->release();
}

void AnimationCache::addAnimation(Animation* animation, const std::string& name) {
    if (!animation)
        return;
    animation->retain();
    removeAnimation(name);
    m_animations[name] = animation;
}

Animation* AnimationCache::getAnimation(const std::string& name) const {
    auto it = m_animations.find(name);
    return it == m_animations.end() ? nullptr : it->second;
}

void AnimationCache::removeAnimation(const std::string& name) {
    auto it = m_animations.find(name);
    if (it == m_animations.end())
        return;
    it->second->release();
    m_animations.erase(it);
}

} // namespace eng
