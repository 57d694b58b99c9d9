#include "data/FishPathConfig.h"

#include "data/XmlLoader.h"
#include "engine/base/Log.h"

#include <vector>

namespace {
const char* const kFishPathFile = FishPathConfig::kFileName;
constexpr double kVirtualSpace = 5000.0;
} // namespace

bool FishPathConfig::init(const eng::Size& screen) {
    pugi::xml_document document;
    if (loadXmlByFileName(document, kFishPathFile).status != pugi::status_ok)
        return false;
    if (!document.child("Paths"))
        eng::logWarning("data", "xml %s has no \"Paths\" element: no free paths", kFishPathFile);
    return initWithDocument(document, screen);
}

bool FishPathConfig::initWithDocument(const pugi::xml_document& document, const eng::Size& screen) {
    const double sx = screen.width / kVirtualSpace;
    const double sy = screen.height / kVirtualSpace;
    // Keep about eight points a path. The counter deliberately runs on from one path into the next,
    // so a later path's first kept point depends on how many points came before it. Only kept
    // points are converted: which ones are kept depends on the counts alone.
    uint64_t counter = 0;
    int32_t pathId = 0;
    std::vector<pugi::xml_node> points;
    for (pugi::xml_node path = document.child("Paths").first_child(); path; path = path.next_sibling()) {
        if (path.type() != pugi::node_element)
            continue;
        points.clear();
        for (pugi::xml_node p = path.first_child(); p; p = p.next_sibling())
            if (p.type() == pugi::node_element)
                points.push_back(p);
        const uint64_t step = points.size() / 8;
        std::map<int32_t, PathPoint>& kept = m_paths[pathId++];
        int32_t index = 0;
        for (const pugi::xml_node& p : points) {
            if (step == 0 || counter % step == 0) {
                PathPoint point;
                point.x = static_cast<float>(attributeFloat(p.attribute("x")) * sx);
                point.y = static_cast<float>(attributeFloat(p.attribute("y")) * sy);
                kept.emplace_hint(kept.end(), index++, point);
            }
            ++counter;
        }
    }
    return true;
}
