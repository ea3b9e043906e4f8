/*
 * Checks saving through the writer thread: the newest record lands whole, a load sees a save made
 * just before it, and a failed write is reported and tried again. Save only hands the record over,
 * so its true says nothing about the disk; the outcome is known after WaitForWrites or RetryNow,
 * and the file is read only then.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/platform/FileWriter.h"
#include "game/frame/FrameTestSupport.h"
#include "game/frame/SaveSystem.h"
#include "support/FileSizeLimit.h"

using namespace game;

namespace fs = std::filesystem;
using engine::LogCapture;
using engine::LogLevel;

namespace {

// Saves handed to the writer thread, as the game makes them.
class SaveBackgroundTest : public test::FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        StartRun(SaveSystem::LoadTemplate());
        SaveSystem::SetBackgroundWrites(true);
    }
    // Background writing is switched off first, while the world and its data folder still exist.
    void TearDown() override {
        SaveSystem::SetBackgroundWrites(false);
        FrameTest::TearDown();
    }
    static void SetGems(int n) { SaveSystem::saveData.playerData.playerCurrencySaveData.currentGems = n; }
};

TEST_F(SaveBackgroundTest, TheLatestRecordLandsWhole) {
    for (int n = 1; n <= 300; ++n) {
        SetGems(n);
        ASSERT_TRUE(SaveSystem::Save());
    }
    const std::string last = SaveSystem::ToJson(SaveSystem::saveData);
    ASSERT_TRUE(SaveSystem::WaitForWrites());
    EXPECT_EQ(test::ReadFile(SaveFile()), last);
    // A leftover file with ".tmp-" in its name would be a write that was never finished.
    for (const auto& e : fs::directory_iterator(data.path))
        EXPECT_EQ(e.path().filename().string().find(".tmp-"), std::string::npos) << e.path();
}

TEST_F(SaveBackgroundTest, LoadingReadsWhatWasSavedJustBefore) {
    SetGems(41);
    SaveSystem::Save();
    SetGems(42);
    SaveSystem::Save();
    // Memory now says 0, so getting 42 back shows that Load took the newest save, not the first
    // one or the value in memory.
    SetGems(0);
    SaveSystem::Load();
    EXPECT_EQ(SaveSystem::saveData.playerData.playerCurrencySaveData.currentGems, 42);
}

TEST_F(SaveBackgroundTest, AFailedWriteIsReportedLaterOnceAndTriedAgain) {
    SetGems(7);
    LogCapture log;
    {
        test::FileSizeLimit diskFull(16);
        EXPECT_TRUE(SaveSystem::Save());  // handed over; the disk is not asked yet
        EXPECT_FALSE(SaveSystem::WaitForWrites());
        EXPECT_FALSE(SaveSystem::WaitForWrites()) << "still not written";
        SetGems(8);
        EXPECT_TRUE(SaveSystem::Save());
        EXPECT_FALSE(SaveSystem::WaitForWrites()) << "the newer record waits out the pause";
    }
    EXPECT_EQ(log.Count(LogLevel::Warning), 1) << "reported once";
    EXPECT_TRUE(log.Contains(SaveFile().string()));
    // The limit ended with the block above, so a retry that skips the pause succeeds and writes
    // the newer record, with 8 gems.
    EXPECT_TRUE(engine::FileWriter::RetryNow());
    EXPECT_EQ(test::ReadFile(SaveFile()), SaveSystem::ToJson(SaveSystem::saveData));
}

}  // namespace
