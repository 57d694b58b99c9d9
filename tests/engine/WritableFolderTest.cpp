/*
 * Checks how a writable folder's path is made absolute and which files its clean-up deletes, using
 * a scratch directory on the real disk.
 */
#include <gtest/gtest.h>

#include "../Game/ScratchFiles.h"
#include "engine/io/FileUtils.h"
#include "engine/io/WritableFolder.h"

#include <string>
#include <sys/stat.h>
#include <unistd.h>

TEST(WritableFolder, RelativeFoldersArePinnedToTheCurrentFolder) {
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    const std::string here = cwd;
    // A leading "./" is dropped and a trailing slash is kept. Absolute and empty paths come back
    // unchanged.
    const struct {
        const char* given;
        std::string expected;
    } cases[] = {
        {"out/w", here + "/out/w"},
        {"./out/w/", here + "/out/w/"},
        {"/var/x", "/var/x"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(eng::absoluteFolder(c.given), c.expected) << c.given;
}

TEST(WritableFolder, OnlyLeftoverTemporariesAreRemoved) {
    simtest::ScratchDir scratch;
    simtest::LogCapture quiet;
    // Two names end in .tmp and must go; notes.tmpl only contains those letters and must stay.
    for (const char* name : {"msg.json.123.tmp", "UserDefault.xml.tmp", "msg.json", "notes.tmpl"})
        scratch.write(name, "x");
    // A folder with a matching name shows that the type of the entry counts too, so the expected
    // total is 2, not 3.
    ASSERT_EQ(mkdir((scratch.path() + "/folder.tmp").c_str(), 0700), 0);
    EXPECT_EQ(eng::removeStaleTemporaries(scratch.path()), 2);
    struct stat st {};
    EXPECT_NE(stat((scratch.path() + "/msg.json.123.tmp").c_str(), &st), 0);
    EXPECT_EQ(stat((scratch.path() + "/msg.json").c_str(), &st), 0);
    EXPECT_EQ(stat((scratch.path() + "/notes.tmpl").c_str(), &st), 0);
    EXPECT_EQ(stat((scratch.path() + "/folder.tmp").c_str(), &st), 0) << "folders are not temporaries";
}
