#pragma once
// A particle emitter node from a particle property list. Particles live in the world: they stay
// behind when the emitter moves.
#include "engine/nodes/ParticleEmitter.h"
#include "engine/nodes/QuadGeometry.h"
#include "engine/scene/Node.h"

#include <string>

namespace eng {

class ParticleSystem : public Node {
public:
    /// A missing or damaged file logs one line and gives an emitter that emits nothing.
    static ParticleSystem* create(const std::string& plistFile);
    /// Reads and parses the file and registers its texture now, so a later create() reads nothing.
    static void preload(const std::string& plistFile);
    /// `texture` may be null (then particles are not drawn).
    static ParticleSystem* createWithConfig(const ParticleConfig& config, Texture2D* texture);
    ~ParticleSystem() override;
    bool init() override;

    bool isActive() const { return m_emitter.isActive(); }
    size_t getParticleCount() const { return m_emitter.particles().size(); }

    // The most used settings; the rest through getConfig().
    float getDuration() const { return m_emitter.config().duration; }
    bool isBlendAdditive() const { return m_emitter.config().additive; }
    ParticleConfig& getConfig() { return m_emitter.config(); }
    void setTexture(Texture2D* texture);
    /// Shows a sprite frame instead of a whole texture.
    void setTextureWithFrame(SpriteFrame* frame);

    void update(float dt) override;
    void onEnter() override;
    void onExit() override;
    void draw(Renderer& renderer, const AffineTransform& worldTransform) override;

    ParticleSystem() = default;

private:
    void setPicture(const Picture& picture, Ref* holder);

    ParticleEmitter m_emitter;
    Picture m_picture;
    Ref* m_pictureHolder = nullptr; // the texture or frame the picture comes from, retained
    TriangleList m_triangles;
};

} // namespace eng
