#include "data/FishPathConfig.h"

#include "data/XmlLoader.h"

#include <vector>

namespace {
const char* const kFishPathFile = "configs/fishpath.xml";
constexpr double kVirtualSpace = 5000.0;
} // namespace

bool FishPathConfig::init(const eng::Size& screen)
{
    pugi::xml_document document;
    if (loadXmlByFileName(document, kFishPathFile).status != pugi::status_ok)
        return false;
    return initWithDocument(document, screen);
}

bool FishPathConfig::initWithDocument(const pugi::xml_document& document, const eng::Size& screen)
{
    const double sx = screen.width / kVirtualSpace;
    const double sy = screen.height / kVirtualSpace;
    std::vector<std::vector<PathPoint>> read;
    for (const pugi::xml_node& path : document.child("Paths").children()) {
        if (path.type() != pugi::node_element)
            continue;
        std::vector<PathPoint>& points = read.emplace_back();
        for (const pugi::xml_node& p : path.children()) {
            if (p.type() != pugi::node_element)
                continue;
            PathPoint point;
            point.x = static_cast<float>(p.attribute("x").as_float() * sx);
            point.y = static_cast<float>(p.attribute("y").as_float() * sy);
            points.push_back(point);
        }
    }

    // Keep about eight points a path. The counter deliberately runs on from one path into the next,
    // so a later path's first kept point depends on how many points came before it.
    uint64_t counter = 0;
    int32_t pathId = 0;
    for (const std::vector<PathPoint>& points : read) {
        std::map<int32_t, PathPoint>& kept = m_paths[pathId++];
        const uint64_t step = points.size() / 8;
        int32_t index = 0;
        for (const PathPoint& point : points) {
            if (step == 0 || counter % step == 0)
                kept[index++] = point;
            ++counter;
        }
    }
    return true;
}
