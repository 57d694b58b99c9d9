/*
 * Steps particle emitters by hand with chosen time steps and checks emission, expiry and the pool
 * limit. plist() supplies the common settings; a test overrides single keys in its own copy before
 * fromValueMap turns them into a config.
 */
#include "engine/nodes/ParticleEmitter.h"

#include <gtest/gtest.h>

using namespace eng;

namespace {
ValueMap plist() {
    ValueMap m;
    m["maxParticles"] = Value(50);
    m["duration"] = Value(1.0);
    m["particleLifespan"] = Value(0.5);
    m["angle"] = Value(90.0);
    m["speed"] = Value(100.0);
    m["gravityy"] = Value(-50.0);
    m["startParticleSize"] = Value(20.0);
    m["finishParticleSize"] = Value(0.0);
    m["startColorAlpha"] = Value(1.0);
    m["finishColorAlpha"] = Value(0.0);
    m["blendAdditive"] = Value(true);
    m["textureFileName"] = Value("spark.png");
    return m;
}
} // namespace

TEST(ParticleEmitter, ReadsThePlistKeysAndDefaultsTheEmissionRate) {
    ParticleConfig c = ParticleConfig::fromValueMap(plist());
    EXPECT_EQ(c.maxParticles, 50);
    EXPECT_TRUE(c.additive);
    EXPECT_EQ(c.textureName, "spark.png");
    EXPECT_FLOAT_EQ(c.effectiveEmissionRate(), 100.f); // 50 particles / 0.5 s
    ValueMap withRate = plist();
    withRate["emissionRate"] = Value(10.0);
    EXPECT_FLOAT_EQ(ParticleConfig::fromValueMap(withRate).effectiveEmissionRate(), 10.f);
}

TEST(ParticleEmitter, EmitsForItsDurationThenFinishesWhenTheLastParticleDies) {
    ParticleEmitter e(ParticleConfig::fromValueMap(plist()));
    for (int i = 0; i < 30; ++i)
        e.update(1.f / 60.f, Vec2(100, 100)); // half a second
    EXPECT_TRUE(e.isActive());
    EXPECT_GT(e.particles().size(), 10u);
    EXPECT_LE(e.particles().size(), 50u);
    for (const Particle& p : e.particles()) {
        // At speed 100 against gravity -50 a particle still rises at 75 when its 0.5 s life ends,
        // so none falls below the emission height of 100.
        EXPECT_GE(p.pos.y, 100.f); // shot upwards
        EXPECT_LE(p.size, 20.f);
    }
    // 30 + 31 = 61 steps pass the 1 s duration; the extra step absorbs rounding in the sum of
    // 1/60.
    for (int i = 0; i < 31; ++i)
        e.update(1.f / 60.f, Vec2(100, 100));
    EXPECT_FALSE(e.isActive());
    // 40 steps last about 0.67 s, longer than the 0.5 s lifespan of the last particle.
    for (int i = 0; i < 40; ++i)
        e.update(1.f / 60.f, Vec2(100, 100));
    EXPECT_TRUE(e.isFinished());
}

TEST(ParticleEmitter, NeverExceedsItsPoolEvenAfterALongFrame) {
    ValueMap m = plist();
    m["duration"] = Value(-1.0);
    ParticleEmitter e(ParticleConfig::fromValueMap(m));
    // At 100 particles per second this one step would owe 500, ten times the pool.
    e.update(5.f, Vec2());
    EXPECT_LE(e.particles().size(), 50u);
    e.update(0.f, Vec2());
    EXPECT_TRUE(e.isActive());
}
