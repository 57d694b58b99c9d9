/*
 * Checks that a device number is made once per folder, read back unchanged afterwards, and made
 * anew when the stored text is not valid. Each case works in its own scratch folder, and a second
 * loadOrCreate on the same folder shows whether the number was really stored.
 */
#include "../Game/ScratchFiles.h"

#include "platform/DeviceIdentity.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

TEST(DeviceIdentity, MadeOnceAndKeptInTheFolder) {
    simtest::ScratchDir dir;
    const std::string folder = dir.path() + "/";
    const std::string first = DeviceIdentity::loadOrCreate(folder);
    EXPECT_TRUE(DeviceIdentity::isValid(first)) << first;
    EXPECT_EQ(DeviceIdentity::loadOrCreate(folder), first);

    simtest::ScratchDir other;
    EXPECT_NE(DeviceIdentity::loadOrCreate(other.path() + "/"), first) << "another machine, another number";
}

TEST(DeviceIdentity, DamagedFileIsReplaced) {
    // Two of these are rejected for their characters, not for being short: one has no hex digits,
    // the other mixes capital and small letters.
    for (const char* content :
         {"", "short", "ZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZ", "0123456789ABCDEF0123456789abcdef"}) {
        simtest::ScratchDir dir;
        dir.write(DeviceIdentity::kFileName, content);
        const std::string id = DeviceIdentity::loadOrCreate(dir.path() + "/");
        EXPECT_TRUE(DeviceIdentity::isValid(id)) << content;
        EXPECT_EQ(DeviceIdentity::loadOrCreate(dir.path() + "/"), id) << "the replacement is kept";
    }
}

TEST(DeviceIdentity, UnwritableFolderStillGivesANumber) {
    // Nothing can be stored here, so only the form of the number is checked.
    EXPECT_TRUE(DeviceIdentity::isValid(DeviceIdentity::loadOrCreate("/nonexistent/folder/")));
}

} // namespace
