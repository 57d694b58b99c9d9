/*
 * Checks how the game finds and reads its files, parses property lists and keeps its settings.
 * Tests run in a temporary folder that serves as resource root and holds the writable path, with
 * log lines captured so that the number of messages can be checked as well as the results.
 * FileUtils and UserDefault are shared instances: settings are loaded when UserDefault is next
 * created, so tests destroy it to force a reload from disk. Bad input is expected to end in
 * defaults or an empty result and one log line, not in a crash.
 */
#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/io/PlistReader.h"
#include "engine/io/UserDefault.h"
#include "engine/runtime/Clock.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

using namespace eng;

namespace {

std::string makeTempDir() {
    char tmpl[] = "/tmp/reefshot-io-XXXXXX";
    const char* dir = ::mkdtemp(tmpl);
    return dir ? dir : "/tmp";
}

// The path needs a folder part, which is created first because an ofstream does not make folders.
// Without a slash the whole name would be made a folder.
void writeFile(const std::string& path, const std::string& text) {
    const size_t slash = path.rfind('/');
    FileUtils::getInstance()->createDirectory(path.substr(0, slash));
    std::ofstream(path, std::ios::binary) << text;
}

struct MemorySource : FileSource {
    std::map<std::string, std::string> files;
    bool exists(const std::string& p) const override { return files.count(p) > 0; }
    bool read(const std::string& p, std::vector<uint8_t>& out) const override {
        auto it = files.find(p);
        if (it == files.end())
            return false;
        out.assign(it->second.begin(), it->second.end());
        return true;
    }
};

class IoTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = makeTempDir();
        FileUtils::getInstance()->setResourceRoot(root);
        FileUtils::getInstance()->setWritablePath(root + "/writable");
        // Installed last, so what the setup itself logs is not counted in tests that expect
        // exactly one line.
        setLogSink([this](LogLevel, const std::string& line) { logLines.push_back(line); });
    }
    void TearDown() override {
        setLogSink(nullptr);
        // Settings go first, while FileUtils and the folder still exist, because destroying them
        // may yet write a flush that was held back.
        UserDefault::destroyInstance();
        FileUtils::destroyInstance();
        std::system(("rm -rf '" + root + "'").c_str());
    }
    std::string root;
    std::vector<std::string> logLines;
};

TEST_F(IoTest, SearchPathsAreTriedInOrderBeforeTheBareName) {
    writeFile(root + "/image/a.png", "image a");
    writeFile(root + "/image/game/a.png", "game a");
    writeFile(root + "/image/game/c.png", "game c");
    writeFile(root + "/b.png", "root b");
    FileUtils* fu = FileUtils::getInstance();
    // A search path works with or without its trailing slash. a.png lies in both folders and comes
    // from the first, c.png only in the second, and b.png in neither, so it is found under its
    // bare name.
    fu->setSearchPaths({"image", "image/game/"});
    EXPECT_EQ(fu->resolve("a.png"), "image/a.png");
    EXPECT_EQ(fu->resolve("c.png"), "image/game/c.png");
    EXPECT_EQ(fu->resolve("b.png"), "b.png");
    EXPECT_EQ(fu->resolve("missing.png"), "");
    EXPECT_EQ(fu->getStringFromFile("a.png"), "image a");
    EXPECT_EQ(fu->getStringFromFile(root + "/image/game/a.png"), "game a")
        << "absolute paths are read directly";
    // This path leads out of the root and back in to a b.png that does exist, so the refusal is
    // due to the climb and not to a missing file.
    EXPECT_FALSE(fu->isFileExist("../" + root.substr(root.rfind('/') + 1) + "/b.png"))
        << "names may not climb out of the resource root";
}

TEST_F(IoTest, ASourceInFrontAnswersBeforeThePlainFolder) {
    writeFile(root + "/configs/x.txt", "plain");
    writeFile(root + "/configs/only-plain.txt", "plain only");
    auto pack = std::make_shared<MemorySource>();
    // The source is asked by the name relative to the resource root, the same one the plain folder
    // uses.
    pack->files["configs/x.txt"] = "packed";
    FileUtils* fu = FileUtils::getInstance();
    fu->addSource(pack);
    EXPECT_EQ(fu->getStringFromFile("configs/x.txt"), "packed");
    EXPECT_EQ(fu->getStringFromFile("configs/only-plain.txt"), "plain only");
    fu->removeSource(pack);
    // The plain text comes back at once, so the packed bytes read earlier must not be remembered
    // past the source's removal.
    EXPECT_EQ(fu->getStringFromFile("configs/x.txt"), "plain");
}

TEST_F(IoTest, PlistValuesOfEveryKind) {
    const std::string text = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist SYSTEM "plist.dtd">
<plist version="1.0"><dict>
  <key>frames</key><dict>
    <key>fish_01.png</key><dict><key>frame</key><string>{{2,4},{30,40}}</string><key>rotated</key><true/></dict>
  </dict>
  <key>list</key><array><integer>-3</integer><real>2.5</real><false/></array>
  <key>when</key><date>2024-01-01T00:00:00Z</date>
</dict></plist>)";
    ValueMap root = PlistReader::readBuffer(text.data(), text.size(), "test.plist");
    const ValueMap& frame = root["frames"].asValueMap().at("fish_01.png").asValueMap();
    float x, y, w, h;
    // The notation is {{x,y},{width,height}}, so {{2,4},{30,40}} gives 2, 4, 30, 40 in that order.
    ASSERT_TRUE(PlistReader::parseRect(frame.at("frame").asString(), x, y, w, h));
    EXPECT_EQ((std::vector<float>{x, y, w, h}), (std::vector<float>{2, 4, 30, 40}));
    EXPECT_TRUE(frame.at("rotated").asBool());
    const ValueVector& list = root["list"].asValueVector();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].asInt(), -3);
    EXPECT_DOUBLE_EQ(list[1].asDouble(), 2.5);
    EXPECT_FALSE(list[2].asBool());
    // A date is kept as its text and not converted.
    EXPECT_EQ(root["when"].asString(), "2024-01-01T00:00:00Z");
    EXPECT_TRUE(logLines.empty());
}

TEST_F(IoTest, MalformedPlistGivesAnEmptyMapAndOneLineNamingTheFile) {
    const char* cases[] = {
        "<plist><dict><key>a</key><string>x</dict></plist>", // broken XML
        "<plist><array><string>x</string></array></plist>",  // no root dictionary
        "<plist><dict><key>a</key></dict></plist>",          // key without value
        "<plist><dict><string>x</string></dict></plist>",    // value without key
        "<plist><dict><key>n</key><integer>ten</integer></dict></plist>",
        "<plist><dict><key>n</key><blob/></dict></plist>", // unknown element
        "",
    };
    for (const char* text : cases) {
        logLines.clear();
        // One fault spoils the whole document: the map comes back empty, with no entries read
        // before the fault. "ten" as an integer counts as a fault too and is not read as 0.
        EXPECT_TRUE(PlistReader::readBuffer(text, std::strlen(text), "animation/bad.plist").empty()) << text;
        ASSERT_EQ(logLines.size(), 1u) << text;
        EXPECT_THAT(logLines[0], ::testing::HasSubstr("animation/bad.plist")) << text;
    }
    logLines.clear();
    EXPECT_TRUE(PlistReader::readFile("animation/missing.plist").empty());
    ASSERT_EQ(logLines.size(), 1u);
    EXPECT_THAT(logLines[0], ::testing::HasSubstr("animation/missing.plist"));
}

// The arrays are properly closed and sit under a key, so depth is the only ground for refusal. A
// reader recursing once per level without a limit could run out of stack on such input.
TEST_F(IoTest, PlistNestingTooDeepIsRefusedNotRecursedForever) {
    std::string text = "<plist><dict><key>a</key>";
    for (int i = 0; i < 5000; ++i)
        text += "<array>";
    for (int i = 0; i < 5000; ++i)
        text += "</array>";
    text += "</dict></plist>";
    EXPECT_TRUE(PlistReader::readBuffer(text.data(), text.size(), "deep.plist").empty());
    EXPECT_EQ(logLines.size(), 1u);
}

// Spaces around the numbers are accepted, but a point needs exactly two numbers: {1} and {1,2,3}
// both fail. A rect fails as soon as one of its halves is no valid point, as {3} is here.
TEST_F(IoTest, PointAndRectNotation) {
    struct Case {
        const char* text;
        bool ok;
    } points[] = {
        {"{3,-4.5}", true}, {"{ 1 , 2 }", true}, {"{1}", false}, {"{a,b}", false}, {"{1,2,3}", false}};
    for (const Case& c : points) {
        float x = 0, y = 0;
        EXPECT_EQ(PlistReader::parsePoint(c.text, x, y), c.ok) << c.text;
    }
    float x, y, w, h;
    EXPECT_FALSE(PlistReader::parseRect("{{1,2},{3}}", x, y, w, h));
}

TEST_F(IoTest, SettingsSurviveAFlushAndReloadAndBadValuesReadAsDefaults) {
    UserDefault* ud = UserDefault::getInstance();
    // An absent key reads as 0 unless the caller names another default.
    EXPECT_EQ(ud->getIntegerForKey("AudioStatus"), 0);
    EXPECT_EQ(ud->getIntegerForKey("day", 7), 7);
    ud->setIntegerForKey("AudioStatus", 1);
    ud->setBoolForKey("music", true);
    ud->setFloatForKey("volume", 0.25f);
    // Read back as an integer, 1.5 is not cut to 1: the value does not fit the type asked for, so
    // the caller's default of 5 is returned.
    ud->setFloatForKey("notAnInteger", 1.5f);
    ASSERT_TRUE(ud->flush());
    // Dropping the instance makes the next getInstance load from the file, so the values below
    // come from disk and not from memory.
    UserDefault::destroyInstance();
    ud = UserDefault::getInstance();
    EXPECT_EQ(ud->getIntegerForKey("AudioStatus"), 1);
    EXPECT_TRUE(ud->getBoolForKey("music"));
    EXPECT_FLOAT_EQ(ud->getFloatForKey("volume"), 0.25f);
    EXPECT_EQ(ud->getIntegerForKey("notAnInteger", 5), 5);
}

// Re-storing a value it already holds must not touch the disk, and a burst of flushes becomes one
// write; a held-back flush still reaches the file by the frame poll, an exit or a reload.
TEST_F(IoTest, SettingsReachTheDiskOnlyOnChangeAndAtMostOnceASecond) {
    // The one-second window is measured on this clock, so the test crosses it with advance() and
    // never has to sleep.
    Clock::useSimulated(0);
    const std::string file = root + "/writable/UserDefault.xml";
    auto onDisk = [&] {
        std::ifstream in(file);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    UserDefault* ud = UserDefault::getInstance();
    ud->setFloatForKey("SOUNDEFFECT_VOLUME", 0.5f);
    ASSERT_TRUE(ud->flush());
    EXPECT_EQ(ud->getWriteCount(), 1);
    // Fifty rounds of 0.1 s cover 5 s, several times the window, so the count stays at 1 because
    // the value is unchanged and not because writes are being held back.
    for (int i = 0; i < 50; ++i) {
        ud->setFloatForKey("SOUNDEFFECT_VOLUME", 0.5f);
        EXPECT_TRUE(ud->flush());
        Clock::advance(0.1);
        UserDefault::writePendingIfDue();
    }
    EXPECT_EQ(ud->getWriteCount(), 1) << "an unchanged value was written again";

    // The last write is 5 s old by now, so this change need not wait. It also opens a new window,
    // which holds back the two flushes after it.
    ud->setIntegerForKey("AudioStatus", 1);
    ud->flush();
    EXPECT_EQ(ud->getWriteCount(), 2) << "a quiet store writes a change at once";
    ud->setIntegerForKey("AudioStatus", 0);
    ud->flush();
    ud->setIntegerForKey("day", 5);
    ud->flush();
    EXPECT_EQ(ud->getWriteCount(), 2) << "flushes inside the window wait";
    Clock::advance(0.5);
    UserDefault::writePendingIfDue();
    EXPECT_EQ(ud->getWriteCount(), 2);
    // 0.5 s was too early; with 0.6 s more, 1.1 s have passed since the last write. Both held-back
    // changes then go out together, raising the count by one only.
    Clock::advance(0.6);
    UserDefault::writePendingIfDue();
    EXPECT_EQ(ud->getWriteCount(), 3);
    // The file is looked at only after this call, since a write that has been counted may still be
    // on its way through the writer thread.
    EXPECT_TRUE(UserDefault::flushNow()) << "waits for the writer thread, nothing more to write";
    EXPECT_EQ(ud->getWriteCount(), 3);
    EXPECT_NE(onDisk().find("\"day\" value=\"5\""), std::string::npos) << onDisk();

    // The clock has not moved since the last write, so this flush is held back and only flushNow,
    // which ignores the window, gets it to disk.
    ud->setIntegerForKey("day", 6);
    ud->flush();
    EXPECT_TRUE(UserDefault::flushNow());
    EXPECT_EQ(ud->getWriteCount(), 4) << "exit writes what is held back";
    EXPECT_TRUE(UserDefault::flushNow());
    EXPECT_EQ(ud->getWriteCount(), 4) << "nothing left to write";

    // Still inside the window, so the value is waiting when the instance is destroyed, and
    // destroying it has to write it.
    ud->setIntegerForKey("day", 7);
    ud->flush();
    UserDefault::destroyInstance();
    EXPECT_EQ(UserDefault::getInstance()->getIntegerForKey("day"), 7) << "a flushed value was lost on reload";
    Clock::useReal();
}

TEST_F(IoTest, DamagedSettingsFileStartsFromDefaultsAndIsKeptAside) {
    // The XML breaks off inside a tag, so no entry can be taken from it.
    writeFile(root + "/writable/UserDefault.xml", "<settings><entry key=");
    UserDefault* ud = UserDefault::getInstance();
    EXPECT_EQ(ud->getIntegerForKey("dibao", 3), 3);
    ASSERT_EQ(logLines.size(), 1u);
    EXPECT_THAT(logLines[0], ::testing::HasSubstr("UserDefault.xml"));
    struct stat st {};
    // The damaged file is moved and not deleted, so its contents can still be looked into.
    EXPECT_EQ(::stat((root + "/writable/UserDefault.xml.damaged").c_str(), &st), 0);
}

TEST_F(IoTest, ASettingsNameThatIsNoSaneFileStartsFromDefaultsWithoutBlockingAndIsKeptAside) {
    const std::string file = root + "/writable/UserDefault.xml";
    // The 3 GB file is made by stretching an empty one with truncate, which sets the size without
    // writing that much data. It must be turned down for its size.
    struct Case {
        const char* what;
        void (*make)(const std::string&);
    } cases[] = {
        {"a folder", [](const std::string& p) { ::mkdir(p.c_str(), 0700); }},
        {"a named pipe", [](const std::string& p) { ::mkfifo(p.c_str(), 0600); }},
        {"3 GB",
         [](const std::string& p) { ASSERT_EQ(::truncate((std::ofstream(p), p).c_str(), 3LL << 30), 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UserDefault::destroyInstance();
        // The star stands outside the quotes so that the shell expands it. This also clears the
        // .damaged copy of the case before, without which the next one would be kept under a
        // numbered name.
        ASSERT_EQ(std::system(("rm -rf '" + file + "'*").c_str()), 0);
        c.make(file);
        logLines.clear();
        UserDefault* ud = UserDefault::getInstance();
        EXPECT_EQ(ud->getIntegerForKey("dibao", 3), 3);
        ASSERT_EQ(logLines.size(), 1u);
        EXPECT_THAT(logLines[0], ::testing::HasSubstr("kept as " + file + ".damaged"));
        // Saving can succeed only if the folder, pipe or huge file has really left the name.
        ud->setIntegerForKey("dibao", 4);
        EXPECT_TRUE(UserDefault::flushNow()) << "the name is free for good settings again";
    }
}

TEST_F(IoTest, WritableDirectoryThatCannotBeCreatedIsLoggedAndTheGameGoesOn) {
    // A regular file stands where a parent folder is needed, so the folder below it cannot be
    // created, whatever the user's rights.
    writeFile(root + "/plainfile", "x");
    FileUtils::getInstance()->setWritablePath(root + "/plainfile/sub");
    ASSERT_EQ(logLines.size(), 1u);
    EXPECT_THAT(logLines[0], ::testing::HasSubstr("plainfile/sub"));
    // The store is created afresh so that it works with the new, unusable path.
    UserDefault::destroyInstance();
    UserDefault* ud = UserDefault::getInstance();
    ud->setIntegerForKey("day", 2);
    EXPECT_EQ(ud->getIntegerForKey("day"), 2) << "values still work in memory";
    EXPECT_FALSE(UserDefault::flushNow()) << "the exit's flush says the settings were not kept";
}

} // namespace
