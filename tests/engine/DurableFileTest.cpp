// The one write, read and keep-aside of the files the game keeps.
#include "engine/io/DurableFile.h"
#include "engine/base/Log.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

using namespace eng;

namespace {

// A file that cannot be opened reads as an empty string, just like an empty file, so the tests
// compare with text that is not empty.
std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Sorted, because readdir promises no order. A folder that cannot be opened gives an empty list.
std::vector<std::string> namesIn(const std::string& folder) {
    std::vector<std::string> names;
    if (DIR* dir = opendir(folder.c_str())) {
        while (dirent* e = readdir(dir))
            if (std::strcmp(e->d_name, ".") && std::strcmp(e->d_name, ".."))
                names.push_back(e->d_name);
        closedir(dir);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Gives each test its own new folder and gathers the log lines written meanwhile, so that both the
// files left behind and the messages can be checked.
struct DurableFile : ::testing::Test {
    void SetUp() override {
        char tmpl[] = "/tmp/reefshot-durable-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        folder = tmpl;
        setLogSink([this](LogLevel, const std::string& line) { lines.push_back(line); });
    }
    void TearDown() override {
        // The fault and the log sink are set through free functions and outlast a test. Both are
        // cleared here, even after a failed assertion, since a leftover fault would fail later
        // writes and the sink points into this fixture.
        setWriteFaultForTesting(nullptr);
        setLogSink(nullptr);
        ASSERT_EQ(std::system(("rm -rf '" + folder + "'").c_str()), 0);
    }
    // Counts the lines that contain the text, not how often it occurs in them.
    int logged(const char* needle) const {
        return static_cast<int>(std::count_if(lines.begin(), lines.end(), [needle](const std::string& l) {
            return l.find(needle) != std::string::npos;
        }));
    }
    std::string file(const char* name) { return folder + "/" + name; }
    std::string folder;
    std::vector<std::string> lines;
};

TEST_F(DurableFile, AFailedStepLeavesTheOldFileAndNoTemporaryAndIsLoggedOnceUntilItRecovers) {
    const std::string path = file("kept.txt");
    ASSERT_TRUE(writeFileDurably(path, "old"));
    for (const char* failing : {"open", "write", "fsync", "rename"}) {
        SCOPED_TRACE(failing);
        // The hook is asked at each step of a write: a non-zero errno makes that step fail, 0 lets
        // it go on. With "fsync", open and write succeed first, so a temporary file exists and has
        // to be removed again.
        setWriteFaultForTesting([failing](const char* step, const std::string&) {
            return std::strcmp(step, failing) == 0 ? ENOSPC : 0;
        });
        std::string why;
        EXPECT_FALSE(writeFileDurably(path, "new", &why));
        EXPECT_THAT(why, ::testing::HasSubstr(failing));
        EXPECT_EQ(slurp(path), "old");
        EXPECT_EQ(namesIn(folder), std::vector<std::string>{"kept.txt"}) << "no temporary left";
        EXPECT_TRUE(lastWriteFailed(path));
    }
    setWriteFaultForTesting(nullptr);
    EXPECT_TRUE(writeFileDurably(path, "new"));
    EXPECT_EQ(slurp(path), "new");
    EXPECT_FALSE(lastWriteFailed(path));
    // Four writes in a row failed, yet only the first is logged; the first good write after them
    // adds the single recovery line.
    EXPECT_EQ(logged("cannot write"), 1);
    EXPECT_EQ(logged("written again"), 1);
}

// The limit is inclusive: the five bytes of "good" are read with a limit of 5 and refused with 4.
// A link is judged as itself and not by its target, so the dangling one is NotRegular rather than
// Missing.
TEST_F(DurableFile, AReadTakesOnlyARegularFileOfASaneSize) {
    std::ofstream(file("good")) << "12345";
    mkdir(file("folder").c_str(), 0700);
    mkfifo(file("pipe").c_str(), 0600);
    symlink(file("good").c_str(), file("link").c_str());
    symlink(file("nowhere").c_str(), file("dangling").c_str());
    struct Case {
        const char* name;
        std::size_t limit;
        KeptFileRead expected;
    } cases[] = {
        {"good", 5, KeptFileRead::Ok},           {"good", 4, KeptFileRead::TooLarge},
        {"absent", 100, KeptFileRead::Missing},  {"folder", 100, KeptFileRead::NotRegular},
        {"pipe", 100, KeptFileRead::NotRegular}, // and it never blocks
        {"link", 100, KeptFileRead::NotRegular}, {"dangling", 100, KeptFileRead::NotRegular},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts filled, to show that a refused read empties the output instead of leaving old
        // bytes in it.
        std::string out = "stale";
        EXPECT_EQ(readKeptFile(file(c.name), c.limit, out), c.expected);
        EXPECT_EQ(out, c.expected == KeptFileRead::Ok ? "12345" : "");
    }
}

TEST_F(DurableFile, ADamagedThingIsKeptUnderAFreeNameAndNoEarlierCopyIsEverOverwritten) {
    const std::string path = file("save");
    // Copies up to .damaged.1000 are there already: the next goes on past them.
    std::ofstream(path + ".damaged") << "first";
    // The first copy carries no number and the second is .damaged.2, so filling 2 to 1000 makes
    // 1001 the first free name.
    for (int n = 2; n <= 1000; ++n)
        std::ofstream(path + ".damaged." + std::to_string(n)) << n;
    std::ofstream(path) << "broken";
    std::string keptAs;
    ASSERT_TRUE(keepDamaged(path, keptAs));
    EXPECT_EQ(keptAs, path + ".damaged.1001");
    EXPECT_EQ(slurp(keptAs), "broken");
    EXPECT_EQ(slurp(path + ".damaged"), "first");
    EXPECT_EQ(slurp(path + ".damaged.1000"), "1000");

    // What is not a regular file moves aside whole, and the name is free for a good file again.
    struct Case {
        const char* what;
        void (*make)(const std::string&);
    } cases[] = {
        {"folder", [](const std::string& p) { mkdir(p.c_str(), 0700); }},
        {"pipe", [](const std::string& p) { mkfifo(p.c_str(), 0600); }},
        {"dangling link", [](const std::string& p) { symlink("/nowhere/at/all", p.c_str()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string other = file(c.what);
        c.make(other);
        ASSERT_TRUE(keepDamaged(other, keptAs));
        EXPECT_EQ(keptAs, other + ".damaged");
        // lstat looks at the name itself. stat would follow the dangling link and fail even where
        // the link is present, proving nothing about either name.
        struct stat st {};
        EXPECT_NE(lstat(other.c_str(), &st), 0) << "the name is free";
        EXPECT_EQ(lstat(keptAs.c_str(), &st), 0);
    }
    // With nothing to move, the call reports failure.
    EXPECT_FALSE(keepDamaged(file("absent"), keptAs));
}

} // namespace
