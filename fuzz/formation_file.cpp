// Any bytes as a formation file, through the loader and the load-time data check.
#include "XmlInput.h"
#include "data/FishCollectConfig.h"
#include "data/TableChecks.h"

#include <cmath>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    pugi::xml_document document;
    if (!parseXmlInput(document, data, size))
        return 0;
    const eng::Size screen(1136, 640);
    FishCollectConfig formations;
    formations.addFormation(1, document, screen);
    FishCollectModelConfig records;
    records.m_datas[1].fileName = "fuzz";
    DataCheckReport report;
    tablechecks::checkFormations(formations, records, screen, report);
    // After the check every line can be timed: a speed not below 0, bounded counts, finite points.
    for (const auto& lines : formations.m_collects) {
        if (lines.size() > tablechecks::kMaxFormationLines)
            std::abort();
        for (const auto& [index, byZero] : lines)
            for (const auto& [zero, line] : byZero)
                if (!(line.speed >= tablechecks::kMinSwimSpeed) ||
                    line.numcount > tablechecks::kMaxLineFish ||
                    line.points.size() > tablechecks::kMaxLinePoints || !std::isfinite(line.between_time))
                    std::abort();
    }
    return 0;
}
