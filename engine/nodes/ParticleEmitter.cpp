/*
 * Simulates a pool of short-lived particles, with no node and no drawing. fromValueMap turns a
 * key-value map into a ParticleConfig; reset copies one into the emitter, seeds the random state
 * and makes room for the pool. While emission is on, update spawns what the rate owes and stops
 * once the duration is over; it then ages and moves the living particles. spawn picks start and
 * end values once and stores the change per second, so update only has to add. Arrays of destroyed
 * emitters go to a shared spare store, which reset draws on when it has no room of its own.
 */
#include "engine/nodes/ParticleEmitter.h"

#include "engine/base/SpareStorage.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {
float get(const ValueMap& m, const char* key, float fallback) {
    auto it = m.find(key);
    return it == m.end() ? fallback : it->second.asFloat();
}
Color4F color(const ValueMap& m, const char* prefix, const Color4F& fallback) {
    std::string p(prefix);
    return {get(m, (p + "Red").c_str(), fallback.r), get(m, (p + "Green").c_str(), fallback.g),
            get(m, (p + "Blue").c_str(), fallback.b), get(m, (p + "Alpha").c_str(), fallback.a)};
}
} // namespace

ParticleConfig ParticleConfig::fromValueMap(const ValueMap& m) {
    ParticleConfig c;
    // Clamped to 0..20000, so 25000 becomes 20000 and -5 becomes 0. reset casts the count to
    // size_t, where a negative one would turn huge.
    c.maxParticles = std::max(0, std::min(20000, static_cast<int>(get(m, "maxParticles", 100.f))));
    c.duration = get(m, "duration", -1.f);
    c.emissionRate = get(m, "emissionRate", 0.f);
    c.life = std::max(0.f, get(m, "particleLifespan", 1.f));
    c.lifeVar = get(m, "particleLifespanVariance", 0.f);
    c.angle = get(m, "angle", 90.f);
    c.angleVar = get(m, "angleVariance", 0.f);
    c.speed = get(m, "speed", 0.f);
    c.speedVar = get(m, "speedVariance", 0.f);
    c.gravity = Vec2(get(m, "gravityx", 0.f), get(m, "gravityy", 0.f));
    c.sourcePosVar = Vec2(get(m, "sourcePositionVariancex", 0.f), get(m, "sourcePositionVariancey", 0.f));
    c.startSize = get(m, "startParticleSize", 10.f);
    c.startSizeVar = get(m, "startParticleSizeVariance", 0.f);
    c.endSize = get(m, "finishParticleSize", -1.f);
    c.endSizeVar = get(m, "finishParticleSizeVariance", 0.f);
    c.startSpin = get(m, "rotationStart", 0.f);
    c.startSpinVar = get(m, "rotationStartVariance", 0.f);
    c.endSpin = get(m, "rotationEnd", 0.f);
    c.endSpinVar = get(m, "rotationEndVariance", 0.f);
    c.startColor = color(m, "startColor", c.startColor);
    c.startColorVar = color(m, "startColorVariance", c.startColorVar);
    c.endColor = color(m, "finishColor", c.endColor);
    c.endColorVar = color(m, "finishColorVariance", c.endColorVar);
    auto add = m.find("blendAdditive");
    c.additive = add != m.end() && add->second.asBool();
    auto tex = m.find("textureFileName");
    if (tex != m.end())
        c.textureName = tex->second.asString();
    return c;
}

// Without an explicit rate the pool is spread over one mean life: 100 particles living 4 seconds
// give 25 per second, which keeps about 100 alive. A life of 0 gives rate 0, and update then emits
// nothing.
float ParticleConfig::effectiveEmissionRate() const {
    if (emissionRate > 0.f)
        return emissionRate;
    return life > 0.f ? maxParticles / life : 0.f;
}

namespace {
using Spares = SpareStorage<ParticleEmitter::Storage, ParticleEmitter::kSpareStorage>;
}

// Swaps buffers instead of copying them. What they hold does not matter, since reset overwrites
// the config and clears the particles right after.
void ParticleEmitter::takeStorage() {
    Storage st = Spares::take();
    m_particles.swap(st.particles);
    m_config.textureName.swap(st.textureName);
}

ParticleEmitter::ParticleEmitter() : m_rng(0x5eed) {}

ParticleEmitter::ParticleEmitter(const ParticleConfig& config, uint32_t seed) : m_rng(1) {
    reset(config, seed);
}

ParticleEmitter::ParticleEmitter(const ParticleEmitter& other) : ParticleEmitter() { *this = other; }

ParticleEmitter::ParticleEmitter(ParticleEmitter&& other) noexcept : ParticleEmitter() {
    *this = std::move(other);
}

// The random state is copied too, so a copy given the same updates spawns the same particles as
// its source.
ParticleEmitter& ParticleEmitter::operator=(const ParticleEmitter& other) {
    m_config = other.m_config;
    m_particles = other.m_particles;
    m_elapsed = other.m_elapsed;
    m_emitCounter = other.m_emitCounter;
    m_active = other.m_active;
    m_rng = other.m_rng;
    return *this;
}

ParticleEmitter& ParticleEmitter::operator=(ParticleEmitter&& other) noexcept {
    m_config = std::move(other.m_config);
    m_particles.swap(other.m_particles); // our old room leaves with the other, to be given back
    m_elapsed = other.m_elapsed;
    m_emitCounter = other.m_emitCounter;
    m_active = other.m_active;
    m_rng = other.m_rng;
    return *this;
}

ParticleEmitter::~ParticleEmitter() {
    Storage st;
    st.particles.swap(m_particles);
    st.textureName.swap(m_config.textureName);
    Spares::giveBack(st);
}

void ParticleEmitter::reset(const ParticleConfig& config, uint32_t seed) {
    if (m_particles.capacity() == 0)
        takeStorage();
    m_config = config;
    m_particles.clear();
    m_particles.reserve(static_cast<size_t>(m_config.maxParticles));
    m_elapsed = 0.f;
    m_emitCounter = 0.f;
    m_active = true;
    // Zero must not get in: xorshift maps 0 to 0, so random11 would return -1 for ever.
    m_rng = seed ? seed : 1;
}

void ParticleEmitter::releaseSpareStorage() { Spares::release(); }

size_t ParticleEmitter::spareStorageCount() { return Spares::kept(); }

// Steps the state, then maps its full 32-bit range onto -1..1: state 1 becomes 270369, which gives
// about -0.9999.
float ParticleEmitter::random11() {
    // xorshift: cheap, and a fixed seed replays the same sparkle.
    m_rng ^= m_rng << 13;
    m_rng ^= m_rng >> 17;
    m_rng ^= m_rng << 5;
    return (m_rng / 4294967295.f) * 2.f - 1.f;
}

void ParticleEmitter::spawn(const Vec2& origin) {
    const ParticleConfig& c = m_config;
    Particle p;
    p.timeToLive = std::max(0.f, c.life + c.lifeVar * random11());
    // A particle without life is dropped before the division by timeToLive below. update still
    // charges its interval, so the emission loop always moves on.
    if (p.timeToLive <= 0.f)
        return;
    p.pos = origin + Vec2(c.sourcePosVar.x * random11(), c.sourcePosVar.y * random11());
    float a = degreesToRadians(c.angle + c.angleVar * random11());
    float speed = c.speed + c.speedVar * random11();
    p.velocity = Vec2(std::cos(a), std::sin(a)) * speed;
    Color4F s{clamp01(c.startColor.r + c.startColorVar.r * random11()),
              clamp01(c.startColor.g + c.startColorVar.g * random11()),
              clamp01(c.startColor.b + c.startColorVar.b * random11()),
              clamp01(c.startColor.a + c.startColorVar.a * random11())};
    Color4F e{clamp01(c.endColor.r + c.endColorVar.r * random11()),
              clamp01(c.endColor.g + c.endColorVar.g * random11()),
              clamp01(c.endColor.b + c.endColorVar.b * random11()),
              clamp01(c.endColor.a + c.endColorVar.a * random11())};
    p.color = s;
    // Changes are stored per second of this particle's own life: size 10 shrinking to 0 over 2
    // seconds gives a deltaSize of -5.
    float inv = 1.f / p.timeToLive;
    p.deltaColor = {(e.r - s.r) * inv, (e.g - s.g) * inv, (e.b - s.b) * inv, (e.a - s.a) * inv};
    p.size = std::max(0.f, c.startSize + c.startSizeVar * random11());
    // A negative end size copies the size just drawn, variance included, so deltaSize is exactly
    // 0.
    float endSize = c.endSize < 0.f ? p.size : std::max(0.f, c.endSize + c.endSizeVar * random11());
    p.deltaSize = (endSize - p.size) * inv;
    p.rotation = c.startSpin + c.startSpinVar * random11();
    float endSpin = c.endSpin + c.endSpinVar * random11();
    p.deltaRotation = (endSpin - p.rotation) * inv;
    m_particles.push_back(p);
}

void ParticleEmitter::update(float dt, const Vec2& origin) {
    if (dt < 0.f)
        dt = 0.f;
    if (m_active) {
        float rate = m_config.effectiveEmissionRate();
        if (rate > 0.f) {
            float interval = 1.f / rate;
            m_emitCounter += dt;
            // At 10 per second the interval is 0.1, so a dt of 0.25 spawns two and carries 0.05
            // over to the next update. That remainder keeps the rate right whatever the frame
            // length.
            while (m_emitCounter >= interval &&
                   static_cast<int>(m_particles.size()) < m_config.maxParticles) {
                spawn(origin);
                m_emitCounter -= interval;
            }
            // A full pool must not bank a burst for later.
            if (m_emitCounter > interval)
                m_emitCounter = std::fmod(m_emitCounter, interval);
        }
        m_elapsed += dt;
        // Tested after emitting, so a duration of 0 still emits during one update. Particles
        // already alive live out their time.
        if (m_config.duration >= 0.f && m_elapsed >= m_config.duration)
            m_active = false;
    }
    for (size_t i = 0; i < m_particles.size();) {
        Particle& p = m_particles[i];
        p.timeToLive -= dt;
        if (p.timeToLive <= 0.f) {
            // Fills the gap with the last particle, which avoids shifting the rest but does not
            // keep their order. The index stays put because the particle moved in has not been
            // aged yet.
            p = m_particles.back();
            m_particles.pop_back();
            continue;
        }
        // Velocity changes first and the position uses the new value: from rest, gravity -100 and
        // dt 0.1 give velocity -10 and a move of -1.
        p.velocity += m_config.gravity * dt;
        p.pos += p.velocity * dt;
        p.color.r = clamp01(p.color.r + p.deltaColor.r * dt);
        p.color.g = clamp01(p.color.g + p.deltaColor.g * dt);
        p.color.b = clamp01(p.color.b + p.deltaColor.b * dt);
        p.color.a = clamp01(p.color.a + p.deltaColor.a * dt);
        p.size = std::max(0.f, p.size + p.deltaSize * dt);
        p.rotation += p.deltaRotation * dt;
        ++i;
    }
}

} // namespace eng
