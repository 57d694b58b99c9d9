// The save writer under load: many posters and waiters at once, and the game thread saving every
// frame while it reloads, restarts and leaves. Written order, flush and the last save are checked;
// under ThreadSanitizer every run also proves the hand-off free of races.
#include <gtest/gtest.h>

#include "../Game/ScratchFiles.h"
#include "engine/io/WriterThread.h"
#include "player/PlayerInfoManager.h"
#include "player/SaveFileWriter.h"

#include "engine/io/FileUtils.h"

#include <atomic>
#include <string>
#include <thread>
#include <vector>

using eng::WriterThread;

TEST(SaveWriterStress, WaitersOnManyThreadsSeeEverySavePostedBeforeThemOnDisk) {
    std::atomic<long> lastWritten{-1};
    std::atomic<bool> outOfOrder{false};
    WriterThread writer([&](const std::string& text) {
        const long n = std::stol(text);
        if (n <= lastWritten)
            outOfOrder = true;
        lastWritten = n;
        std::this_thread::yield(); // long enough for requests to pile up behind it
    });
    constexpr long kPosts = 20000;
    constexpr int kWaiters = 6;
    std::atomic<long> lastPosted{-1};
    std::atomic<bool> stale{false};
    std::atomic<bool> done{false};
    std::vector<std::thread> waiters;
    for (int t = 0; t < kWaiters; ++t)
        waiters.emplace_back([&] {
            while (!done) {
                const long before = lastPosted;
                writer.flush();
                if (lastWritten < before)
                    stale = true;
            }
        });
    for (long n = 0; n < kPosts; ++n) {
        writer.post(std::to_string(n));
        lastPosted = n;
    }
    writer.flush();
    done = true;
    for (auto& w : waiters)
        w.join();
    EXPECT_EQ(lastWritten, kPosts - 1) << "the newest request was lost";
    EXPECT_FALSE(outOfOrder) << "an older record was written after a newer one";
    EXPECT_FALSE(stale) << "flush returned before a save posted before it was written";
    EXPECT_LT(writer.writesDone(), static_cast<uint64_t>(kPosts)) << "requests never coalesced";
}

TEST(SaveWriterStress, TheGameThreadSavingEveryFrameLeavesItsLastRecordOnDisk) {
    simtest::ScratchDir scratch;
    simtest::LogCapture quiet;
    eng::FileUtils::getInstance()->setWritablePath(scratch.path() + "/");
    PlayerInfoManager::DesToryUserInfoManager();
    PlayerInfoManager* manager = PlayerInfoManager::getInstance();
    manager->initPlayerInfo();
    int64_t coins = 1000;
    for (int frame = 0; frame < 3000; ++frame) {
        manager->m_playerInfo->coins = ++coins;
        manager->setUserInfo();
        // Now and then a way out (waits), a reload (reads what was saved) or a whole new manager.
        if (frame % 97 == 0)
            manager->saveAll();
        if (frame % 389 == 0) {
            manager->loadDataFromFile();
            ASSERT_EQ(manager->m_playerInfo->coins, coins) << "frame " << frame;
        }
        if (frame % 1013 == 0) {
            PlayerInfoManager::DesToryUserInfoManager();
            manager = PlayerInfoManager::getInstance();
            manager->initPlayerInfo();
            ASSERT_EQ(manager->m_playerInfo->coins, coins) << "frame " << frame;
        }
    }
    manager->flushSave();
    std::string text;
    ASSERT_TRUE(SaveFileWriter::readWhole(manager->getSavePath(), text));
    PlayerInfo saved;
    ASSERT_TRUE(PlayerInfoManager::applySaveText(text, saved, "save"));
    EXPECT_EQ(saved.coins, coins);
    std::string backup;
    ASSERT_TRUE(SaveFileWriter::readWhole(manager->getLastGoodPath(), backup));
    PlayerInfo previous;
    ASSERT_TRUE(PlayerInfoManager::applySaveText(backup, previous, "backup"));
    EXPECT_LT(previous.coins, coins);
    PlayerInfoManager::DesToryUserInfoManager();
}
