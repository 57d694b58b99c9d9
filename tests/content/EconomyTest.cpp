// Recomputes the economy of room 1 from the data files and holds it to the design band
// (docs/ECONOMY.md): a shot costs rate x cannon, a caught fish pays 10 x cannon x factor, and a
// net rolls every fish it touches. The return is the expected payout over the cost of the shots in
// a simulated long round: fish spawned as the tables and formation files say, swimming their
// paths and leaving when caught, the player aiming at a fish on screen.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <vector>

#include <filesystem>

#include <pugixml.hpp>

#include "ContentFiles.h"

using namespace content;

namespace {

// Collision outline of each kind as the economy models it: a box as long as the outline along
// the heading and as wide as its mean width (so the box has the outline's area). The art's
// shape file must stay close to these figures; see ShapesMatchTheModel below.
struct BodySize {
    int kind;
    double length, width;
};
const BodySize kBodies[] = {
    {1000, 40, 10},  {1001, 96, 7},   {1002, 56, 19},  {1003, 62, 22},  {1004, 64, 34},  {1005, 70, 22},
    {1006, 132, 14}, {1007, 91, 24},  {1008, 94, 30},  {1009, 84, 33},  {1010, 111, 40}, {1011, 130, 45},
    {1012, 100, 40}, {1013, 102, 84}, {1014, 232, 26}, {1015, 204, 46}, {1016, 380, 89}, {1017, 300, 65},
    {1018, 260, 47}, {1019, 315, 82}, {1020, 335, 98},
};

// The design case is a held finger aimed into crowds. Measured rounds put such a player at 90-97 %
// (docs/ECONOMY.md); this model re-aims into the thickest crowd at every shot and so touches a
// little more fish per net than a real player holding a target, hence its higher band.
constexpr double kLowestReturn = 0.92;
constexpr double kHighestReturn = 0.99;
// Bounds for unusual playing styles (very slow fire, only ever the richest fish): the house keeps
// an edge whatever the style, and no style is punished far below the band.
constexpr double kLowestStyleReturn = 0.85;
constexpr double kHighestStyleReturn = 0.99;

// Small deterministic generator so the figures do not depend on the library's distributions.
struct Rng {
    uint64_t state;
    explicit Rng(uint64_t seed) : state(seed) {}
    uint32_t next() {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<uint32_t>(state >> 33);
    }
    int between(int a, int b) { // inclusive, either order, like the game's Random
        if (a == b)
            return a;
        int lo = std::min(a, b), hi = std::max(a, b);
        return lo + static_cast<int>(next() % static_cast<uint32_t>(hi - lo + 1));
    }
    double unit() { return next() / 4294967296.0; }
};

struct Kind {
    int id = 0;
    double length = 0, width = 0, speed = 0;
    std::pair<int, int> factor, single, team, teamSize;
    double defeat = 0;
    // Expected coins back per coin spent on the shot, for each touch of this kind.
    double touchValue = 0;
};

struct Track {
    Path points;
    std::vector<double> cumulative;
    explicit Track(const Path& p) : points(p) {
        cumulative.push_back(0);
        for (size_t i = 1; i < p.size(); ++i)
            cumulative.push_back(cumulative.back() + std::hypot(p[i].x - p[i - 1].x, p[i].y - p[i - 1].y));
    }
};

struct Swimmer {
    const Kind* kind;
    const Track* track;
    double start, speed;
    bool caught = false;
};

struct Pose {
    double x, y, dx, dy; // centre and unit heading
};

bool poseAt(const Swimmer& s, double t, Pose& pose) {
    double d = (t - s.start) * s.speed;
    const Track& tr = *s.track;
    if (d < 0 || d >= tr.cumulative.back())
        return false;
    size_t i = std::upper_bound(tr.cumulative.begin(), tr.cumulative.end(), d) - tr.cumulative.begin();
    const Point& a = tr.points[i - 1];
    const Point& b = tr.points[i];
    double segLen = tr.cumulative[i] - tr.cumulative[i - 1];
    double f = (d - tr.cumulative[i - 1]) / segLen;
    pose = {a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f, (b.x - a.x) / segLen, (b.y - a.y) / segLen};
    return pose.x >= 0 && pose.x <= kDesignWidth && pose.y >= 0 && pose.y <= kDesignHeight;
}

// Coordinates of p in the fish's frame: u along the heading, v across it.
void toBody(const Pose& pose, double px, double py, double& u, double& v) {
    double rx = px - pose.x, ry = py - pose.y;
    u = rx * pose.dx + ry * pose.dy;
    v = -rx * pose.dy + ry * pose.dx;
}

bool circleTouches(const Pose& pose, const Kind& k, double cx, double cy, double r) {
    double u, v;
    toBody(pose, cx, cy, u, v);
    double du = std::max(0.0, std::fabs(u) - k.length / 2), dv = std::max(0.0, std::fabs(v) - k.width / 2);
    return du * du + dv * dv <= r * r;
}

// Distance along the ray (origin o, unit direction d) to the fish's box, or -1.
double rayEntry(const Pose& pose, const Kind& k, double ox, double oy, double dx, double dy) {
    double u0, v0;
    toBody(pose, ox, oy, u0, v0);
    double du = dx * pose.dx + dy * pose.dy, dv = -dx * pose.dy + dy * pose.dx;
    double tMin = 0, tMax = 1e9;
    const double half[2] = {k.length / 2, k.width / 2};
    const double o[2] = {u0, v0}, d[2] = {du, dv};
    for (int a = 0; a < 2; ++a) {
        if (std::fabs(d[a]) < 1e-12) {
            if (std::fabs(o[a]) > half[a])
                return -1;
            continue;
        }
        double t1 = (-half[a] - o[a]) / d[a], t2 = (half[a] - o[a]) / d[a];
        if (t1 > t2)
            std::swap(t1, t2);
        tMin = std::max(tMin, t1);
        tMax = std::min(tMax, t2);
        if (tMin > tMax)
            return -1;
    }
    return tMin;
}

struct Economy {
    int roomRate = 0;
    double heldInterval = 0; // seconds between shots while the finger stays down
    std::map<int, Kind> kinds;
    std::vector<int> roomKinds;
    std::vector<std::pair<int, double>> cannons; // cannon id, net radius
    std::vector<Track> freeTracks;
    std::vector<Formation> formations;
};

void loadEconomy(Economy& e) {
    rapidjson::Document rooms, rules, batteries, bullets, collects;
    ASSERT_TRUE(loadTable("RoomModel.txt", rooms));
    ASSERT_TRUE(loadTable("FishModel.txt", rules));
    ASSERT_TRUE(loadTable("BetteryModel.txt", batteries));
    ASSERT_TRUE(loadTable("BulletModel.txt", bullets));
    ASSERT_TRUE(loadTable("FishCollectModel.txt", collects));
    auto roomRows = rowsById(rooms, "roomId");
    ASSERT_TRUE(roomRows.count(1));
    const rapidjson::Value& room = *roomRows[1];
    e.roomRate = intField(room, "rate");
    ASSERT_GT(e.roomRate, 0);

    // A held finger fires on the first 60 Hz tick after more than the cooldown has passed.
    pugi::xml_document basic;
    ASSERT_TRUE(basic.load_file(configPath("gameBasic.xml").c_str()));
    double cooldown = 0;
    for (pugi::xml_node n : basic.child("Datas").children())
        if (std::string(n.attribute("key").as_string()) == "BULLET_COLD_CD")
            cooldown = n.text().as_double();
    e.heldInterval = (std::floor(cooldown * 60.0 + 1e-6) + 1) / 60.0;

    auto ruleRows = rowsById(rules);
    for (const BodySize& body : kBodies) {
        ASSERT_TRUE(ruleRows.count(body.kind)) << body.kind;
        const rapidjson::Value& r = *ruleRows[body.kind];
        Kind k;
        k.id = body.kind;
        k.length = body.length;
        k.width = body.width;
        k.speed = numField(r, "speed");
        k.factor = splitPair(strField(r, "rate"));
        k.single = splitPair(strField(r, "appearInterval"));
        k.team = splitPair(strField(r, "appearTeamInterval"));
        k.teamSize = splitPair(strField(r, "teamLimit"));
        k.defeat = static_cast<float>(numField(r, "defeatProbability"));
        double catchChance = std::min(1.0, k.defeat / 1.5);
        double meanFactor = (k.factor.first + k.factor.second) / 2.0;
        k.touchValue = catchChance * 10.0 * meanFactor / e.roomRate;
        e.kinds[k.id] = k;
    }
    e.roomKinds = splitList(strField(room, "fishId"));
    for (int id : e.roomKinds)
        ASSERT_TRUE(e.kinds.count(id)) << "no body size for fish " << id;

    auto batteryRows = rowsById(batteries), bulletRows = rowsById(bullets);
    for (int id : splitList(strField(room, "betterys"))) {
        ASSERT_TRUE(batteryRows.count(id));
        int bullet = intField(*batteryRows[id], "bulletId");
        ASSERT_TRUE(bulletRows.count(bullet));
        e.cannons.push_back({id, numField(*bulletRows[bullet], "rang")});
    }

    std::vector<Path> paths;
    ASSERT_TRUE(loadFreePaths(paths));
    for (const Path& p : paths)
        e.freeTracks.emplace_back(p);
    auto collectRows = rowsById(collects);
    for (int id : splitList(strField(room, "fishCollectIds"))) {
        ASSERT_TRUE(collectRows.count(id));
        Formation f;
        ASSERT_TRUE(loadFormation(strField(*collectRows[id], "fileName"), f));
        e.formations.push_back(f);
    }
}

struct RunResult {
    double touchesPerShot = 0;
    double returnRate = 0;
    double fishOnScreen = 0;
};

// AnyFish: a random fish on screen; RichestFish: the best-paying one; Crowd: the fish with the
// most neighbours within a net's reach of it, as a player who aims into shoals does.
enum class Aim { AnyFish, RichestFish, Crowd };
constexpr double kCrowdReach = 60;

struct Play {
    double radius;       // net radius of the cannon in use
    double shotInterval; // seconds between shots
    Aim aim;
    int cycles;
};

// One spawning cycle: 120 s of single fish and shoals (none in the 10 s after a wave), then a
// formation wave; formations are taken in turn, their long-run share of the draws. Caught fish
// leave the sea, so a fast-firing player thins it out and his nets find fewer neighbours.
RunResult simulate(const Economy& e, const Play& play) {
    Rng rng(20261223);
    std::vector<Swimmer> swimmers;
    std::vector<std::unique_ptr<Track>> formationTracks;
    double secondCycle = 0;
    double t0 = 0;
    for (int c = 0; c < play.cycles; ++c) {
        if (c == 1)
            secondCycle = t0;
        const double spawnFrom = t0 + 10, spawnTo = t0 + 120;
        for (int id : e.roomKinds) {
            const Kind& k = e.kinds.at(id);
            // The spawning tick runs every 0.2 s, so an interval of n seconds lasts n + 0.2.
            for (double t = spawnFrom + rng.between(k.single.first, k.single.second) + 0.2; t < spawnTo;
                 t += rng.between(k.single.first, k.single.second) + 0.2) {
                const Track& tr = e.freeTracks[rng.next() % e.freeTracks.size()];
                swimmers.push_back({&k, &tr, t, k.speed});
            }
            if (rng.between(k.team.first, k.team.second) > 0) {
                double t = spawnFrom + rng.between(k.team.first, k.team.second) + 0.2;
                if (t < spawnTo) {
                    const Track& tr = e.freeTracks[rng.next() % e.freeTracks.size()];
                    int n = rng.between(k.teamSize.first, k.teamSize.second);
                    for (int i = 0; i < n; ++i)
                        swimmers.push_back({&k, &tr, t + i * 1.2, k.speed});
                }
            }
        }
        const Formation& f = e.formations[c % e.formations.size()];
        double waveStart = t0 + 120 + 1.7; // the formation fires a second or two into its wave
        for (const FormationLine& line : f.lines) {
            formationTracks.push_back(std::make_unique<Track>(line.points));
            for (int i = 0; i < line.count; ++i)
                swimmers.push_back({&e.kinds.at(line.fishId), formationTracks.back().get(),
                                    waveStart + line.startTime + i * line.betweenTime, line.speed});
        }
        t0 += 120 + f.totalTime;
    }

    double paid = 0, touched = 0, fishSeen = 0;
    long shots = 0;
    const double ox = kDesignWidth / 2, oy = 0;
    std::vector<std::pair<Swimmer*, Pose>> onScreen;
    std::sort(swimmers.begin(), swimmers.end(),
              [](const Swimmer& a, const Swimmer& b) { return a.start < b.start; });
    std::vector<Swimmer*> alive;
    size_t nextToJoin = 0;
    for (double t = 0; t < t0; t += play.shotInterval) {
        while (nextToJoin < swimmers.size() && swimmers[nextToJoin].start <= t)
            alive.push_back(&swimmers[nextToJoin++]);
        alive.erase(std::remove_if(alive.begin(), alive.end(),
                                   [t](const Swimmer* s) {
                                       return s->caught ||
                                              (t - s->start) * s->speed >= s->track->cumulative.back();
                                   }),
                    alive.end());
        onScreen.clear();
        Pose pose;
        for (Swimmer* s : alive)
            if (poseAt(*s, t, pose))
                onScreen.push_back({s, pose});
        if (onScreen.empty())
            continue;
        size_t pick = rng.next() % onScreen.size();
        if (play.aim == Aim::RichestFish) {
            for (size_t i = 0; i < onScreen.size(); ++i)
                if (onScreen[i].first->kind->factor.second > onScreen[pick].first->kind->factor.second)
                    pick = i;
        } else if (play.aim == Aim::Crowd) {
            int most = -1;
            for (size_t i = 0; i < onScreen.size(); ++i) {
                int near = 0;
                for (const auto& other : onScreen)
                    near += std::hypot(other.second.x - onScreen[i].second.x,
                                       other.second.y - onScreen[i].second.y) < kCrowdReach;
                if (near > most) {
                    most = near;
                    pick = i;
                }
            }
        }
        const auto& target = onScreen[pick];
        double dx = target.second.x - ox, dy = target.second.y - oy, len = std::hypot(dx, dy);
        dx /= len;
        dy /= len;
        // The bullet opens its net where it first meets a fish, which need not be the target.
        double best = 1e18;
        for (const auto& f : onScreen) {
            double d = rayEntry(f.second, *f.first->kind, ox, oy, dx, dy);
            if (d >= 0 && d < best)
                best = d;
        }
        double cx = ox + dx * best, cy = oy + dy * best;
        // The first cycle starts from an empty sea: it only fills the sea.
        bool counted = t >= secondCycle;
        if (counted) {
            ++shots;
            fishSeen += onScreen.size();
        }
        for (const auto& f : onScreen) {
            const Kind& k = *f.first->kind;
            if (!circleTouches(f.second, k, cx, cy, play.radius))
                continue;
            if (counted) {
                paid += k.touchValue; // the expected payout keeps the estimate steady
                touched += 1;
            }
            if (rng.unit() < std::min(1.0, k.defeat / 1.5))
                f.first->caught = true;
        }
    }
    RunResult r;
    if (shots > 0) {
        r.touchesPerShot = touched / shots;
        r.returnRate = paid / shots;
        r.fishOnScreen = fishSeen / shots;
    }
    return r;
}

} // namespace

TEST(Economy, EveryFishReturnsTheSameShareOfTheShotPerTouch) {
    // Aiming at big or small fish must not change the return: the catch chance falls as the
    // payout rises, so each touch is worth the same share of the shot whatever the fish.
    Economy e;
    loadEconomy(e);
    double sum = 0;
    for (int id : e.roomKinds)
        sum += e.kinds.at(id).touchValue;
    double mean = sum / e.roomKinds.size();
    for (int id : e.roomKinds) {
        const Kind& k = e.kinds.at(id);
        EXPECT_LE(k.defeat, 1.5) << id << ": a catch chance above one hides value";
        EXPECT_GT(k.defeat, 0) << id << " could never be caught";
        EXPECT_NEAR(k.touchValue, mean, 0.03 * mean) << "fish " << id;
    }
}

TEST(Economy, ReturnPerCannonStaysInTheDesignBand) {
    // The design case: a finger held down, firing as fast as the cooldown allows, aimed into the
    // thickest crowd on screen (the best a player can do: every fish touched is worth the same).
    Economy e;
    loadEconomy(e);
    ASSERT_FALSE(e.cannons.empty());
    std::map<double, RunResult> byRadius; // cannons sharing a net size share a run
    for (const auto& cannon : e.cannons) {
        if (!byRadius.count(cannon.second))
            byRadius[cannon.second] = simulate(e, {cannon.second, e.heldInterval, Aim::Crowd, 120});
        const RunResult& r = byRadius[cannon.second];
        std::printf(
            "cannon %d  net radius %.1f  fish on screen %.1f  touched per shot %.3f  return %.1f %%\n",
            cannon.first, cannon.second, r.fishOnScreen, r.touchesPerShot, 100 * r.returnRate);
        EXPECT_GE(r.returnRate, kLowestReturn) << "cannon " << cannon.first;
        EXPECT_LE(r.returnRate, kHighestReturn) << "cannon " << cannon.first;
    }
}

TEST(Economy, NoPlayingStyleBeatsTheHouse) {
    // Firing slowly leaves a fuller sea (fewer fish caught away), so nets find more neighbours;
    // chasing the richest fish, or any fish, finds lonelier targets than aiming into crowds. None
    // may overturn the house edge.
    Economy e;
    loadEconomy(e);
    std::vector<double> nets = {e.cannons.front().second};
    if (e.cannons.back().second != nets.front())
        nets.push_back(e.cannons.back().second);
    for (double radius : nets) {
        const struct {
            const char* name;
            Play play;
        } styles[] = {
            {"one shot a second", {radius, 1.0, Aim::AnyFish, 120}},
            {"held finger, always the richest fish", {radius, e.heldInterval, Aim::RichestFish, 120}},
            {"held finger, any fish", {radius, e.heldInterval, Aim::AnyFish, 120}},
        };
        for (const auto& style : styles) {
            RunResult r = simulate(e, style.play);
            std::printf("%s, net radius %.1f: fish on screen %.1f  touched per shot %.3f  return %.1f %%\n",
                        style.name, radius, r.fishOnScreen, r.touchesPerShot, 100 * r.returnRate);
            EXPECT_LE(r.returnRate, kHighestStyleReturn) << style.name << ", net " << radius;
            EXPECT_GE(r.returnRate, kLowestStyleReturn) << style.name << ", net " << radius;
        }
    }
}

namespace {

// Next element sibling of a plist <key> with the given text inside `dict`.
pugi::xml_node plistValue(pugi::xml_node dict, const char* key) {
    for (pugi::xml_node k = dict.child("key"); k; k = k.next_sibling("key"))
        if (std::string(k.text().get()) == key)
            return k.next_sibling();
    return {};
}

bool parsePoint(const char* text, double& x, double& y) {
    return std::sscanf(text, " { %lf , %lf }", &x, &y) == 2;
}

} // namespace

TEST(Economy, ShapesMatchTheModel) {
    // When the art has been generated into this build tree, its fish outlines must keep the
    // length and area the economy was designed with, or the figures in the note no longer hold.
    const std::string file = std::string(REEFSHOT_BINARY_DIR) + "/Resources/animation/fishshapedef.plist";
    if (!std::filesystem::exists(file))
        GTEST_SKIP() << "art not generated in this build tree";
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file(file.c_str()));
    pugi::xml_node bodies = plistValue(doc.child("plist").child("dict"), "bodies");
    ASSERT_TRUE(bodies);
    for (const BodySize& body : kBodies) {
        char name[32];
        std::snprintf(name, sizeof name, "fish_%04d_01", body.kind);
        pugi::xml_node def = plistValue(bodies, name);
        ASSERT_TRUE(def) << name;
        double minY = 1e9, maxY = -1e9, area = 0;
        for (pugi::xml_node fixture : plistValue(def, "fixtures").children("dict")) {
            for (pugi::xml_node polygon : plistValue(fixture, "polygons").children("array")) {
                std::vector<Point> pts;
                for (pugi::xml_node p : polygon.children("string")) {
                    Point pt;
                    ASSERT_TRUE(parsePoint(p.text().get(), pt.x, pt.y)) << name;
                    pts.push_back(pt);
                    minY = std::min(minY, pt.y);
                    maxY = std::max(maxY, pt.y);
                }
                double twice = 0;
                for (size_t i = 0; i < pts.size(); ++i) {
                    const Point& a = pts[i];
                    const Point& b = pts[(i + 1) % pts.size()];
                    twice += a.x * b.y - b.x * a.y;
                }
                area += std::fabs(twice) / 2;
            }
        }
        double length = maxY - minY; // fish are drawn nose up
        EXPECT_NEAR(length, body.length, 0.1 * body.length) << name;
        EXPECT_NEAR(area, body.length * body.width, 0.15 * body.length * body.width) << name;
    }
}
