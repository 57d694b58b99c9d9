/*
 * Turns a particle property list into a node that runs a ParticleEmitter and draws it as textured
 * quads. create takes the parsed file from a cache, builds the node through createWithConfig and
 * then gives it a picture: a sprite frame of the texture's name if there is one, else an image
 * file. Once the node has entered a scene, update feeds the emitter the world position of the
 * node's anchor. draw writes the particles directly in world space, so those already emitted stay
 * behind when the node moves.
 */
#include "engine/nodes/ParticleSystem.h"

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/io/PlistReader.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace eng {

namespace {
struct CachedDefinition {
    ParticleConfig config;
    bool readable = false;
    // Kept apart from texturePath so that a failed search is remembered as well, and is neither
    // repeated nor logged for every new emitter.
    bool textureLooked = false;
    std::string texturePath; ///< the picture file found for it ("" when none)
};

// Each file is read and parsed once: nets make one emitter per catch, and a round must not go to
// the package for it. A change of resource sources drops the cache (FileUtils::generation).
CachedDefinition& definitionFor(const std::string& plistFile) {
    // The returned reference survives later insertions, since unordered_map does not move its
    // elements, but not the clear below. Use it at once and do not store it.
    static auto* cache = new std::unordered_map<std::string, CachedDefinition>();
    static unsigned long generation = 0;
    if (generation != FileUtils::generation()) {
        cache->clear();
        generation = FileUtils::generation();
    }
    auto it = cache->find(plistFile);
    if (it != cache->end())
        return it->second;
    ValueMap map = PlistReader::readFile(plistFile);
    CachedDefinition def;
    def.config = ParticleConfig::fromValueMap(map);
    // An empty map counts as unreadable. It is cached all the same, so a bad file is not read
    // again until the resource sources change.
    def.readable = !map.empty();
    if (!def.readable)
        def.config.maxParticles = 0; // the reader logged it; emit nothing
    return cache->emplace(plistFile, std::move(def)).first->second;
}
// The picture file of a texture that is no sprite frame: beside the plist, else by its own name.
std::string textureFileFor(const std::string& plistFile, const std::string& name) {
    if (name.empty()) {
        logWarning("render", "ParticleSystem: \"%s\" names no texture", plistFile.c_str());
        return std::string();
    }
    size_t slash = plistFile.find_last_of('/');
    // For "fx/coin.plist" and "a.png" this is "fx/a.png"; a plist path without a slash leaves the
    // bare name.
    std::string sibling = slash == std::string::npos ? name : plistFile.substr(0, slash + 1) + name;
    FileUtils* fu = FileUtils::getInstance();
    if (fu->isFileExist(sibling))
        return sibling;
    if (fu->isFileExist(name))
        return name;
    logWarning("render", "ParticleSystem: \"%s\": texture \"%s\" not found", plistFile.c_str(), name.c_str());
    return std::string();
}
} // namespace

ParticleSystem* ParticleSystem::create(const std::string& plistFile) {
    CachedDefinition& def = definitionFor(plistFile);
    ParticleSystem* p = createWithConfig(def.config, nullptr);
    if (!p || !def.readable)
        return p;
    const std::string& name = def.config.textureName;
    // Looked up on every create and not cached, so a frame that becomes available later takes over
    // from the image file.
    if (SpriteFrame* frame =
            name.empty() ? nullptr : SpriteFrameCache::getInstance()->findSpriteFrame(name)) {
        p->setTextureWithFrame(frame);
        return p;
    }
    if (!def.textureLooked) {
        def.textureLooked = true;
        def.texturePath = textureFileFor(plistFile, name);
    }
    if (!def.texturePath.empty())
        p->setTexture(TextureCache::getInstance()->addImage(def.texturePath));
    return p;
}

// Does the file work of create ahead of time. Marking the search as done lets create go straight
// to the path found here.
void ParticleSystem::preload(const std::string& plistFile) {
    CachedDefinition& def = definitionFor(plistFile);
    const std::string& name = def.config.textureName;
    if (!def.readable || def.textureLooked || SpriteFrameCache::getInstance()->findSpriteFrame(name))
        return;
    def.textureLooked = true;
    def.texturePath = textureFileFor(plistFile, name);
    if (!def.texturePath.empty())
        TextureCache::getInstance()->addImage(def.texturePath);
}

ParticleSystem* ParticleSystem::createWithConfig(const ParticleConfig& config, Texture2D* texture) {
    ParticleSystem* p = createAutoreleased<ParticleSystem>();
    if (!p)
        return nullptr;
    // Advances with each system made, so two systems of one config do not sparkle alike. It starts
    // from a constant, so the same order of creation gives the same seeds.
    static uint32_t seed = 0x9e3779b9u;
    seed = seed * 1664525u + 1013904223u;
    p->m_emitter.reset(config, seed);
    if (texture)
        p->setTexture(texture);
    return p;
}

ParticleSystem::~ParticleSystem() {
    if (m_pictureHolder)
        m_pictureHolder->release();
}

bool ParticleSystem::init() {
    if (!Node::init())
        return false;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    return true;
}

void ParticleSystem::setPicture(const Picture& picture, Ref* holder) {
    // Retain comes before release: if the new holder is also the old one, releasing first could
    // destroy it while it is still needed.
    if (holder)
        holder->retain();
    if (m_pictureHolder)
        m_pictureHolder->release();
    m_pictureHolder = holder;
    m_picture = picture;
}

void ParticleSystem::setTexture(Texture2D* texture) {
    if (!texture)
        return;
    Rect whole(0, 0, static_cast<float>(texture->getPixelsWide()),
               static_cast<float>(texture->getPixelsHigh()));
    setPicture(pictureFromTextureRect(texture, whole), texture);
}

void ParticleSystem::setTextureWithFrame(SpriteFrame* frame) {
    if (frame)
        setPicture(pictureFromFrame(frame), frame);
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

void ParticleSystem::onExit() {
    // Mirrors onEnter, so the emitter advances only between entering and leaving a scene.
    unscheduleUpdate();
    Node::onExit();
}

void ParticleSystem::update(float dt) { m_emitter.update(dt, convertToWorldSpace(getAnchorPointInPoints())); }

void ParticleSystem::draw(Renderer& renderer, const AffineTransform& world) {
    if (!m_picture.texture || m_emitter.particles().empty())
        return;
    m_triangles.clear();
    // A system fills up over its first seconds; make room for all of it at once.
    m_triangles.reserveQuads(
        static_cast<size_t>(std::max(0, std::min(m_emitter.config().maxParticles, 16383))));
    uint8_t opacity = getDisplayedOpacity();
    // Particles live in the world, but still grow and shrink with the emitter's own scale.
    float sizeScale = std::sqrt(std::fabs(world.a * world.d - world.b * world.c));
    for (const Particle& p : m_emitter.particles()) {
        // sizeScale is the root of the area scale: stretching 4 by 1 gives 2, and rotation alone
        // gives 1. Size is the full edge, so size 10 at scale 2 has a half edge of 10.
        float half = p.size * 0.5f * sizeScale;
        if (half <= 0.f)
            continue;
        // Rotation is clockwise in degrees, like nodes.
        float r = -degreesToRadians(p.rotation);
        float c = std::cos(r) * half, s = std::sin(r) * half;
        // Unrotated, the corners run bottom left, bottom right, top left, top right. They pair
        // with the uv corners by index, so both must keep one order.
        Vec2 local[4] = {p.pos + Vec2(-c + s, -s - c), p.pos + Vec2(c + s, s - c),
                         p.pos + Vec2(-c - s, -s + c), p.pos + Vec2(c - s, s + c)};
        Color4F col = p.color;
        col.a *= opacity / 255.f;
        Vec2 uv[4] = {m_picture.uv.corner[0], m_picture.uv.corner[1], m_picture.uv.corner[2],
                      m_picture.uv.corner[3]};
        // The corners are already in world space; passing the node's transform here would apply it
        // a second time.
        m_triangles.addQuad(AffineTransform::IDENTITY, local, uv, col.toColor4B());
    }
    m_triangles.draw(renderer, m_picture.texture,
                     m_emitter.config().additive ? BlendMode::Additive : BlendMode::Normal);
}

} // namespace eng
