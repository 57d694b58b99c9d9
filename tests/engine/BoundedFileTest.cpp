// Whole-file reads of paths that may be hostile: only regular files within the size given, checked
// on the opened file and while reading, and never waiting on a pipe.
#include <gtest/gtest.h>

#include "../Game/ScratchFiles.h"
#include "engine/io/BoundedFile.h"

#include <string>
#include <sys/stat.h>
#include <unistd.h>

TEST(BoundedFile, ReadsOnlyRegularFilesWithinTheirBound) {
    simtest::ScratchDir scratch;
    const std::string dir = scratch.path();
    scratch.write("ten.txt", "0123456789");
    ASSERT_EQ(symlink((dir + "/ten.txt").c_str(), (dir + "/link.txt").c_str()), 0);
    ASSERT_EQ(mkfifo((dir + "/pipe").c_str(), 0600), 0);
    const struct {
        const char* name;
        std::string path;
        size_t largest;
        bool followLinks;
        const char* reason; // nullptr: read whole
    } cases[] = {
        {"within the bound", dir + "/ten.txt", 64, true, nullptr},
        {"exactly the bound", dir + "/ten.txt", 10, true, nullptr},
        {"one byte over", dir + "/ten.txt", 9, true, "more than the 9"},
        {"a link, followed", dir + "/link.txt", 64, true, nullptr},
        {"a link, not followed", dir + "/link.txt", 64, false, "symbolic link"},
        {"a named pipe", dir + "/pipe", 64, true, "not a regular file"},
        {"a folder", dir, 64, true, "not a regular file"},
        {"a device", "/dev/zero", 64, true, "not a regular file"},
        {"missing", dir + "/missing", 64, true, "cannot read"},
        // Its stat says 0 bytes, yet it has more: the bound holds while reading too.
        {"a file longer than its size says", "/proc/self/status", 16, true, "grew past the 16"},
    };
    for (const auto& c : cases) {
        eng::BoundedRead limits;
        limits.largest = c.largest;
        limits.followLinks = c.followLinks;
        std::string bytes = "before", error;
        const bool read = eng::readBoundedFile(c.path, limits, bytes, error);
        EXPECT_EQ(read, c.reason == nullptr) << c.name << ": " << error;
        if (c.reason) {
            EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
            EXPECT_TRUE(bytes.empty()) << c.name;
        } else {
            EXPECT_EQ(bytes, "0123456789") << c.name;
        }
    }
}
