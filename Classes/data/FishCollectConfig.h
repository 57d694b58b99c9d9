#pragma once
// The fish formations: one file "configs/<fileName>.xml" per formation record, each
// <Paths total_time=".."><line fish_id numcount speed start_time between_time><p x y/>...</line></Paths>.
#include "data/DataTables.h"
#include "engine/base/Types.h"

#include <pugixml.hpp>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct CollectPoint {
    float x = 0.0f;
    float y = 0.0f;
};

/// One line of fish in a formation; its points are in screen points, all of them, in file order.
struct CollectInfo {
    int32_t fish_id = 0;
    int32_t numcount = 0;
    float speed = 0.0f;
    float start_time = 0.0f;
    float between_time = 0.0f;
    std::vector<CollectPoint> points;
};

class FishCollectConfig {
public:
    /// Line index -> {0 -> the line}: the shape the spawners walk.
    using Formation = std::map<int32_t, std::map<int32_t, CollectInfo>>;

    /// Loads formation ids 1..N of `collects` (N its record count) in order; false at the first
    /// formation file that cannot be loaded (the ones before it stay).
    bool init(const FishCollectModelConfig& collects, const eng::Size& screen);
    /// Reads one formation document as formation id `formationId`, appending it.
    void addFormation(int32_t formationId, const pugi::xml_document& document, const eng::Size& screen);

    /// Entry k-1 is formation id k.
    std::vector<Formation> m_collects;
    /// Formation id -> its "total_time".
    std::map<int32_t, int32_t> m_totalTimes;
    /// The formation file that stopped the last init (empty when it succeeded).
    std::string m_failedFile;
};
