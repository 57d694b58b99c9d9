// Any bytes as the fish shape file: every body it yields must be one Box2D accepts.
#include "Game/GB2ShapeCache.h"
#include "engine/base/Log.h"
#include "engine/io/PlistReader.h"

#include <box2d/box2d.h>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    eng::setLogSink([](eng::LogLevel, const std::string&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const eng::ValueMap root =
        eng::PlistReader::readBuffer(reinterpret_cast<const char*>(data), size, "fuzz");
    GB2ShapeCache* cache = GB2ShapeCache::sharedGB2ShapeCache();
    cache->reset();
    cache->addShapesWithDictionary(root, "fuzz");
    // Fixtures go onto real bodies, as the collision system does; Box2D asserts on bad shapes.
    b2World world(b2Vec2(0.f, 0.f));
    b2BodyDef def;
    def.type = b2_dynamicBody;
    b2Body* body = world.CreateBody(&def);
    for (const char* name : {"fish_1000_01", "fish_1001_01", "a", ""}) {
        cache->addFixturesToBody(body, name);
        cache->anchorPointForShape(name);
    }
    world.Step(1.f / 60.f, 8, 1);
    cache->reset();
    return 0;
}
