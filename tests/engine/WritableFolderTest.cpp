/*
 * Checks how the writable folder is chosen, made absolute and tidied. Expected paths are built
 * from the real current folder and program name, so the tests do not depend on where they run. The
 * last test changes environment variables, which belong to the whole process, and therefore saves
 * and restores them around its cases.
 */
#include <gtest/gtest.h>

#include "../Game/ScratchFiles.h"
#include "engine/base/ProgramName.h"
#include "engine/io/FileUtils.h"
#include "engine/io/WritableFolder.h"

#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

TEST(WritableFolder, RelativeFoldersArePinnedToTheCurrentFolder) {
    char cwd[4096];
    // Fatal, because the buffer has no usable contents if the call fails.
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    const std::string here = cwd;
    // A leading "./" is dropped and a trailing slash kept. An empty path stays empty instead of
    // turning into the current folder.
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
    // Two names end in .tmp and must go. "notes.tmpl" merely contains that text, so it guards
    // against a substring match.
    for (const char* name : {"msg.json.123.tmp", "UserDefault.xml.tmp", "msg.json", "notes.tmpl"})
        scratch.write(name, "x");
    // The name fits but it is a folder, so it must neither be deleted nor be counted in the 2
    // below.
    ASSERT_EQ(mkdir((scratch.path() + "/folder.tmp").c_str(), 0700), 0);
    EXPECT_EQ(eng::removeStaleTemporaries(scratch.path()), 2);
    struct stat st {};
    EXPECT_NE(stat((scratch.path() + "/msg.json.123.tmp").c_str(), &st), 0);
    EXPECT_EQ(stat((scratch.path() + "/msg.json").c_str(), &st), 0);
    EXPECT_EQ(stat((scratch.path() + "/notes.tmpl").c_str(), &st), 0);
    EXPECT_EQ(stat((scratch.path() + "/folder.tmp").c_str(), &st), 0) << "folders are not temporaries";
}

// The XDG rules: XDG_DATA_HOME counts only as an absolute path; otherwise HOME's default applies.
TEST(WritableFolder, DefaultFolderTakesOnlyAnAbsoluteXdgDataHome) {
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    const char* oldHome = std::getenv("HOME");
    // Copied at once, because setenv may invalidate the strings getenv returned. Afterwards the
    // old pointers serve only to tell an unset variable from an empty one, which the copies cannot
    // do.
    const std::string savedXdg = oldXdg ? oldXdg : "", savedHome = oldHome ? oldHome : "";
    const std::string name = eng::programName();
    // A trailing slash must not lead to a doubled one. A relative path is refused with a warning,
    // while an empty one counts as unset and passes silently.
    const struct {
        const char* xdg; // nullptr: unset
        std::string expected;
        bool warned;
    } cases[] = {
        {"/data/x", "/data/x/" + name, false},
        {"/data/x/", "/data/x/" + name, false},
        {"data/x", "/home/p/.local/share/" + name, true},
        {"./x", "/home/p/.local/share/" + name, true},
        {"", "/home/p/.local/share/" + name, false},
        {nullptr, "/home/p/.local/share/" + name, false},
    };
    // A fixed HOME makes the fallback path the same on every machine.
    setenv("HOME", "/home/p", 1);
    for (const auto& c : cases) {
        // A fresh capture for each case, so one case's warning is not counted in the next.
        simtest::LogCapture log;
        if (c.xdg)
            setenv("XDG_DATA_HOME", c.xdg, 1);
        else
            unsetenv("XDG_DATA_HOME");
        EXPECT_EQ(eng::defaultWritableFolder(), c.expected) << (c.xdg ? c.xdg : "(unset)");
        EXPECT_EQ(log.logged("not an absolute path"), c.warned) << (c.xdg ? c.xdg : "(unset)");
    }
    // The checks above are non-fatal, so this restore is reached even when a case fails.
    if (oldXdg)
        setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
    if (oldHome)
        setenv("HOME", savedHome.c_str(), 1);
    else
        unsetenv("HOME");
}
