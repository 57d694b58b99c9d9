// Loading every data table, the free paths and the formations, beside the bare parse of the same bytes.
#include "data/JsonDataUtil.h"
#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"

#include <benchmark/benchmark.h>
#include <pugixml.hpp>
#include <rapidjson/document.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// File names without folder or extension. generate() fetches each one's fields with extra.at(),
// which throws for a name that has no entry there.
const char* const kTables[] = {"BetteryModel", "BulletModel",    "CFishModel",     "FishCollectModel",
                               "RoomModel",    "FishGroupModel", "PlayerModel",    "FishModel",
                               "ShopModel",    "DailyTaskModel", "DailyLoginModel"};

// Overwrites an existing file. Binary mode keeps line ends as written, so the sizes are the same
// on each platform.
void put(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// Argument 0: a generated data set larger than the game's; 1: the build's own configs (skipped
// when the build has none).
struct DataSet {
    // Becomes the file layer's resource root; the names in both lists are relative to it.
    std::string root;
    std::vector<std::string> jsonFiles;
    // The free paths come first and the formations after them; BM_FormationsBareParse relies on
    // this order.
    std::vector<std::string> xmlFiles;
    bool present = true;

    // The tables and the free paths have fixed names, but the formation files are named by the
    // set's own FishCollectModel records, so that table is loaded here to complete the list.
    explicit DataSet(bool shipped) {
        if (shipped) {
            root = std::string(REEFSHOT_BINARY_DIR) + "/Resources";
            // One table and the free paths file stand for the whole set.
            present = fs::exists(root + "/configs/datas/FishModel.txt") &&
                      fs::exists(root + "/configs/fishpath.xml");
        } else {
            root = (fs::temp_directory_path() / "reefshot-bench-data").string();
            generate();
        }
        for (const char* t : kTables)
            jsonFiles.push_back(std::string("configs/datas/") + t + ".txt");
        xmlFiles.push_back("configs/fishpath.xml");
        FishCollectModelConfig collects;
        // The root is shared by the whole process and must point at this set before init() reads
        // the table from it.
        eng::FileUtils::getInstance()->setResourceRoot(root);
        collects.init();
        // With the generated set, 30 records give configs/formation1.xml to
        // configs/formation30.xml, which makes 31 XML files with the free paths.
        for (const auto& [id, record] : collects.m_datas)
            xmlFiles.push_back("configs/" + record.fileName + ".xml");
    }

    void generate() {
        // The fixed seed repeats the same points on every run with the same standard library, so
        // timings stay comparable.
        std::mt19937 gen(11);
        auto num = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(gen); };
        // Each table with the keys its records read, values of the right kinds.
        const std::map<std::string, std::string> extra = {
            {"BetteryModel", "\"reslId\": \"cannon\", \"bulletId\": 3"},
            {"BulletModel", "\"speed\": 300.5, \"rang\": 60, \"reslId\": \"bullet\", \"netId\": \"net\""},
            {"CFishModel",
             "\"picture\": \"fish.png\", \"rate\": \"12\", \"Number\": 4, \"name\": \"clown\", "
             "\"reslId\": 3, \"glodpicture\": \"coin\", \"intro\": \"a fish\", \"explosion\": 0"},
            {"FishCollectModel", "\"appearInterval\": \"30_60\", \"type\": 1, \"fishGroup\": \"g\", "
                                 "\"startOffsetX\": 10.5, \"startOffsetY\": 0, \"fishstaytime\": 30"},
            {"RoomModel", "\"fishCollectIds\": \"1|2|3|4|5\", \"fishId\": \"1001|1002|1003|1004|1005|1006\", "
                          "\"goldenLimit\": \"100\", \"lessProfitRate\": 0.9, \"maxProfitRate\": 1.2, "
                          "\"betterys\": \"1|2|3|4|5\", \"name\": \"reef\", \"normalProfitRate\": 1, "
                          "\"picture\": \"r.png\", "
                          "\"rate\": 10, \"screen\": 5000, \"seconds\": 10, \"state\": 1, \"passion\": 3, "
                          "\"passionseconds\": 20"},
            {"FishGroupModel", "\"fishId\": 1001, \"delay\": 2000, \"speed\": 50, \"birthX\": 1, \"birthY\": "
                               "2, \"walkAngle\": \"30\""},
            {"PlayerModel", "\"lv\": 3, \"speed\": 1200, \"gold\": 500, \"name\": \"Sailor\""},
            {"FishModel", "\"reslId\": 3, \"name\": \"clown\", \"explosion\": 0, \"lessUseBullet\": \"1\", "
                          "\"rate\": \"2_8\", "
                          "\"hitProbability\": 0.5, \"defeatProbability\": 0.4, \"teamLimit\": \"3_6\", "
                          "\"appearTeamInterval\": \"20_40\", \"speed\": 60, \"appearInterval\": \"3_9\", "
                          "\"delivery\": \"d\", \"exp\": 4, \"energy\": 2"},
            {"ShopModel",
             "\"min\": \"1\", \"type\": 1, \"channel\": 2, \"sdkid\": \"s\", \"love\": \"l\", \"rmb\": 600, "
             "\"gold\": \"12\", \"picture\": \"p.png\", \"chargecode\": 30000812345601, \"code\": \"c\""},
            {"DailyTaskModel", "\"fishId\": 1003, \"num\": 20, \"golden\": 800"},
            {"DailyLoginModel", "\"gold\": 1000"},
        };
        for (const char* t : kTables) {
            std::ostringstream json;
            json << "[";
            const bool rooms = std::string(t) == "RoomModel";
            // Two tables of 60 records and nine of 30 make 390 records in all.
            const int count = std::string(t) == "FishModel" || std::string(t) == "CFishModel" ? 60 : 30;
            for (int i = 1; i <= count; ++i) {
                // The separator goes before every record but the first, as JSON allows no trailing
                // comma. Rooms carry their number under roomId, the other tables under id.
                json << (i > 1 ? ",\n" : "") << "{\"" << (rooms ? "roomId" : "id") << "\": " << i << ", "
                     << extra.at(t);
                // The name differs per record, so it cannot sit in the shared text above. It must
                // match the formation files written at the end of this function.
                if (std::string(t) == "FishCollectModel")
                    json << ", \"fileName\": \"formation" << i << "\"";
                json << "}";
            }
            json << "]";
            put(fs::path(root) / "configs/datas" / (std::string(t) + ".txt"), json.str());
        }
        std::ostringstream paths;
        paths << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Paths>\n";
        // 120 paths of 100 points, 12,000 in all; x may fall below 0 or above 5,000, while y stays
        // from 0 to 5,000.
        for (int p = 0; p < 120; ++p) {
            paths << " <Path>\n";
            for (int i = 0; i < 100; ++i)
                paths << "  <Point x=\"" << num(-500, 5500) << "\" y=\"" << num(0, 5000) << "\"/>\n";
            paths << " </Path>\n";
        }
        put(fs::path(root) / "configs/fishpath.xml", paths.str() + "</Paths>\n");
        // 30 files to match the 30 FishCollectModel records. Each has 12 lines of 40 points, so
        // 480 points a file and 14,400 altogether.
        for (int f = 1; f <= 30; ++f) {
            std::ostringstream xml;
            xml << "<Paths total_time=\"40\">\n";
            for (int line = 0; line < 12; ++line) {
                xml << " <Fish fish_id=\"" << 1001 + line << "\" numcount=\"8\" speed=\"120\" start_time=\""
                    << line << "\" between_time=\"0.5\">\n";
                for (int i = 0; i < 40; ++i)
                    xml << "  <Point x=\"" << num(0, 5000) << "\" y=\"" << num(0, 5000) << "\"/>\n";
                xml << " </Fish>\n";
            }
            put(fs::path(root) / ("configs/formation" + std::to_string(f) + ".xml"),
                xml.str() + "</Paths>\n");
        }
    }
};

// Both sets are built on the first call, whichever argument it has, and kept for the later
// benchmarks. Callers fetch their set before the timed loop, so writing the files is not measured.
// Null means the run was already marked as skipped and the caller just returns.
DataSet* dataSet(benchmark::State& state) {
    static DataSet generated(false);
    static DataSet shipped(true);
    DataSet* set = state.range(0) ? &shipped : &generated;
    if (!set->present) {
        state.SkipWithError("no configs in this build");
        return nullptr;
    }
    // Set on every call, because the previous benchmark may have used the other set, and building
    // the sets leaves the root at the shipped one.
    eng::FileUtils::getInstance()->setResourceRoot(set->root);
    return set;
}

// The floor of every pair: the files read the same way and parsed into documents thrown away.
void bareParse(const std::vector<std::string>& json, const std::vector<std::string>& xml) {
    eng::FileUtils* files = eng::FileUtils::getInstance();
    for (const std::string& name : json) {
        const std::vector<uint8_t> bytes = files->getDataFromFile(name);
        rapidjson::Document doc;
        // The length is passed because file bytes carry no terminating NUL.
        doc.Parse(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        // Using a result of the parse keeps the compiler from dropping the work; the XML loop does
        // the same.
        benchmark::DoNotOptimize(doc.IsArray());
    }
    for (const std::string& name : xml) {
        const std::vector<uint8_t> bytes = files->getDataFromFile(name);
        pugi::xml_document doc;
        doc.load_buffer(bytes.data(), bytes.size());
        benchmark::DoNotOptimize(doc.first_child());
    }
}

void BM_LoadAllTables(benchmark::State& state) {
    if (!dataSet(state))
        return;
    // Swallows log lines during the loads, so that writing them does not count in the time.
    eng::setLogSink([](eng::LogLevel, const std::string&) {});
    for (auto _ : state) {
        JsonDataUtil* data = JsonDataUtil::getInstance();
        if (!data) {
            state.SkipWithError("the data set does not load");
            // SkipWithError does not leave the loop by itself. A break rather than a return still
            // reaches the line that resets the log sink.
            break;
        }
        benchmark::DoNotOptimize(data->m_fishModelConfig.m_datas.size());
        // Dropping the instance makes the next pass load everything again instead of finding it
        // ready; the teardown is therefore part of the measured time.
        JsonDataUtil::DestoryInstance();
    }
    eng::setLogSink(nullptr);
}
// The argument picks the set in dataSet: 0 generated, 1 shipped.
BENCHMARK(BM_LoadAllTables)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_BareParseOfTheSameBytes(benchmark::State& state) {
    const DataSet* set = dataSet(state);
    if (!set)
        return;
    // For the generated set this is 42 files: 11 tables and 31 XML files. What BM_LoadAllTables
    // takes beyond this is the cost of turning documents into records.
    for (auto _ : state)
        bareParse(set->jsonFiles, set->xmlFiles);
}
BENCHMARK(BM_BareParseOfTheSameBytes)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The same split in three, to show where the time over the floor goes.
void BM_JsonTablesOnly(benchmark::State& state) {
    if (!dataSet(state))
        return;
    for (auto _ : state) {
        // Declared inside the loop so each pass fills empty tables; building and destroying them
        // is timed too.
        BatteryModelConfig a;
        BulletModelConfig b;
        CFishModelConfig c;
        FishCollectModelConfig d;
        RoomModelConfig e;
        FishGroupModelConfig f;
        PlayerModelConfig g;
        FishModelConfig h;
        ShopModelConfig i;
        DailyTaskModelConfig j;
        DailyLoginConfig k;
        // The && chain goes on only while init() returns true, so the time covers all eleven
        // tables when each one loads.
        benchmark::DoNotOptimize(a.init() && b.init() && c.init() && d.init() && e.init() && f.init() &&
                                 g.init() && h.init() && i.init() && j.init() && k.init());
    }
}
BENCHMARK(BM_JsonTablesOnly)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_JsonTablesBareParse(benchmark::State& state) {
    const DataSet* set = dataSet(state);
    if (!set)
        return;
    // An empty XML list leaves just the tables, the counterpart of BM_JsonTablesOnly.
    for (auto _ : state)
        bareParse(set->jsonFiles, {});
}
BENCHMARK(BM_JsonTablesBareParse)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_FreePathsOnly(benchmark::State& state) {
    if (!dataSet(state))
        return;
    for (auto _ : state) {
        FishPathConfig paths;
        // The path object is new in each pass, so no points carry over from the one before.
        benchmark::DoNotOptimize(paths.init(eng::Size(1136, 640)));
    }
}
BENCHMARK(BM_FreePathsOnly)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_FreePathsBareParse(benchmark::State& state) {
    // Only the check and the root it sets are needed, as the free paths have the same name in both
    // sets.
    if (!dataSet(state))
        return;
    for (auto _ : state)
        bareParse({}, {"configs/fishpath.xml"});
}
BENCHMARK(BM_FreePathsBareParse)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_FormationsOnly(benchmark::State& state) {
    if (!dataSet(state))
        return;
    // Loaded once before timing: the formations take these records as input, and reading their
    // table belongs to the JSON benchmarks.
    FishCollectModelConfig records;
    records.init();
    for (auto _ : state) {
        FishCollectConfig formations;
        benchmark::DoNotOptimize(formations.init(records, eng::Size(1136, 640)));
    }
}
BENCHMARK(BM_FormationsOnly)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_FormationsBareParse(benchmark::State& state) {
    const DataSet* set = dataSet(state);
    if (!set)
        return;
    // Skips configs/fishpath.xml at the front; the generated set leaves 30 of its 31 names.
    const std::vector<std::string> formations(set->xmlFiles.begin() + 1, set->xmlFiles.end());
    for (auto _ : state)
        bareParse({}, formations);
}
BENCHMARK(BM_FormationsBareParse)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
