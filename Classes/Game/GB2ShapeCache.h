#pragma once
// Fish collision shapes, read once from a property list and copied into bodies on demand.
#include "engine/base/Value.h"

#include <box2d/box2d.h>

#include <map>
#include <string>

class GB2ShapeCache {
public:
    static GB2ShapeCache* sharedGB2ShapeCache();
    static void purgeSharedGB2ShapeCache();

    /// Loads every body of the file; bodies already cached under the same name are replaced.
    void addShapesWithFile(const std::string& plist);
    /// The same from an already read dictionary; `nameForLog` names it in log lines.
    void addShapesWithDictionary(const eng::ValueMap& root, const std::string& nameForLog);
    /// One fixture per cached fixture of `name`, in file order; an unknown name adds nothing.
    void addFixturesToBody(b2Body* body, const std::string& name) const;
    /// Fractions of the sprite size the body's coordinates are relative to; (0, 0) for an unknown name.
    b2Vec2 anchorPointForShape(const std::string& name) const;
    bool hasShape(const std::string& name) const { return m_shapeObjects.count(name) != 0; }
    /// Number of fixtures cached for `name` (0 when unknown).
    int fixtureCount(const std::string& name) const;
    /// How many bodies are loaded.
    size_t bodyCount() const { return m_shapeObjects.size(); }
    void reset();

    float getPtmRatio() const { return m_ptmRatio; }

    struct FixtureDef {
        FixtureDef* next = nullptr;
        b2FixtureDef fixture; ///< its shape is owned
        int callbackData = 0; ///< stored only
        ~FixtureDef();
    };
    struct BodyDef {
        FixtureDef* fixtures = nullptr;
        b2Vec2 anchorPoint{0.f, 0.f};
        ~BodyDef();
    };

    const BodyDef* bodyDef(const std::string& name) const;

private:
    GB2ShapeCache() = default;
    ~GB2ShapeCache();

    std::map<std::string, BodyDef*> m_shapeObjects;
    float m_ptmRatio = 0.f;
};
