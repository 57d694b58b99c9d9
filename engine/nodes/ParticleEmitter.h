#pragma once
// The particle simulation on its own (no node): a configuration read from a particle property list
// and an emitter that spawns, moves, resizes, recolours and retires particles.
#include "engine/base/Types.h"
#include "engine/base/Value.h"

#include <cstdint>
#include <string>
#include <vector>

namespace eng {

struct ParticleConfig {
    int maxParticles = 100;
    float duration = -1.f;    ///< seconds of emission; -1 forever
    float emissionRate = 0.f; ///< per second; 0 means maxParticles / life
    float life = 1.f, lifeVar = 0.f;
    float angle = 90.f, angleVar = 0.f; ///< degrees, counter-clockwise from +x
    float speed = 0.f, speedVar = 0.f;
    Vec2 gravity;
    Vec2 sourcePosVar;
    float startSize = 10.f, startSizeVar = 0.f;
    float endSize = -1.f, endSizeVar = 0.f; ///< -1: keep the start size
    float startSpin = 0.f, startSpinVar = 0.f, endSpin = 0.f, endSpinVar = 0.f;
    Color4F startColor{1, 1, 1, 1}, startColorVar{0, 0, 0, 0};
    Color4F endColor{1, 1, 1, 0}, endColorVar{0, 0, 0, 0};
    bool additive = false;
    std::string textureName; ///< as written in the file (relative to its folder, or a sprite frame name)

    /// Reads the keys of a particle property list; missing keys keep the defaults above.
    static ParticleConfig fromValueMap(const ValueMap& map);
    float effectiveEmissionRate() const;
};

struct Particle {
    Vec2 pos; ///< world or node space, as the emitter's position type says
    Vec2 velocity;
    Color4F color, deltaColor;
    float size = 0, deltaSize = 0;
    float rotation = 0, deltaRotation = 0;
    float timeToLive = 0;
};

class ParticleEmitter {
public:
    /// An emitter of the default configuration; makes no room for particles until it needs some.
    ParticleEmitter();
    explicit ParticleEmitter(const ParticleConfig& config, uint32_t seed = 0x5eed);
    ParticleEmitter(const ParticleEmitter& other);
    ParticleEmitter(ParticleEmitter&& other) noexcept;
    ParticleEmitter& operator=(const ParticleEmitter& other);
    ParticleEmitter& operator=(ParticleEmitter&& other) noexcept;
    /// Its particle room goes to the next emitter made.
    ~ParticleEmitter();

    /// Starts over as a new emitter of `config` would, keeping its room for particles.
    void reset(const ParticleConfig& config, uint32_t seed);

    /// Advances by `dt`, emitting at `origin` (the emitter's point in the particles' space).
    void update(float dt, const Vec2& origin);
    bool isActive() const { return m_active; }
    /// Emission over and every particle gone.
    bool isFinished() const { return !m_active && m_particles.empty(); }

    const std::vector<Particle>& particles() const { return m_particles; }
    const ParticleConfig& config() const { return m_config; }
    ParticleConfig& config() { return m_config; }

    /// Particle arrays (and texture names) kept from emitters that died, for the next ones.
    struct Storage {
        std::vector<Particle> particles;
        std::string textureName;
        void clear() {
            particles.clear();
            textureName.clear();
        }
        size_t capacity() const { return particles.capacity(); }
        void swap(Storage& other) noexcept {
            particles.swap(other.particles);
            textureName.swap(other.textureName);
        }
    };
    static constexpr size_t kSpareStorage = 16;
    /// Frees the kept arrays (the end of the engine).
    static void releaseSpareStorage();
    static size_t spareStorageCount();

private:
    void takeStorage();
    float random11(); // -1..1
    void spawn(const Vec2& origin);

    ParticleConfig m_config;
    std::vector<Particle> m_particles;
    float m_elapsed = 0.f;
    float m_emitCounter = 0.f;
    bool m_active = true;
    uint32_t m_rng;
};

} // namespace eng
