#include "Game/GameDataCheck.h"

#include "Game/FishGameData.h"
#include "Game/GB2ShapeCache.h"
#include "data/JsonDataUtil.h"
#include "data/TableChecks.h"
#include "engine/render/SpriteFrameCache.h"

#include <cstdio>

namespace gamedatacheck {
namespace {

// Holds the refused file's name between the load and whoever asks for it later; empty means no
// refusal is waiting.
std::string g_pending;

const char* const kShapeFile = "animation/fishshapedef.plist";

// The shooting constants: the round cannot shoot without them, and a "lots" must not pass as 0.
// 0 is a value of the design (no cooldown: a shot every firing tick; no bullets: no shooting);
// below it reads the same, so only the sign and the top are bounded.
void checkConstants(GameBasicConfig& basic, DataCheckReport& report) {
    struct Constant {
        const char* key;
        float lo, hi;
    };
    static const Constant kConstants[] = {{"BULLET_COLD_CD", 0.f, 10.f}, {"BULLET_MAX_AMOUT", 0.f, 100.f}};
    for (const Constant& c : kConstants) {
        auto it = basic.m_values.find(c.key);
        if (it == basic.m_values.end())
            report.refuse(GameBasicConfig::kFileName, c.key, "", "missing");
        else if (basic.m_notNumbers.count(c.key))
            report.refuse(GameBasicConfig::kFileName, c.key, "", "not a number");
        else
            report.clamp(GameBasicConfig::kFileName, c.key, "value", it->second, c.lo, c.hi);
    }
}

void checkShapesAndSheets(JsonDataUtil& data, DataCheckReport& report) {
    GB2ShapeCache* shapes = GB2ShapeCache::sharedGB2ShapeCache();
    // Without shapes no fish can be hit: every shot would be paid for and none could catch.
    if (shapes->bodyCount() == 0) {
        report.refuse(kShapeFile, "", "", "missing, damaged or without bodies: fish could not be hit");
        return;
    }
    eng::SpriteFrameCache* frames = eng::SpriteFrameCache::getInstance();
    // Sheets the title and the loading scene put in the cache; a missing one shows placeholders.
    static const char* const kSheets[] = {"frames/ui2.plist", "frames/EnergyBullet.plist",
                                          "animation/explosion.plist", "animation/bullet_net.plist",
                                          "animation/efc_gold_silver.plist"};
    for (const char* sheet : kSheets)
        if (!frames->isSpriteFramesWithFileLoaded(sheet))
            report.problem(sheet, "", "", "missing or unreadable: its pictures show as placeholders");
    // Goes through the fish listed for room model 1 only; fish outside that list are not checked
    // here.
    for (int32_t kind : data.m_roomModelConfig.m_datas[1].fishId) {
        const int animation = data.m_cfishModelConfig.m_datas[kind].reslId;
        char name[48];
        // The number is padded to four digits: animation 7 looks for the body fish_0007_01 and,
        // further down, for the frame fish_0007_01.png.
        std::snprintf(name, sizeof name, "fish_%04d_01", animation);
        if (!shapes->hasShape(name))
            report.problem(kShapeFile, name, "",
                           "no body for fish " + std::to_string(kind) + ", it is hit as a box");
        std::snprintf(name, sizeof name, "fish_%04d_01.png", animation);
        if (!frames->findSpriteFrame(name))
            report.problem("animation/fish_" + std::to_string(animation) + ".plist", name, "",
                           "frame missing: fish " + std::to_string(kind) + " shows a placeholder");
    }
}

} // namespace

// The table check comes first because its results are copied into the game data below. Either
// source may be null: without the tables only the constants are checked, and without the game data
// the check ends in a refusal.
void checkLoaded(DataCheckReport& report) {
    JsonDataUtil* data = JsonDataUtil::m_JsonUtils;
    if (data)
        tablechecks::checkAll(*data, JsonDataUtil::getScreenSize(), report);
    FishGameData* game = FishGameData::getInstance();
    if (!game) {
        report.refuse(FishGameData::lastFailedFile(), "", "", "missing or unreadable");
        return;
    }
    checkConstants(game->m_gameBasicConfig, report);
    if (data) {
        // The factory's tables come from the same files: take the checked copies instead of
        // checking (and logging) the same records twice.
        game->m_batteryModelConfig.m_datas = data->m_batteryModelConfig.m_datas;
        game->m_bulletModelConfig.m_datas = data->m_bulletModelConfig.m_datas;
        game->m_cfishModelConfig.m_datas = data->m_cfishModelConfig.m_datas;
        if (!report.refused())
            checkShapesAndSheets(*data, report);
    }
}

bool runAtLoad() {
    DataCheckReport report;
    // A failed load is put in the report, but the check still runs, so faults in the remaining
    // data are reported in the same go.
    if (!JsonDataUtil::getInstance())
        report.refuse(JsonDataUtil::lastFailedFile(), "", "", "missing or unreadable");
    checkLoaded(report);
    if (report.refused()) {
        g_pending = report.refusedFile();
        return false;
    }
    // A successful load also wipes the name left by an earlier failed one.
    g_pending.clear();
    return true;
}

const std::string& pendingRefusal() { return g_pending; }
void setPendingRefusal(const std::string& file) { g_pending = file; }
void clearPendingRefusal() { g_pending.clear(); }

} // namespace gamedatacheck
