/*
 * Sends two events to a log file of its own and reads the file back, so what is checked is the
 * text that reached the disk.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>

#include "platform/Analytics.h"

TEST(Analytics, OneJsonLinePerEventWithEscapedText) {
    const std::string path =
        std::string(REEFSHOT_BINARY_DIR) + "/analytics_test_" + std::to_string(getpid()) + ".log";
    std::remove(path.c_str());
    Analytics::setLogFile(path);
    Analytics::missionBegin("Task3");
    Analytics::account(std::string(80, 'a'), 4, 20, "srv", "Rookie \"fisher\"\n", 0, 11);
    std::ifstream in(path);
    std::string first, second, extra;
    ASSERT_TRUE(std::getline(in, first));
    ASSERT_TRUE(std::getline(in, second));
    // No third line means the line break inside the account name was escaped, not written raw.
    EXPECT_FALSE(std::getline(in, extra));
    EXPECT_EQ(first, "{\"event\":\"missionBegin\",\"mission\":\"Task3\"}");
    // The 80 letters are cut to 63; the quotes in the pattern rule out a longer run.
    EXPECT_NE(second.find("\"accountId\":\"" + std::string(63, 'a') + "\""), std::string::npos);
    EXPECT_NE(second.find("\"accountName\":\"Rookie \\\"fisher\\\"\\n\""), std::string::npos);
    EXPECT_NE(second.find("\"accountType\":11"), std::string::npos);
    Analytics::setLogFile("");
    std::remove(path.c_str());
}
