#pragma once
// The level-up celebration: a turning glow, the banner and a shower of coins with the bonus, all
// gone 5.03 s after it is added. The bonus is already credited when it is shown.
#include <cstdint>

#include "engine/scene/Layer.h"

class LevelUpLayer : public eng::Layer {
public:
    static LevelUpLayer* create(int level, long long bonus);
    bool init() override;

    int32_t getLevel() const { return m_level; }
    int64_t getBonus() const { return m_bonus; }

    /// Scale-in, hold and scale-out before the layer removes itself.
    static constexpr float kLifetime = 0.09f + 0.11f + 0.13f + 4.5f + 0.2f;

    LevelUpLayer() = default;

private:
    // create() builds it through createAutoreleased, with the init overload below.
    template <class T, class... Args> friend T* eng::createAutoreleased(Args&&...);
    bool init(int level, long long bonus);

    int32_t m_level = 0;
    int64_t m_bonus = 0;
};
