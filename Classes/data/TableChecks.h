#pragma once
// The load-time check of the data tables, paths and formations: values the round would choke on
// (NaN, zero speeds, huge counts, ids that lead nowhere) are clamped or dropped, each logged, and
// data the round cannot run without refuses it.
#include "data/DataCheckReport.h"
#include "data/JsonDataUtil.h"

namespace tablechecks {

// Ranges the round is built for; outside them data is damage, not design. The low ends are the
// design's own: speed 0 (timed at a fallback speed), a fish on every spawning tick, a formation of
// no length. What they would cost is bounded where the work is done (the sea's fish cap).
constexpr float kMinSwimSpeed = 0.f; ///< points per second; negative or NaN reads as 0
constexpr float kMaxSwimSpeed = 2000.f;
constexpr int32_t kMinAppearSeconds = 0; ///< 0_0: a fish on every 0.2 s spawning tick
constexpr int32_t kMaxAppearSeconds = 3600;
constexpr int32_t kMaxTeamSize = 30;    ///< fish in one shoal
constexpr int32_t kMaxCoinSprites = 50; ///< coins flying out of one caught fish
constexpr int32_t kMaxLineFish = 100;   ///< fish in one formation line
constexpr size_t kMaxFormationLines = 64;
constexpr size_t kMaxLinePoints = 512;
constexpr size_t kMaxRoomFishKinds = 64;
constexpr int32_t kMinFormationSeconds = 0; ///< a wave of no length ends on its first tick
constexpr int32_t kMaxFormationSeconds = 600;

/// Every table of `data` (readability, required records, ranges) and its paths and formations,
/// scaled to `screen`.
void checkAll(JsonDataUtil& data, const eng::Size& screen, DataCheckReport& report);

void checkBatteries(BatteryModelConfig& table, DataCheckReport& report);
void checkBullets(BulletModelConfig& table, DataCheckReport& report);
void checkFishLooks(CFishModelConfig& table, DataCheckReport& report);
void checkFishRules(FishModelConfig& table, DataCheckReport& report);
void checkFormationRecords(FishCollectModelConfig& table, DataCheckReport& report);
void checkPlayerLevels(PlayerModelConfig& table, DataCheckReport& report);
void checkDailyTables(DailyTaskModelConfig& tasks, DailyLoginConfig& logins, DataCheckReport& report);
/// Room 1: its fish kinds, formations and cannons must lead to records that exist.
void checkRoom(JsonDataUtil& data, DataCheckReport& report);
/// Points outside [-W, 2W] x [-H, 2H] (NaN included) are clamped into it.
void checkPaths(FishPathConfig& paths, const eng::Size& screen, DataCheckReport& report);
/// Formation k is named in the log by the file of record k of `records`.
void checkFormations(FishCollectConfig& config, const FishCollectModelConfig& records,
                     const eng::Size& screen, DataCheckReport& report);

} // namespace tablechecks
