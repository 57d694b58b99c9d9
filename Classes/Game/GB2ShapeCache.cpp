/*
 * Turns a property list of bodies into Box2D fixture definitions, kept by body name, and creates
 * fixtures from them on request. Loading checks the file's scale, then reads each body's fixtures,
 * divides coordinates by that scale to get metres and drops shapes that fail the checks with a log
 * line. The cache owns the whole chain from body to fixture to shape, so replacing a body, reset
 * and purge free it. Load a file before asking for its shapes; lookups never load anything
 * themselves.
 */
#include "Game/GB2ShapeCache.h"

#include "Game/PolygonCheck.h"

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/io/PlistReader.h"

#include <cmath>
#include <vector>

namespace {

// Created on first use and owned here until the purge; a later request then builds a new, empty
// cache.
GB2ShapeCache* s_shapeCache = nullptr;

const eng::Value* find(const eng::ValueMap& map, const char* key) {
    auto it = map.find(key);
    return it == map.end() ? nullptr : &it->second;
}

// A missing value gives (0, 0), so callers can pass the result of find without testing it.
b2Vec2 parsePoint(const eng::Value* v) {
    float x = 0.f, y = 0.f;
    if (v)
        eng::PlistReader::parsePoint(v->asString(), x, y);
    return {x, y};
}

// Shapes live on fish a few hundred points across; a coordinate beyond this many metres is damage
// and would only reach Box2D as an assertion.
constexpr float kMaxShapeMetres = 1000.f;

// The explicit finite test turns away NaN and infinity, which can come from damaged text or from
// dividing by a tiny scale.
bool saneMetres(const b2Vec2& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::fabs(v.x) <= kMaxShapeMetres &&
           std::fabs(v.y) <= kMaxShapeMetres;
}

// Keeps the fraction between -1 and 2, which leaves room for anchors outside the sprite: -3
// becomes -1, 2.5 becomes 2, and 1.2 stays.
float clampFraction(float f) {
    // The anchor is a fraction of the sprite; NaN fails both tests and lands on 0.5, the centre.
    if (!(f >= -1.f))
        return f < -1.f ? -1.f : 0.5f;
    return f > 2.f ? 2.f : f;
}

} // namespace

// Each definition must have a shape of its own, because two sharing one would delete it twice.
GB2ShapeCache::FixtureDef::~FixtureDef() { delete fixture.shape; }

GB2ShapeCache::BodyDef::~BodyDef() {
    for (FixtureDef* f = fixtures; f;) {
        // The link is read before the delete, as it lives inside the node being freed.
        FixtureDef* next = f->next;
        delete f;
        f = next;
    }
}

GB2ShapeCache* GB2ShapeCache::sharedGB2ShapeCache() {
    if (!s_shapeCache)
        s_shapeCache = new GB2ShapeCache();
    return s_shapeCache;
}

// Pointers obtained from sharedGB2ShapeCache or bodyDef are dead after this. Fixtures already made
// on bodies stay valid, because Box2D cloned their shapes.
void GB2ShapeCache::purgeSharedGB2ShapeCache() {
    delete s_shapeCache;
    s_shapeCache = nullptr;
}

GB2ShapeCache::~GB2ShapeCache() { reset(); }

// The map holds raw owning pointers, so the bodies are deleted before the entries go. The scale of
// the last load is left as it was.
void GB2ShapeCache::reset() {
    for (auto& entry : m_shapeObjects)
        delete entry.second;
    m_shapeObjects.clear();
}

void GB2ShapeCache::addShapesWithFile(const std::string& plist) {
    if (!eng::FileUtils::getInstance()->isFileExist(plist)) {
        eng::logError("data", "Assert failed: %s (%s)", "Shape-file not found", plist.c_str());
        return;
    }
    eng::ValueMap root = eng::PlistReader::readFile(plist);
    addShapesWithDictionary(root, plist);
}

namespace {

// Names a body's shapes in log lines.
struct ShapeSource {
    // Both members are references: the strings must outlive this object, which holds for the
    // temporary built in the loading loop.
    const std::string& file;
    const std::string& body;
};

// A key that is absent reads as 0, including density and the filter bits. The shape is left null
// for the caller to fill in.
b2FixtureDef fixtureBasics(const eng::ValueMap& fx, int& callback) {
    // Bounded, so the integer fields below convert without overflow whatever the file says.
    auto num = [&fx](const char* key) {
        const eng::Value* v = find(fx, key);
        const double d = v ? v->asDouble() : 0.0;
        // NaN fails both comparisons and ends up as -1e9, so even that converts to int without
        // undefined behaviour.
        return d >= -1e9 && d <= 1e9 ? d : (d > 1e9 ? 1e9 : -1e9);
    };
    b2FixtureDef basic;
    // Going through int first keeps the low 16 bits of the number: 65535 stays as it is, and -1
    // also becomes 65535, which is every bit set.
    basic.filter.categoryBits = static_cast<uint16>(static_cast<int>(num("filter_categoryBits")));
    basic.filter.maskBits = static_cast<uint16>(static_cast<int>(num("filter_maskBits")));
    basic.filter.groupIndex = static_cast<int16>(static_cast<int>(num("filter_groupIndex")));
    basic.friction = static_cast<float>(num("friction"));
    basic.density = static_cast<float>(num("density"));
    basic.restitution = static_cast<float>(num("restitution"));
    basic.isSensor = static_cast<int>(num("isSensor")) != 0;
    callback = static_cast<int>(num("userdataCbValue"));
    return basic;
}

// Null (logged) when a point is damaged or the points do not make a convex shape Box2D accepts.
b2Shape* readPolygon(const eng::Value& polygon, float ptm, const ShapeSource& from) {
    std::vector<b2Vec2> pts;
    for (const eng::Value& p : polygon.asValueVector()) {
        b2Vec2 v = parsePoint(&p);
        // From file units to metres: with a scale of 32, the point (64, 16) becomes (2, 0.5).
        pts.push_back({v.x / ptm, v.y / ptm});
    }
    bool sane = true;
    for (const b2Vec2& v : pts)
        sane = sane && saneMetres(v);
    if (!sane) {
        eng::logWarning("data",
                        "shape file %s: body %s has a polygon with a point that is not a sane "
                        "number, skipped",
                        from.file.c_str(), from.body.c_str());
        return nullptr;
    }
    // Tested before Set, since Box2D asserts on polygons it cannot build. The count passed along
    // also guards its fixed-size vertex array.
    if (!isUsablePolygon(pts.data(), static_cast<int>(pts.size()))) {
        eng::logWarning("data",
                        "shape file %s: body %s has a polygon of %d vertices that is not a convex "
                        "shape of 3 to %d distinct points, skipped",
                        from.file.c_str(), from.body.c_str(), static_cast<int>(pts.size()),
                        b2_maxPolygonVertices);
        return nullptr;
    }
    // Ownership goes to the caller, which hands the shape to a FixtureDef.
    auto* shape = new b2PolygonShape();
    shape->Set(pts.data(), static_cast<int32>(pts.size()));
    return shape;
}

// Null (logged) without a sane positive radius and position.
b2Shape* readCircle(const eng::ValueMap& fx, float ptm, const ShapeSource& from) {
    eng::ValueMap noMap;
    const eng::Value* circleValue = find(fx, "circle");
    const eng::ValueMap& circle = circleValue ? circleValue->asValueMap() : noMap;
    const eng::Value* radius = find(circle, "radius");
    const float r = radius ? radius->asFloat() / ptm : 0.f;
    // Written with negations so that a NaN radius is refused too; a missing circle or radius
    // arrives here as 0 and is refused the same way.
    if (!(r > 0.f) || !(r <= kMaxShapeMetres)) {
        eng::logWarning("data", "shape file %s: body %s has a circle without a positive radius, skipped",
                        from.file.c_str(), from.body.c_str());
        return nullptr;
    }
    auto* shape = new b2CircleShape();
    shape->m_radius = r;
    b2Vec2 pos = parsePoint(find(circle, "position"));
    shape->m_p.Set(pos.x / ptm, pos.y / ptm);
    if (!saneMetres(shape->m_p)) {
        eng::logWarning("data",
                        "shape file %s: body %s has a circle whose position is not a sane number, skipped",
                        from.file.c_str(), from.body.c_str());
        // No FixtureDef has taken the shape yet, so it must be freed here.
        delete shape;
        return nullptr;
    }
    return shape;
}

// Always returns a new body that the caller owns. A body whose shapes were all skipped comes back
// with an empty list and is still cached under its name.
GB2ShapeCache::BodyDef* readBody(const eng::ValueMap& body, float ptm, const ShapeSource& from) {
    auto* def = new GB2ShapeCache::BodyDef();
    const b2Vec2 anchor = parsePoint(find(body, "anchorpoint"));
    def->anchorPoint.Set(clampFraction(anchor.x), clampFraction(anchor.y));
    // NaN differs from everything, so an anchor replaced by 0.5 is logged as well.
    if (def->anchorPoint.x != anchor.x || def->anchorPoint.y != anchor.y)
        eng::logWarning("data", "shape file %s: body %s: anchorpoint out of range, clamped to {%g,%g}",
                        from.file.c_str(), from.body.c_str(), def->anchorPoint.x, def->anchorPoint.y);
    // Points at the link to fill next: first the body's own head, then the last fixture's next.
    // That appends without walking the list or treating the first fixture as a special case.
    GB2ShapeCache::FixtureDef** tail = &def->fixtures;
    // Fixtures keep the file's order: each shape joins the end of the body's list.
    auto append = [&tail](const b2FixtureDef& basic, b2Shape* shape, int callback) {
        auto* f = new GB2ShapeCache::FixtureDef();
        f->fixture = basic;
        // The basics are copied for each shape, and only the shape pointer differs between the
        // fixtures made from one file entry.
        f->fixture.shape = shape;
        f->callbackData = callback;
        *tail = f;
        tail = &f->next;
    };

    const eng::Value* fixturesValue = find(body, "fixtures");
    const eng::ValueVector noVector;
    const eng::ValueVector& fixtures = fixturesValue ? fixturesValue->asValueVector() : noVector;
    for (const eng::Value& fixtureValue : fixtures) {
        const eng::ValueMap& fx = fixtureValue.asValueMap();
        int callback = 0;
        const b2FixtureDef basic = fixtureBasics(fx, callback);
        const eng::Value* typeValue = find(fx, "fixture_type");
        const std::string type = typeValue ? typeValue->asString() : std::string();
        if (type == "POLYGON") {
            const eng::Value* polys = find(fx, "polygons");
            if (!polys)
                continue;
            // One POLYGON entry may hold several convex pieces, and each becomes a fixture: three
            // pieces with one refused leave two, both with the same friction, filter and callback
            // value.
            for (const eng::Value& polygon : polys->asValueVector())
                if (b2Shape* shape = readPolygon(polygon, ptm, from))
                    append(basic, shape, callback);
        } else if (type == "CIRCLE") {
            if (b2Shape* shape = readCircle(fx, ptm, from))
                append(basic, shape, callback);
        } else {
            eng::logError("data", "Assert failed: %s (%s, body %s)", "Unknown fixtureType", from.file.c_str(),
                          from.body.c_str());
        }
    }
    return def;
}

} // namespace

void GB2ShapeCache::addShapesWithDictionary(const eng::ValueMap& root, const std::string& file) {
    if (root.empty()) {
        eng::logError("data", "Assert failed: %s (%s)", "plist file empty or not existing", file.c_str());
        return;
    }
    eng::ValueMap noMap;
    const eng::Value* meta = find(root, "metadata");
    const eng::ValueMap& metadata = meta ? meta->asValueMap() : noMap;
    const eng::Value* format = find(metadata, "format");
    const eng::Value* ratio = find(metadata, "ptm_ratio");
    m_ptmRatio = ratio ? ratio->asFloat() : 0.f;
    eng::logDebug("data", "ptmRatio = %f", m_ptmRatio);
    if (!format || format->asInt() != 1)
        eng::logError("data", "Assert failed: %s (%s)", "Format not supported", file.c_str());
    // Every coordinate is divided by this number, so zero, negative, NaN and infinite scales stop
    // the load before any cached body is touched.
    if (!(m_ptmRatio > 0.f) || !std::isfinite(m_ptmRatio)) {
        eng::logWarning("data", "shape file %s: ptm_ratio must be a positive number, nothing loaded",
                        file.c_str());
        return;
    }

    const eng::Value* bodiesValue = find(root, "bodies");
    const eng::ValueMap& bodies = bodiesValue ? bodiesValue->asValueMap() : noMap;
    for (const auto& bodyEntry : bodies) {
        BodyDef* def =
            readBody(bodyEntry.second.asValueMap(), m_ptmRatio, ShapeSource{file, bodyEntry.first});
        auto existing = m_shapeObjects.find(bodyEntry.first);
        // The old body is freed before its slot is reused; pointers to it from an earlier bodyDef
        // call are then invalid.
        if (existing != m_shapeObjects.end()) {
            delete existing->second;
            existing->second = def;
        } else {
            m_shapeObjects.emplace(bodyEntry.first, def);
        }
    }
}

// CreateFixture copies the definition and clones the shape, so the cache keeps its own and can
// serve many bodies. Box2D asserts if fixtures are created during a world step, so this must not
// be called from a contact callback.
void GB2ShapeCache::addFixturesToBody(b2Body* body, const std::string& name) const {
    const BodyDef* def = bodyDef(name);
    if (!def || !body)
        return;
    for (const FixtureDef* f = def->fixtures; f; f = f->next)
        body->CreateFixture(&f->fixture);
}

b2Vec2 GB2ShapeCache::anchorPointForShape(const std::string& name) const {
    const BodyDef* def = bodyDef(name);
    return def ? def->anchorPoint : b2Vec2(0.f, 0.f);
}

int GB2ShapeCache::fixtureCount(const std::string& name) const {
    int n = 0;
    if (const BodyDef* def = bodyDef(name))
        for (const FixtureDef* f = def->fixtures; f; f = f->next)
            ++n;
    return n;
}

// The cache keeps ownership. The pointer lasts until the body is replaced by a later load, or
// until reset or purge.
const GB2ShapeCache::BodyDef* GB2ShapeCache::bodyDef(const std::string& name) const {
    auto it = m_shapeObjects.find(name);
    return it == m_shapeObjects.end() ? nullptr : it->second;
}
