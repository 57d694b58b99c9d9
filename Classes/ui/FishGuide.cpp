/*
 * Builds the help screen's fish list from the loaded tables and turns its figures into display
 * text. rows() picks the kinds and has rowFor() fill one Row for each, which grades the catch
 * chance through chanceOf(). payoutText() and chanceText() then work from those results alone,
 * without going back to the tables.
 */
#include "ui/FishGuide.h"

#include <algorithm>
#include <cstdio>

#include "data/JsonDataUtil.h"
#include "data/LocalText.h"

namespace fishguide {

Chance chanceOf(float p) {
    if (p >= 0.1f)
        return Chance::High;
    if (p >= 0.04f)
        return Chance::Medium;
    return Chance::Low;
}

Row rowFor(const FishModel& fish, int roomRate) {
    Row row;
    row.kind = fish.id;
    row.name = fish.name.empty() ? std::to_string(fish.id) : fish.name;
    char frame[40];
    std::snprintf(frame, sizeof frame, "fish_%d_01.png", fish.reslId ? fish.reslId : fish.id);
    row.frame = frame;
    // A room without a shot rate would divide by zero; then the factor itself is the best figure.
    const int rate = roomRate > 0 ? roomRate : 10;
    const int lo = std::min(fish.rate.first, fish.rate.second),
              hi = std::max(fish.rate.first, fish.rate.second);
    // Multiplying before the integer division keeps the precision: factor 5 at rate 20 gives 50 /
    // 20 = 2, while dividing first would give 0.
    row.payoutMin = 10 * lo / rate;
    row.payoutMax = 10 * hi / rate;
    row.chance = chanceOf(fish.defeatProbability);
    return row;
}

std::vector<Row> rows() {
    JsonDataUtil* data = JsonDataUtil::getInstance();
    // Copies: a lookup of a missing id must not add rows to the loaded tables.
    auto rooms = data->m_roomModelConfig.m_datas;
    auto fish = data->m_fishModelConfig.m_datas;
    const RoomModel& room = rooms[1];
    std::vector<int> kinds = room.fishId;
    if (kinds.empty())
        for (const auto& entry : fish)
            kinds.push_back(entry.first);
    // unique() drops only adjacent duplicates, so the sort must come first; it also leaves equal
    // payouts in kind order after the stable sort below.
    std::sort(kinds.begin(), kinds.end());
    kinds.erase(std::unique(kinds.begin(), kinds.end()), kinds.end());
    std::vector<Row> out;
    for (int kind : kinds) {
        auto it = fish.find(kind);
        if (it != fish.end())
            out.push_back(rowFor(it->second, room.rate));
    }
    // Comparing sums ranks by the middle of the range: 2 to 10 (12) comes before a flat 7 (14).
    std::stable_sort(out.begin(), out.end(), [](const Row& a, const Row& b) {
        return a.payoutMin + a.payoutMax < b.payoutMin + b.payoutMax;
    });
    return out;
}

std::string payoutText(const Row& row) {
    const std::string times = "\u00d7";
    // Rounding can merge different factors: 30 and 31 at rate 20 both give 15, shown as one
    // number.
    if (row.payoutMin == row.payoutMax)
        return times + std::to_string(row.payoutMin);
    return times + std::to_string(row.payoutMin) + "\u2013" + std::to_string(row.payoutMax);
}

std::string chanceText(Chance chance) {
    const char* key = chance == Chance::High     ? "help_high"
                      : chance == Chance::Medium ? "help_medium"
                                                 : "help_low";
    return localText(key);
}

} // namespace fishguide
