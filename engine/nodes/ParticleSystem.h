#pragma once
// A particle emitter node from a particle property list. Free particles live in the world (they stay
// behind when the emitter moves); relative ones move with the emitter.
#include "engine/nodes/ParticleEmitter.h"
#include "engine/nodes/QuadGeometry.h"
#include "engine/scene/Node.h"

#include <string>

namespace eng {

class ParticleSystem : public Node {
public:
    enum class PositionType { Free, Relative, Grouped };

    /// A missing or damaged file logs one line and gives an emitter that emits nothing.
    static ParticleSystem* create(const std::string& plistFile);
    /// `texture` may be null (then particles are not drawn).
    static ParticleSystem* createWithConfig(const ParticleConfig& config, Texture2D* texture);
    ~ParticleSystem() override;
    bool init() override;

    void stopSystem();
    void resetSystem();
    bool isActive() const { return m_emitter.isActive(); }
    size_t getParticleCount() const { return m_emitter.particles().size(); }
    /// Removes itself from its parent once emission is over and the last particle is gone.
    void setAutoRemoveOnFinish(bool on) { m_autoRemove = on; }
    bool isAutoRemoveOnFinish() const { return m_autoRemove; }
    void setPositionType(PositionType type) { m_positionType = type; }
    PositionType getPositionType() const { return m_positionType; }

    // The most used settings; the rest through getConfig().
    void setDuration(float seconds) { m_emitter.config().duration = seconds; }
    float getDuration() const { return m_emitter.config().duration; }
    void setEmissionRate(float perSecond) { m_emitter.config().emissionRate = perSecond; }
    void setBlendAdditive(bool on) { m_emitter.config().additive = on; }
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
    void resolveTexture(const std::string& plistFile);
    void setPicture(const Picture& picture, Ref* holder);

    ParticleEmitter m_emitter;
    Picture m_picture;
    Ref* m_pictureHolder = nullptr; // the texture or frame the picture comes from, retained
    PositionType m_positionType = PositionType::Free;
    bool m_autoRemove = false;
    TriangleList m_triangles;
};

} // namespace eng
