// Any bytes as the free path file, through the loader and the load-time data check.
#include "XmlInput.h"
#include "data/FishPathConfig.h"
#include "data/TableChecks.h"

#include <cmath>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    pugi::xml_document document;
    if (!parseXmlInput(document, data, size))
        return 0;
    const eng::Size screen(1136, 640);
    FishPathConfig paths;
    paths.initWithDocument(document, screen);
    DataCheckReport report;
    tablechecks::checkPaths(paths, screen, report);
    // After the check every point is a finite number near the screen.
    for (const auto& [id, points] : paths.m_paths)
        for (const auto& [index, p] : points)
            if (!std::isfinite(p.x) || !std::isfinite(p.y) || std::fabs(p.x) > 2 * screen.width ||
                std::fabs(p.y) > 2 * screen.height)
                std::abort();
    return 0;
}
