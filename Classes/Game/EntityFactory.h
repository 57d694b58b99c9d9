#pragma once
// Builds every kind of entity the game screen holds. Each create... ends with Entity::refresh(),
// so the entity joins the systems at the next World::loopStart().
#include "Game/Fish.h"
#include "Game/KeptActions.h"

#include "engine/base/Types.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <tuple>

namespace eng {
class Animation;
}

namespace artemis {
class Entity;
class EntityManager;
class GroupManager;
class TagManager;
class World;
} // namespace artemis

class EntityFactory {
public:
    static EntityFactory* getInstance();
    static void closeInstance();
    virtual ~EntityFactory();

    /// Binds the factory to the running scene's world; call before any create...
    bool init(artemis::World* world, int value);

    /// The most fish the sea holds at once: well above what the largest formation puts on screen,
    /// low enough that damaged spawn data cannot drown the physics step.
    static constexpr int kMaxLiveFish = 300;

    /// Null (logged, rate-limited) when the sea already holds kMaxLiveFish fish.
    artemis::Entity* createFish(const Fish& fish);
    /// Fish entities in the world now (by their kind groups).
    int liveFishCount() const;
    artemis::Entity* createBullet(long long owner, int batteryId, float targetX, float targetY, float originX,
                                  float originY);
    artemis::Entity* createNet(long long owner, int batteryId, float x, float y);
    artemis::Entity* createDyingNet(long long owner, int batteryId, float x, float y);
    /// Null (nothing created) when the fish kind does not explode.
    artemis::Entity* createExplosion(long long owner, int fishSerial, int fishKind, float x, float y);
    artemis::Entity* createDyingFish(int fishKind, float x, float y, float angle, const eng::Vec2& anchor);
    artemis::Entity* createScreenBoom(float targetX, float targetY, float originX, float originY);
    artemis::Entity* createEnergyBullet(float targetX, float targetY, float originX, float originY);

    int getFirstTargetIndex(const Fish& fish, long long now) const;
    eng::Vec2 getStartPoint(const Fish& fish, int index) const;
    float getStartAngle(const Fish& fish, int index) const;
    /// Points per second that bring the fish to route `index` on time; 100 when it is already due.
    float getSpeed(const Fish& fish, long long now, int index) const;
    /// The fish's route as its path component keeps it, written into `path`.
    void fillPath(const Fish& fish, FishPath& path) const;

    artemis::World* getWorld() const { return m_world; }

private:
    EntityFactory() = default;
    /// The swim animation of a fish sheet, made on its first fish and shared by the later ones.
    eng::Animation* fishAnimation(int animation, int frames, float seconds);
    /// The dying wriggle of a fish sheet (its swim frames at twice the speed), made once per sheet.
    eng::Animation* dyingAnimation(int animation, int frames, float seconds);
    /// The four-frame flight of a bullet sheet, made once per sheet and shared by its bullets.
    eng::Animation* bulletAnimation(const std::string& reslId);
    void releaseFishAnimations();

    artemis::World* m_world = nullptr;
    artemis::EntityManager* m_entityManager = nullptr;
    artemis::GroupManager* m_groupManager = nullptr;
    artemis::TagManager* m_tagManager = nullptr;
    int m_value = 0;
    std::set<int> m_fishKinds; // every kind created since init: the groups to count
    long m_fishRefused = 0;
    std::map<int, eng::Animation*> m_fishAnimations;           // retained; null: the sheet has no frames
    std::map<int, eng::Animation*> m_dyingAnimations;          // the same, for dying fish
    std::map<std::string, eng::Animation*> m_bulletAnimations; // the same, per bullet sheet

public:
    /// Which kept actions: the kind of entity, its sheet or battery, and the scale it plays at (as bits).
    struct RunKey {
        int kind = 0;
        int id = 0;
        uint32_t scale = 0;
        bool operator<(const RunKey& o) const {
            return std::tie(kind, id, scale) < std::tie(o.kind, o.id, o.scale);
        }
    };
    /// Kept sets of actions waiting for or playing on entities.
    std::size_t keptRuns() const { return m_runs.size(); }

private:
    KeptActions<RunKey> m_runs;
};
