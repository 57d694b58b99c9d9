#pragma once
// The free paths of "configs/fishpath.xml": <Paths><path><p x=".." y=".."/>...</path>...</Paths>,
// written in a 5000 x 5000 space and scaled to the screen on loading.
#include "data/PathPoint.h"
#include "engine/base/Types.h"

#include <pugixml.hpp>

#include <cstdint>
#include <map>

class FishPathConfig {
public:
    static constexpr const char* kFileName = "configs/fishpath.xml";

    virtual ~FishPathConfig() = default;

    /// False when the file cannot be loaded.
    bool init(const eng::Size& screen);
    bool initWithDocument(const pugi::xml_document& document, const eng::Size& screen);

    /// Path id (0, 1, ... in file order) -> retained point index -> point in screen points.
    std::map<int32_t, std::map<int32_t, PathPoint>> m_paths;
};
