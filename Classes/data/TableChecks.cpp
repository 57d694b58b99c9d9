/*
 * Walks the loaded tables, paths and formations in place: each check takes its table by reference,
 * so what it clamps or drops is what the round later reads. Findings go to one shared
 * DataCheckReport, as a problem when the load can go on and as a refusal when it cannot. The table
 * checks first go through a common gate that rejects unreadable or empty tables, then clamp the
 * fields of each record. The room check works across tables instead, following the ids of room 1
 * into the fish, formation, cannon and bullet data, so those must be loaded before it runs.
 */
#include "data/TableChecks.h"

#include "data/TextUtils.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <string>

namespace tablechecks {
namespace {

std::string recordName(const char* key, int32_t id) { return std::string(key) + " " + std::to_string(id); }

// Gate in front of the per-record checks: true means there is at least one record to walk. The
// file named in the report comes from the table's own Record type, so one template serves every
// table.
template <class Table> bool readableAndFilled(const Table& table, bool required, DataCheckReport& report) {
    using Model = typename Table::Record;
    // An unreadable file is an empty table; only a table the round cannot run without refuses it.
    if (!table.m_readable) {
        // Unreadable is tested before empty because such a table has no records either, and would
        // otherwise be reported as merely holding none.
        if (required)
            report.refuse(Model::kFileName, "", "", "not a readable JSON array");
        else
            report.problem(Model::kFileName, "", "", "not a readable JSON array, the table stays empty");
        return false;
    }
    if (table.m_datas.empty()) {
        if (required)
            report.refuse(Model::kFileName, "", "", "holds no records");
        else
            report.problem(Model::kFileName, "", "", "holds no records");
        return false;
    }
    return true;
}

// Each half is clamped on its own and the two are never compared, so a pair may stay in descending
// order: an appearInterval of 5000 and 10 becomes 3600 and 10.
void clampPair(DataCheckReport& report, const char* file, const std::string& record, const char* field,
               IntPair& pair, int32_t lo, int32_t hi) {
    report.clamp(file, record, std::string(field) + " (first)", pair.first, lo, hi);
    report.clamp(file, record, std::string(field) + " (second)", pair.second, lo, hi);
}

// A number kept as text (a payout read with atoi): clamped and written back when out of range.
void clampNumberText(DataCheckReport& report, const char* file, const std::string& record, const char* field,
                     std::string& text, int32_t lo, int32_t hi) {
    // strtoll sets errno on overflow but never clears it, so an ERANGE left by an earlier call
    // would make a good number look out of range.
    errno = 0;
    char* end = nullptr;
    const long long value = std::strtoll(text.c_str(), &end, 10);
    // No digits were consumed. Text such as "lots" is reported, an empty field is not, and both
    // become "0" so that later readers find a number.
    if (end == text.c_str()) {
        if (!text.empty())
            report.problem(file, record, field, "\"" + text + "\" is not a number, read as 0");
        text = "0";
        return;
    }
    // On overflow the sign picks the matching extreme, which the clamp then pulls into range: a
    // rate of "99999999999999999999" reads as INT64_MAX and ends as "100000".
    int64_t v = errno == ERANGE ? (value < 0 ? INT64_MIN : INT64_MAX) : value;
    // The text is rewritten only when the clamp changed the value, so "12abc" stays as it is; atoi
    // reads it as 12 too.
    if (report.clamp(file, record, field, v, lo, hi))
        text = std::to_string(v);
}

void clampPoint(DataCheckReport& report, const std::string& file, const std::string& record, float& x,
                float& y, const eng::Size& screen) {
    // The range leaves one full screen of room on either side, so a path may begin and end out of
    // view. On a screen 1000 wide, x may run from -1000 to 2000.
    report.clamp(file, record, "x", x, -screen.width, 2 * screen.width);
    report.clamp(file, record, "y", y, -screen.height, 2 * screen.height);
}

} // namespace

void checkBatteries(BatteryModelConfig& table, DataCheckReport& report) {
    // The result is not needed: cannons have no ranges to clamp here, and an unusable table is
    // already a refusal in the report. Whether a cannon's bullet exists is checked with the room.
    readableAndFilled(table, true, report);
}

void checkBullets(BulletModelConfig& table, DataCheckReport& report) {
    if (!readableAndFilled(table, true, report))
        return;
    // The binding is a reference, so the clamps change the table's own records; a copy here would
    // leave the bad values in play.
    for (auto& [id, b] : table.m_datas) {
        const std::string rec = recordName("id", id);
        report.clamp(BulletModel::kFileName, rec, "speed", b.speed, 50.f, 5000.f);
        report.clamp(BulletModel::kFileName, rec, "rang", b.rang, 1.f, 500.f);
    }
}

void checkFishLooks(CFishModelConfig& table, DataCheckReport& report) {
    if (!readableAndFilled(table, true, report))
        return;
    for (auto& [id, f] : table.m_datas) {
        const std::string rec = recordName("id", id);
        report.clamp(CFishModel::kFileName, rec, "Number", f.Number, 0, kMaxCoinSprites);
        report.clamp(CFishModel::kFileName, rec, "explosion", f.explosion, 0.0, 2000.0);
        // This rate is text in the look table, unlike the integer pair of the same name in the
        // rule table, so it needs the parsing variant.
        clampNumberText(report, CFishModel::kFileName, rec, "rate", f.rate, 0, 100000);
    }
}

void checkFishRules(FishModelConfig& table, DataCheckReport& report) {
    if (!readableAndFilled(table, true, report))
        return;
    const char* file = FishModel::kFileName;
    for (auto& [id, f] : table.m_datas) {
        const std::string rec = recordName("id", id);
        report.clamp(file, rec, "speed", f.speed, kMinSwimSpeed, kMaxSwimSpeed);
        report.clamp(file, rec, "explosion", f.explosion, 0.f, 2000.f);
        // The ceiling is 1.5, not 1, so code that reads these two probabilities cannot count on a
        // value of at most 1.
        report.clamp(file, rec, "hitProbability", f.hitProbability, 0.f, 1.5f);
        report.clamp(file, rec, "defeatProbability", f.defeatProbability, 0.f, 1.5f);
        report.clamp(file, rec, "exp", f.exp, 0, 1000000);
        report.clamp(file, rec, "energy", f.energy, 0, 1000000);
        clampPair(report, file, rec, "rate", f.rate, 0, 100000);
        clampPair(report, file, rec, "appearInterval", f.appearInterval, kMinAppearSeconds,
                  kMaxAppearSeconds);
        // 0_0 is how a kind says "no shoals", so the shoal interval may be 0.
        clampPair(report, file, rec, "appearTeamInterval", f.appearTeamInterval, 0, kMaxAppearSeconds);
        clampPair(report, file, rec, "teamLimit", f.teamLimit, 0, kMaxTeamSize);
    }
}

void checkFormationRecords(FishCollectModelConfig& table, DataCheckReport& report) {
    if (!readableAndFilled(table, false, report))
        return;
    for (auto& [id, c] : table.m_datas)
        clampPair(report, FishCollectModel::kFileName, recordName("id", id), "appearInterval",
                  c.appearInterval, 0, kMaxAppearSeconds);
}

void checkPlayerLevels(PlayerModelConfig& table, DataCheckReport& report) {
    if (!readableAndFilled(table, true, report))
        return;
    for (auto& [id, p] : table.m_datas) {
        const std::string rec = recordName("id", id);
        // The level rule subtracts this per level: 0 or NaN would level up without end.
        report.clamp(PlayerModel::kFileName, rec, "speed", p.speed, 1.f, 1e9f);
        report.clamp(PlayerModel::kFileName, rec, "gold", p.gold, 0, 1000000000);
    }
}

// The two tables are gated separately, so an unusable task table does not keep the login rewards
// from being checked. Neither is required, so nothing here refuses the load.
void checkDailyTables(DailyTaskModelConfig& tasks, DailyLoginConfig& logins, DataCheckReport& report) {
    if (readableAndFilled(tasks, false, report))
        for (auto& [id, t] : tasks.m_datas) {
            report.clamp(DailyTaskModel::kFileName, recordName("id", id), "num", t.num, 1, 100000);
            report.clamp(DailyTaskModel::kFileName, recordName("id", id), "golden", t.golden, 0, 1000000000);
        }
    if (readableAndFilled(logins, false, report))
        for (auto& [id, l] : logins.m_datas)
            report.clamp(DailyLogin::kFileName, recordName("id", id), "gold", l.gold, 0, 1000000000);
}

void checkRoom(JsonDataUtil& data, DataCheckReport& report) {
    const char* file = RoomModel::kFileName;
    // find rather than operator[], which would add a default room 1 and hide that it is missing.
    auto found = data.m_roomModelConfig.m_datas.find(1);
    if (found == data.m_roomModelConfig.m_datas.end()) {
        report.refuse(file, "roomId 1", "", "missing: the game screen always plays room 1");
        return;
    }
    RoomModel& room = found->second;
    const std::string rec = "roomId 1";
    report.clamp(file, rec, "rate", room.rate, 0, 1000000);
    report.clamp(file, rec, "screen", room.screen, 0, 1000000000);
    report.clamp(file, rec, "seconds", room.seconds, 1, 600);
    report.clamp(file, rec, "passionseconds", room.passionseconds, 1, 600);

    // A kind without its rule or look would spawn with speed 0 and no picture.
    std::vector<int32_t> kinds;
    // Only kinds that are kept count towards the limit, so unknown ids use up no places. A
    // repeated id is kept and counted each time, and the original order is preserved.
    for (int32_t id : room.fishId) {
        if (!data.m_fishModelConfig.m_datas.count(id) || !data.m_cfishModelConfig.m_datas.count(id))
            report.problem(file, rec, "fishId",
                           std::to_string(id) + " has no record in " + FishModel::kFileName + " and " +
                               CFishModel::kFileName + ", dropped");
        else if (kinds.size() >= kMaxRoomFishKinds)
            report.problem(file, rec, "fishId",
                           std::to_string(id) + " is past the first " + std::to_string(kMaxRoomFishKinds) +
                               " kinds, dropped");
        else
            kinds.push_back(id);
    }
    room.fishId = kinds;

    // Formation ids start at 1 while m_collects is indexed from 0, so with 3 formations loaded the
    // ids 1 to 3 pass, and 0 and 4 are dropped.
    const int32_t formations = static_cast<int32_t>(data.m_fishCollectConfig.m_collects.size());
    std::vector<int32_t> collects;
    for (int32_t id : room.fishCollectIds) {
        if (id >= 1 && id <= formations)
            collects.push_back(id);
        else
            report.problem(file, rec, "fishCollectIds",
                           std::to_string(id) + " is not a loaded formation, dropped");
    }
    room.fishCollectIds = collects;

    std::string kept;
    // Pieces convert like atoi, so "1|x|3" is checked as 1, 0 and 3, and the 0 is dropped unless a
    // cannon 0 exists. A trailing "|" adds no piece.
    for (int32_t id : TextUtils::split(room.betterys, "|")) {
        auto battery = data.m_batteryModelConfig.m_datas.find(id);
        // The end test must come first: the bullet lookup reads through the iterator, which is
        // only valid when the cannon was found.
        if (battery == data.m_batteryModelConfig.m_datas.end() ||
            !data.m_bulletModelConfig.m_datas.count(battery->second.bulletId)) {
            report.problem(file, rec, "betterys",
                           std::to_string(id) + " has no cannon with a bullet in " + BatteryModel::kFileName +
                               " and " + BulletModel::kFileName + ", dropped");
            continue;
        }
        // The separator goes in front of every id but the first, so keeping 1 and 3 gives "1|3"
        // with no trailing "|".
        kept += (kept.empty() ? "" : "|") + std::to_string(id);
    }
    room.betterys = kept;
    // An empty cannon list refuses the data, while fish kinds and formations may both end up empty
    // without a refusal.
    if (kept.empty())
        report.refuse(file, rec, "betterys", "no usable cannon");
}

void checkPaths(FishPathConfig& paths, const eng::Size& screen, DataCheckReport& report) {
    const char* file = FishPathConfig::kFileName;
    if (paths.m_paths.empty()) {
        report.refuse(file, "", "", "holds no paths: single fish and shoals have nowhere to swim");
        return;
    }
    for (auto& [id, points] : paths.m_paths)
        for (auto& [index, p] : points)
            clampPoint(report, file, "path " + std::to_string(id) + " point " + std::to_string(index), p.x,
                       p.y, screen);
}

void checkFormations(FishCollectConfig& config, const FishCollectModelConfig& records,
                     const eng::Size& screen, DataCheckReport& report) {
    for (size_t k = 0; k < config.m_collects.size(); ++k) {
        // Record ids and m_totalTimes count from 1, m_collects from 0; mixing the two would pair a
        // formation with its neighbour's name and duration.
        const int32_t id = static_cast<int32_t>(k + 1);
        auto record = records.m_datas.find(id);
        // Used only to label log entries. A formation without a record is still checked, under the
        // name "configs/.xml".
        const std::string file =
            "configs/" + (record == records.m_datas.end() ? std::string() : record->second.fileName) + ".xml";
        report.clamp(file, "formation " + std::to_string(id), "total_time", config.m_totalTimes[id],
                     kMinFormationSeconds, kMaxFormationSeconds);
        FishCollectConfig::Formation& lines = config.m_collects[k];
        // Lines are removed from the end one at a time, each logged before it is erased because
        // the message reads its index. With 66 lines the last two go, the very last one first.
        while (lines.size() > kMaxFormationLines) {
            report.problem(file, "line " + std::to_string(lines.rbegin()->first), "",
                           "past the first " + std::to_string(kMaxFormationLines) + " lines, dropped");
            lines.erase(std::prev(lines.end()));
        }
        for (auto& [lineIndex, byZero] : lines) {
            const std::string rec = "line " + std::to_string(lineIndex);
            for (auto& [unused, line] : byZero) {
                (void)unused;
                report.clamp(file, rec, "numcount", line.numcount, 0, kMaxLineFish);
                report.clamp(file, rec, "speed", line.speed, kMinSwimSpeed, kMaxSwimSpeed);
                report.clamp(file, rec, "start_time", line.start_time, 0.f,
                             static_cast<float>(kMaxFormationSeconds));
                report.clamp(file, rec, "between_time", line.between_time, 0.f,
                             static_cast<float>(kMaxFormationSeconds));
                // Cutting comes before the point clamps, so dropped points add no entries of their
                // own. Of 600 points, 0 to 511 remain, and the message is built first because it
                // needs the old size.
                if (line.points.size() > kMaxLinePoints) {
                    report.problem(file, rec, "",
                                   std::to_string(line.points.size()) + " points, only the first " +
                                       std::to_string(kMaxLinePoints) + " kept");
                    line.points.resize(kMaxLinePoints);
                }
                for (size_t i = 0; i < line.points.size(); ++i)
                    clampPoint(report, file, rec + " point " + std::to_string(i), line.points[i].x,
                               line.points[i].y, screen);
            }
        }
    }
}

// No result is tested between the calls, so a refusal in one table does not stop the rest and a
// single load reports on all of them. The screen must be the size the paths and formations were
// scaled to, or good points would be clamped.
void checkAll(JsonDataUtil& data, const eng::Size& screen, DataCheckReport& report) {
    checkBatteries(data.m_batteryModelConfig, report);
    checkBullets(data.m_bulletModelConfig, report);
    checkFishLooks(data.m_cfishModelConfig, report);
    checkFormationRecords(data.m_fishCollectModelConfig, report);
    // Only the presence of records is checked here; the contents of room 1 are left to checkRoom,
    // and other rooms are not examined.
    readableAndFilled(data.m_roomModelConfig, true, report);
    readableAndFilled(data.m_fishGroupModelConfig, false, report);
    checkPlayerLevels(data.m_playerModelConfig, report);
    checkFishRules(data.m_fishModelConfig, report);
    readableAndFilled(data.m_shopModelConfig, false, report);
    checkDailyTables(data.m_dailyTaskModelConfig, data.m_dailyLoginConfig, report);
    checkPaths(data.m_fishPathConfig, screen, report);
    checkFormations(data.m_fishCollectConfig, data.m_fishCollectModelConfig, screen, report);
    checkRoom(data, report);
}

} // namespace tablechecks
