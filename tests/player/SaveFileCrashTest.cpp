#include <gtest/gtest.h>

#include "../Game/ScratchFiles.h"
#include "player/PlayerInfoManager.h"
#include "player/SaveFileWriter.h"

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"

#include <csignal>
#include <cstdlib>
#include <random>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Every record the child writes is self-consistent, so a file mixing two saves is caught.
void fillRecord(PlayerInfo& p, int n) {
    p.exp = n;
    p.coins = 1000000 + n;
    p.player_level = n % 50;
    p.player_nick = "captain " + std::to_string(n) + std::string(static_cast<size_t>(n % 200), 'x');
}

bool consistent(const PlayerInfo& p) {
    PlayerInfo expected;
    fillRecord(expected, p.exp);
    return p.coins == expected.coins && p.player_level == expected.player_level &&
           p.player_nick == expected.player_nick;
}

} // namespace

TEST(SaveFileCrash, KillingTheWriterAtAnyMomentLeavesTheOldOrTheNewRecord) {
    simtest::ScratchDir scratch;
    simtest::LogCapture quiet; // the child's save log lines are not wanted
    eng::FileUtils::getInstance()->setWritablePath(scratch.path() + "/");
    PlayerInfoManager::DesToryUserInfoManager();
    PlayerInfoManager* manager = PlayerInfoManager::getInstance();
    manager->initPlayerInfo();
    fillRecord(*manager->m_playerInfo, 0);
    // Two writes, not one coalesced: the last good save beside it is record 0 as well.
    manager->setUserInfo();
    manager->flushSave();
    manager->setUserInfo();
    manager->flushSave();
    const std::string path = manager->getSavePath();

    std::mt19937 rng(12345);
    int lastSeen = 0;
    int advanced = 0;
    // Until a first save gets through, the kill comes later each round: on a busy machine the
    // child's writer thread may not run at all within a few milliseconds.
    int maxDelayUs = 4000;
    for (int round = 0; round < 200; ++round) {
        const int first = lastSeen + 1;
        int started[2];
        ASSERT_EQ(pipe(started), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (int n = first;; ++n) {
                fillRecord(*manager->m_playerInfo, n);
                manager->setUserInfo();
                // The child's writer thread is running now: the kill's clock starts here, so a
                // slow start (under an emulator) does not swallow every round.
                if (n == first)
                    (void)!write(started[1], "s", 1);
            }
        }
        close(started[1]);
        char byte = 0;
        ASSERT_EQ(read(started[0], &byte, 1), 1);
        close(started[0]);
        usleep(std::uniform_int_distribution<int>(0, maxDelayUs)(rng));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);

        std::string text;
        ASSERT_TRUE(SaveFileWriter::readWhole(path, text)) << "round " << round;
        PlayerInfo loaded;
        ASSERT_TRUE(PlayerInfoManager::applySaveText(text, loaded, path))
            << "round " << round << ": " << text;
        ASSERT_TRUE(consistent(loaded)) << "round " << round << ": " << text;
        ASSERT_GE(loaded.exp, lastSeen) << "round " << round << " went back to an older record";
        // The last good save beside it is whole too, and never ahead of the save.
        std::string backupText;
        if (SaveFileWriter::readWhole(manager->getLastGoodPath(), backupText)) {
            PlayerInfo backup;
            ASSERT_TRUE(PlayerInfoManager::applySaveText(backupText, backup, path))
                << "round " << round << ": " << backupText;
            ASSERT_TRUE(consistent(backup)) << "round " << round << ": " << backupText;
            ASSERT_LE(backup.exp, loaded.exp) << "round " << round;
        }
        if (loaded.exp > lastSeen)
            ++advanced;
        else if (advanced == 0 && maxDelayUs < 1000000)
            maxDelayUs *= 2;
        lastSeen = loaded.exp;
    }
    PlayerInfoManager::DesToryUserInfoManager();
    EXPECT_GT(advanced, 0) << "the writer never got a save through; the test proved nothing";
}
