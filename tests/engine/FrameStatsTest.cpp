#include "EngineFixture.h"

#include "engine/io/FileUtils.h"
#include "engine/render/TextRasterizer.h"
#include "engine/runtime/FrameStats.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

using namespace eng;

namespace {

// A running total that is never reset; a frame's figure is the growth within it.
long long g_fakeAllocations = 0;
long long fakeCounter() { return g_fakeAllocations; }

class FrameStatsTest : public EngineFixture {
protected:
    void TearDown() override {
        FrameStats::setAllocationCounter(nullptr);
        FrameStats::get().writeLinesTo(nullptr);
        EngineFixture::TearDown();
    }
};

// One frame's record: the writes, allocations, texts rasterised and files read inside it, and
// physics (timed by the game inside the update) counted apart from the update rather than twice.
TEST_F(FrameStatsTest, AFrameRecordsItsWritesAllocationsAndPhysicsApart) {
    FrameStats::setAllocationCounter(&fakeCounter);
    char path[] = "/tmp/reefshot-framestats-XXXXXX";
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    ::close(fd);
    ASSERT_TRUE(FrameStats::get().writeLinesTo(path));

    const std::string self = path;
    scene->schedule(
        [self](float) {
            g_fakeAllocations += 3;
            FrameStats::countWrite();
            FrameStats::countWrite();
            // Far longer than the update's own work on any machine, so what is left of the update
            // after physics is taken out is exactly nothing.
            FrameStats::get().addPhase(FramePhase::Physics, 5.0);
            FileUtils::getInstance()->getDataFromFile(self);
            RasterizedText text;
            TextRasterizer::rasterize("42", TextStyle(), text);
        },
        "busy");
    frames(2);
    const FrameRecord& f = FrameStats::get().last();
    EXPECT_EQ(f.writes, 2);
    EXPECT_EQ(f.allocations, 3);
    EXPECT_EQ(f.textsRasterized, 1);
    EXPECT_EQ(f.filesRead, 1);
    EXPECT_DOUBLE_EQ(f.phase[static_cast<int>(FramePhase::Physics)], 5.0);
    EXPECT_DOUBLE_EQ(f.phase[static_cast<int>(FramePhase::Update)], 0.0) << "physics is not also update";
    EXPECT_GE(f.work, 5.0);

    FrameStats::get().writeLinesTo(nullptr); // closes the file
    std::ifstream in(path);
    std::string header, line;
    std::getline(in, header);
    EXPECT_EQ(header.rfind(
                  "# frame work_ms input_ms update_ms physics_ms draw_ms present_ms writes allocations", 0),
              0u);
    int lines = 0;
    std::string last;
    while (std::getline(in, line)) {
        ++lines;
        last = line;
    }
    EXPECT_EQ(lines, 2);
    std::istringstream fields(last);
    double v[11] = {};
    for (double& x : v)
        fields >> x;
    EXPECT_FALSE(fields.fail()) << last;
    EXPECT_NEAR(v[4], 5000.0, 1e-3) << "physics in milliseconds";
    EXPECT_EQ(v[7], 2);
    EXPECT_EQ(v[8], 3);
    EXPECT_EQ(v[9], 1) << "texts rasterised";
    EXPECT_EQ(v[10], 1) << "files read";
    std::remove(path);
}

// The statistics line's p99 reads the last frames only, slowest first.
TEST_F(FrameStatsTest, PercentilesComeFromTheLastFrames) {
    int frame = 0;
    scene->schedule(
        [&frame](float) { FrameStats::get().addPhase(FramePhase::Physics, 0.001 * (++frame % 100)); },
        "ramp");
    frames(100); // 1, 2, ... 99, 0 ms of physics
    // The frames spread evenly over 0 to 99 ms, so the median is near 50. The tolerance leaves
    // room for the real work of a frame.
    EXPECT_NEAR(FrameStats::get().workPercentile(0.5, 100), 0.050, 0.0015);
    EXPECT_NEAR(FrameStats::get().workPercentile(0.99, 100), 0.098, 0.0015);
    // Among ten samples p99 is the slowest, 99 ms; among a hundred it was the second slowest, 98.
    EXPECT_NEAR(FrameStats::get().workPercentile(0.99, 10), 0.099, 0.0015)
        << "only the last ten: 91..99 and 0";
}

} // namespace
