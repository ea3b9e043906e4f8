/*
 * Checks how the save record is built from the game's template and the player's file, and what
 * becomes of that file when it is damaged, unreadable, blocked or half written. Most tests use a
 * fixture that writes a small template to a temporary assets folder and keeps its parsed form; a
 * test then writes a save file, loads, and compares the shared record in SaveSystem with a copy of
 * the template changed only in the expected fields. That record outlives a single test, so the
 * tests load before they save. The last test reads the shipped template instead.
 */
#include "game/frame/SaveSystem.h"

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <limits>
#include <random>

#include "FrameTestSupport.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/FileWriter.h"
#include "engine/platform/RecordJson.h"
#include "support/FileSizeLimit.h"
#include "support/Unprivileged.h"

using namespace game;

namespace fs = std::filesystem;
using engine::LogCapture;
using engine::LogLevel;

namespace {

// A small template, its keys in an order of their own, so the file's key order is seen to follow the fields.
const char* const kTemplate = R"({
  "enemiesPowerUpPercentage": 8,
  "finishedTutorial": false,
  "playerData": {
    "unitsList": [
      {"bubbleType": 1, "isUnlocked": true, "unitMergeData": {"price": 100, "canMerge": false},
       "damageUpgrade": {"upgradeType": 0, "level": 1, "originalValue": 10, "addPercentage": 0.1, "originalPrice": 50, "priceAddPercentage": 15},
       "healthUpgrade": {"upgradeType": 1, "level": 1, "originalValue": 100, "addPercentage": 12.5, "originalPrice": 50, "priceAddPercentage": 15},
       "attackRateUpgrade": {"upgradeType": 2, "level": 1, "originalValue": 1, "addPercentage": 5, "originalPrice": 75, "priceAddPercentage": 20}},
      {"bubbleType": 2, "isUnlocked": false, "unitMergeData": {"canMerge": false, "price": 150},
       "damageUpgrade": {"upgradeType": 0, "level": 1, "originalValue": 14, "addPercentage": 10, "originalPrice": 60, "priceAddPercentage": 15},
       "healthUpgrade": {"upgradeType": 1, "level": 1, "originalValue": 110, "addPercentage": 10, "originalPrice": 60, "priceAddPercentage": 15},
       "attackRateUpgrade": {"upgradeType": 2, "level": 1, "originalValue": 1, "addPercentage": 5, "originalPrice": 90, "priceAddPercentage": 20}}
    ],
    "levelSaveData": {"levelIndex": 1, "fakeLevel": 1, "totalLevel": 15},
    "priceInflationData": {"price": 150, "value": 100},
    "priceRecoveryData": {"price": 150, "value": 100}
  }
})";

// The exact text a save of the untouched template must give, compared byte for byte. Keys the
// template lacks still appear with the record's own defaults, such as targetScene "Home" and
// enemiesPowerUpPerRound -1, and float fields keep a decimal point, so the template's 10 is
// written as 10.0. A field added to the record, or moved within it, changes this string too.
const char* const kFirstRunFile =
    R"({"targetScene":"Home","playerData":{"levelSaveData":{"levelIndex":1,"fakeLevel":1,"totalLevel":15},)"
    R"("playerCurrencySaveData":{"currentGold":0,"currentGems":0},"unitsList":[)"
    R"({"bubbleType":1,"isUnlocked":true,"unitMergeData":{"canMerge":false,"price":100},)"
    R"("damageUpgrade":{"upgradeType":0,"level":1,"originalValue":10.0,"addPercentage":0.1,"originalPrice":50,"priceAddPercentage":15},)"
    R"("healthUpgrade":{"upgradeType":1,"level":1,"originalValue":100.0,"addPercentage":12.5,"originalPrice":50,"priceAddPercentage":15},)"
    R"("attackRateUpgrade":{"upgradeType":2,"level":1,"originalValue":1.0,"addPercentage":5.0,"originalPrice":75,"priceAddPercentage":20}},)"
    R"({"bubbleType":2,"isUnlocked":false,"unitMergeData":{"canMerge":false,"price":150},)"
    R"("damageUpgrade":{"upgradeType":0,"level":1,"originalValue":14.0,"addPercentage":10.0,"originalPrice":60,"priceAddPercentage":15},)"
    R"("healthUpgrade":{"upgradeType":1,"level":1,"originalValue":110.0,"addPercentage":10.0,"originalPrice":60,"priceAddPercentage":15},)"
    R"("attackRateUpgrade":{"upgradeType":2,"level":1,"originalValue":1.0,"addPercentage":5.0,"originalPrice":90,"priceAddPercentage":20}}],)"
    R"("priceInflationData":{"price":150,"value":100},"priceRecoveryData":{"price":150,"value":100}},)"
    R"("finishedTutorial":false,"enemiesPowerUpPercentage":8,"enemiesPowerUpPerRound":-1,"laterRoundsPowerUpPercentage":-1,"moneyEnemiesPowerUpShare":100,"wallLaterRoundsPowerUpPercentage":-1,"coinsPowerUpShare":0,"coinsPowerUpPerRoundShare":0,"roundStartPowerUpPercentage":0,"saveVersion":0,"metEnemies":[],)"
    R"("campaignSaveData":{"levelStars":[],"openedChests":[],"ownedCosmetics":[],"launcherSkin":"","arenaBanner":""}})";

// The tests below load against the small template above.
class SaveSystemTest : public test::FrameTest {
protected:
    // The order matters: the template must be on disk and the content root set before LoadTemplate
    // can read it.
    void SetUp() override {
        FrameTest::SetUp();
        test::WriteFile(assets.path / "_SaveSystem" / "SaveData.json", kTemplate);
        engine::Content::SetRoot(assets.path);
        templateData = SaveSystem::LoadTemplate();
    }
    // Loads with `text` as the save file, as at startup.
    void LoadFile(const std::string& text) {
        // Each call replaces the whole file, so a test may load several texts in turn without one
        // leaking into the next.
        test::WriteFile(SaveFile(), text);
        SaveSystem::LoadSaveData();
    }

    test::TempFolder assets;
    // What the record should hold when the save file adds nothing; tests copy it and change only
    // the fields they expect to differ.
    SaveData templateData;
};

TEST_F(SaveSystemTest, FirstRunSavesTheWholeTemplateInTheFileFormat) {
    SaveSystem::LoadSaveData();
    // Loading without a save file starts from the template but writes nothing; the file first
    // appears with Save.
    EXPECT_FALSE(fs::exists(SaveFile()));
    ASSERT_TRUE(SaveSystem::Save());
    EXPECT_EQ(test::ReadFile(SaveFile()), kFirstRunFile);
    // Reading it back changes nothing.
    SaveSystem::LoadSaveData();
    // The round trip must lose nothing, floats such as 0.1 and 12.5 included.
    EXPECT_EQ(SaveSystem::saveData, templateData);
}

TEST_F(SaveSystemTest, AnOlderSaveTakesTheNewTuningOnceAndKeepsEveryProgressField) {
    // The game's template is retuned (version 1): other enemy growth, dagger steps and merge price.
    std::string retuned = kTemplate;
    // This must match the text in kTemplate to the letter: if it is not found, replace gets npos
    // as its position and throws.
    const std::string oldGrowth = R"("enemiesPowerUpPercentage": 8)";
    retuned.replace(retuned.find(oldGrowth), oldGrowth.size(), R"("enemiesPowerUpPercentage": 9, "saveVersion": 1)");
    test::WriteFile(assets.path / "_SaveSystem" / "SaveData.json", retuned);
    // Read through the same loader, so the checks below compare against the retuned template and
    // not against numbers copied by hand.
    const SaveData tuning = SaveSystem::LoadTemplate();
    ASSERT_EQ(tuning.saveVersion, 1);

    // A save from before: its own copy of the old tuning, and progress everywhere.
    LogCapture log;
    // This save has no saveVersion. Other missing keys take the template's value, but this one
    // must count as older than the template's 1, or the new tuning would never be applied.
    LoadFile(R"({"targetScene":"Home","playerData":{"levelSaveData":{"levelIndex":9,"fakeLevel":59,"totalLevel":15},)"
             R"("playerCurrencySaveData":{"currentGold":3,"currentGems":1234},"unitsList":[)"
             R"({"bubbleType":1,"isUnlocked":true,"unitMergeData":{"canMerge":true,"price":999},)"
             R"("damageUpgrade":{"upgradeType":0,"level":7,"originalValue":55.0,"addPercentage":3.0,"originalPrice":5,"priceAddPercentage":1},)"
             R"("healthUpgrade":{"upgradeType":1,"level":4},"attackRateUpgrade":{"upgradeType":2,"level":2}},)"
             R"({"bubbleType":2,"isUnlocked":true},{"bubbleType":5,"isUnlocked":true}],)"
             R"("priceInflationData":{"price":300,"value":90},"priceRecoveryData":{"price":450,"value":120}},)"
             R"("finishedTutorial":true,"enemiesPowerUpPercentage":13,"metEnemies":["Bomber"]})");
    const SaveData& now = SaveSystem::saveData;
    EXPECT_EQ(now.saveVersion, 1);
    EXPECT_EQ(now.enemiesPowerUpPercentage, 9) << "the template's tuning";
    EXPECT_TRUE(now.finishedTutorial);
    EXPECT_EQ(now.metEnemies, std::vector<std::string>{"Bomber"});
    EXPECT_EQ(now.playerData.levelSaveData, LevelSaveData(9, 59, 15));
    EXPECT_EQ(now.playerData.playerCurrencySaveData.currentGems, 1234);
    // Both price and value pairs count as progress: the template's 150 and 100 must not replace
    // them.
    EXPECT_EQ(now.playerData.priceInflationData, PriceUpgradeData(300, 90));
    EXPECT_EQ(now.playerData.priceRecoveryData, PriceUpgradeData(450, 120));
    ASSERT_EQ(now.playerData.unitsList.size(), 3u) << "dagger, spear, and the shield the template does not know";
    const UnitSaveData& dagger = now.playerData.unitsList[0];
    const UnitSaveData& templateDagger = tuning.playerData.unitsList[0];
    EXPECT_TRUE(dagger.isUnlocked);
    EXPECT_TRUE(dagger.unitMergeData.canMerge);
    // Tuning and progress sit side by side in one object: the saved price 999 gives way to the
    // template's 100, while canMerge beside it stays true.
    EXPECT_EQ(dagger.unitMergeData.price, templateDagger.unitMergeData.price);
    EXPECT_EQ(dagger.damageUpgrade.level, 7);
    EXPECT_EQ(dagger.healthUpgrade.level, 4);
    EXPECT_EQ(dagger.attackRateUpgrade.level, 2);
    // The same split inside an upgrade track: originalValue goes from 55 back to 10 and
    // priceAddPercentage from 1 back to 15, but level stays 7.
    EXPECT_EQ(dagger.damageUpgrade.originalValue, templateDagger.damageUpgrade.originalValue);
    EXPECT_EQ(dagger.damageUpgrade.priceAddPercentage, templateDagger.damageUpgrade.priceAddPercentage);
    EXPECT_TRUE(now.playerData.unitsList[1].isUnlocked);
    // Saved as bubbleType 5, a kind without a template entry; it is kept in its saved place
    // instead of being dropped.
    EXPECT_EQ(now.playerData.unitsList[2].bubbleType, BubbleType::Shield);
    EXPECT_TRUE(log.Contains("takes the game's tuning of version 1"));

    // Written at once, and only once: the next start reads it as it is.
    const SaveData updated = now;
    // Without this the message of the first load would still be in the log and the last check
    // would fail.
    log.Clear();
    SaveSystem::LoadSaveData();
    EXPECT_EQ(SaveSystem::saveData, updated);
    EXPECT_FALSE(log.Contains("takes the game's tuning"));
}

TEST_F(SaveSystemTest, FileOverwritesKeyByKey) {
    LoadFile(R"({"finishedTutorial":true})");
    SaveData expected = templateData;
    expected.finishedTutorial = true;
    EXPECT_EQ(SaveSystem::saveData, expected);

    // This file no longer names finishedTutorial, and the expected record starts from the template
    // again: a load never builds on the record before it. Nested objects merge key by key too, so
    // levelIndex stays 1 and totalLevel 15 beside the new fakeLevel, and the unknown newKey is
    // ignored.
    LoadFile(R"({"playerData":{"levelSaveData":{"fakeLevel":7},"playerCurrencySaveData":{"currentGems":40}},"newKey":[1]})");
    expected = templateData;
    expected.playerData.levelSaveData.fakeLevel = 7;
    expected.playerData.playerCurrencySaveData.currentGems = 40;
    EXPECT_EQ(SaveSystem::saveData, expected);

    // The enemies met so far (a later key: the files above, without it, have met none).
    LoadFile(R"({"metEnemies":["Bomber","Armoured"]})");
    expected = templateData;
    expected.metEnemies = {"Bomber", "Armoured"};
    EXPECT_EQ(SaveSystem::saveData, expected);
}

TEST_F(SaveSystemTest, UnitsListIsReplacedWhole) {
    LoadFile(R"({"playerData":{"unitsList":[{"bubbleType":2,"isUnlocked":true}]}})");
    ASSERT_EQ(SaveSystem::saveData.playerData.unitsList.size(), 1u);
    // The spear is entry 0 in this file but entry 1 in the template, so the comparison below shows
    // that defaults are matched by bubbleType and not by position.
    const UnitSaveData& spear = SaveSystem::saveData.playerData.unitsList[0];
    EXPECT_EQ(spear.bubbleType, BubbleType::Spear);
    EXPECT_TRUE(spear.isUnlocked);
    // Keys the entry lacks keep the template's values for that kind.
    EXPECT_EQ(spear.damageUpgrade, templateData.playerData.unitsList[1].damageUpgrade);
    // The dagger is in the template only; a list in the file drops the template entries it does
    // not name.
    EXPECT_EQ(SaveSystem::saveData.playerData.FindUnit(BubbleType::Dagger), nullptr);

    // An empty list is a value and not a missing key, so it leaves the player without units.
    LoadFile(R"({"playerData":{"unitsList":[]}})");
    EXPECT_TRUE(SaveSystem::saveData.playerData.unitsList.empty());
}

// The list is spear, dagger, dagger. Both lookups must stop at index 1, and the second dagger
// stays in the list with its own values instead of being merged or removed. A kind that is absent
// gives -1 from FindUnitIndex, where FindUnit gives nullptr.
TEST_F(SaveSystemTest, TwoEntriesOfOneKindAreFoundFromTheFirst) {
    LoadFile(R"({"playerData":{"unitsList":[{"bubbleType":2},)"
             R"({"bubbleType":1,"unitMergeData":{"canMerge":true}},{"bubbleType":1,"isUnlocked":false}]}})");
    const PlayerSaveData& player = SaveSystem::saveData.playerData;
    ASSERT_EQ(player.unitsList.size(), 3u);
    EXPECT_EQ(player.FindUnitIndex(BubbleType::Dagger), 1);
    EXPECT_TRUE(player.FindUnit(BubbleType::Dagger)->unitMergeData.canMerge);
    EXPECT_FALSE(player.unitsList[2].isUnlocked);
    EXPECT_EQ(player.FindUnitIndex(BubbleType::Ultra), -1);
}

TEST_F(SaveSystemTest, WrongTypesKeepTheTemplateValueOfEachSuchField) {
    LogCapture log;
    LoadFile(R"({"finishedTutorial":"yes","enemiesPowerUpPercentage":12,)"
             R"("playerData":{"levelSaveData":{"levelIndex":"3","fakeLevel":4},"playerCurrencySaveData":[],)"
             R"("unitsList":[{"bubbleType":1,"damageUpgrade":{"level":true,"originalValue":"x","addPercentage":20}},)"
             R"({"bubbleType":"Sword"},{"bubbleType":99}]}})");
    SaveData expected = templateData;
    expected.enemiesPowerUpPercentage = 12;
    expected.playerData.levelSaveData.fakeLevel = 4;
    // The list in the file replaces the template's two units, and its entries without a valid kind
    // are left out, so only the dagger remains.
    expected.playerData.unitsList.resize(1);
    // A good value is taken even though level and originalValue next to it are rejected.
    expected.playerData.unitsList[0].damageUpgrade.addPercentage = 20.0f;
    EXPECT_EQ(SaveSystem::saveData, expected);
    // One warning for each bad value: finishedTutorial, levelIndex, playerCurrencySaveData, level,
    // originalValue, and the bubbleType of the second and third entries.
    EXPECT_EQ(log.Count(LogLevel::Warning), 7);
    EXPECT_TRUE(log.Contains("playerData.levelSaveData.levelIndex: expected a whole number"));
    EXPECT_TRUE(log.Contains("playerData.unitsList[1]: no valid \"bubbleType\"; entry left out"));
    EXPECT_TRUE(log.Contains(SaveFile().string()));
    EXPECT_TRUE(fs::exists(SaveFile()));  // a readable file stays where it is
}

TEST_F(SaveSystemTest, AFileFullOfBadValuesLogsAFewLines) {
    std::string entries;
    // The comma goes before every entry but the first; a stray one would make the text invalid
    // JSON, and the file would be moved aside instead of read.
    for (int i = 0; i < 5000; ++i) entries += std::string(i ? "," : "") + R"({"bubbleType":"x"})";
    LogCapture log;
    LoadFile(R"({"playerData":{"unitsList":[)" + entries + "]}}");
    EXPECT_TRUE(SaveSystem::saveData.playerData.unitsList.empty());
    // Twenty problems are logged one by one and a last line sums up the rest: 5000 - 20 = 4980.
    EXPECT_EQ(log.Count(LogLevel::Warning), 21);
    EXPECT_TRUE(log.Contains("4980 more problems"));
}

TEST_F(SaveSystemTest, UnreadableFilesAreMovedAsideAndTheTemplateStands) {
    const std::string bad[] = {
        "{\"finishedTutorial\":tru",                                  // cut short
        "",                                                           // empty
        "[1,2,3]",                                                    // not an object
        std::string(100000, '[') + std::string(100000, ']'),         // nested far too deep
        "{\"targetScene\":\"" + std::string(5u << 20, 'x') + "\"}",  // far too large
    };
    // Counts along with the number the loader picks. Files set aside earlier stay in the folder,
    // so the first text ends up in corrupt-1 and the fifth in corrupt-5.
    int n = 0;
    for (const std::string& text : bad) {
        ++n;
        LogCapture log;
        LoadFile(text);
        EXPECT_EQ(SaveSystem::saveData, templateData) << n;
        fs::path aside = data.path / ("save.json.corrupt-" + std::to_string(n));
        // The old bytes must survive unchanged, since this is the only copy of the player's
        // progress.
        EXPECT_EQ(test::ReadFile(aside), text) << n;
        EXPECT_FALSE(fs::exists(SaveFile()));
        ASSERT_EQ(log.Count(LogLevel::Warning), 1) << n;
        EXPECT_TRUE(log.Contains(SaveFile().string()));
        EXPECT_TRUE(log.Contains(aside.string()));
        EXPECT_EQ(SaveSystem::Status().oldSave, aside) << "where the old save is kept, for the notice";
        // Moving the bad file away frees the path, so saving goes on as usual.
        EXPECT_TRUE(SaveSystem::Status().saving);
    }
    // The next save starts a fresh file and leaves the bad ones alone.
    ASSERT_TRUE(SaveSystem::Save());
    EXPECT_EQ(test::ReadFile(SaveFile()), kFirstRunFile);
    EXPECT_TRUE(fs::exists(data.path / "save.json.corrupt-1"));
}

TEST_F(SaveSystemTest, UnreadablePathIsMovedAsideToo) {
    fs::create_directories(SaveFile());  // a folder where the file should be
    LogCapture log;
    SaveSystem::LoadSaveData();
    EXPECT_EQ(SaveSystem::saveData, templateData);
    // The folder itself is renamed, which frees the path for the save that follows.
    EXPECT_TRUE(fs::is_directory(data.path / "save.json.corrupt-1"));
    EXPECT_TRUE(SaveSystem::Save());
}

TEST_F(SaveSystemTest, AFifoInPlaceOfTheFileIsSetAsideWithoutBlocking) {
    ASSERT_EQ(::mkfifo(SaveFile().c_str(), 0600), 0);  // nothing ever writes to it: an open for reading would wait
    LogCapture log;
    SaveSystem::LoadSaveData();
    EXPECT_EQ(SaveSystem::saveData, templateData);
    // The pipe is renamed as it is, with no attempt to copy what it holds.
    EXPECT_TRUE(fs::is_fifo(data.path / "save.json.corrupt-1"));
    EXPECT_TRUE(log.Contains("not a regular file"));
    EXPECT_TRUE(SaveSystem::Save());
}

// A battle number outside the build list's battles is brought into it with one warning.
TEST_F(SaveSystemTest, ABattleNumberOutsideTheBattlesIsClampedAtLoad) {
    // Three scenes named "Level 1" to "Level 3" make 1 to 3 the valid range for levelIndex.
    for (int i = 1; i <= 3; ++i)
        engine::SceneManager::AddScene("Level " + std::to_string(i), [](engine::Scene&) { return true; });
    // The number in the file, the number expected after loading, and how many warnings the load
    // may log.
    struct Case {
        int saved, loaded;
        int warnings;
    };
    // 99 comes down to the last battle, while -5, 0 and the smallest int come up to the first. The
    // ends of the range, 1 and 3, are valid and must pass without a warning.
    for (const Case c : {Case{99, 3, 1}, Case{-5, 1, 1}, Case{0, 1, 1}, Case{3, 3, 0}, Case{1, 1, 0},
                         Case{std::numeric_limits<int>::min(), 1, 1}}) {
        LogCapture log;
        LoadFile(R"({"playerData":{"levelSaveData":{"levelIndex":)" + std::to_string(c.saved) + "}}}");
        EXPECT_EQ(SaveSystem::saveData.playerData.levelSaveData.levelIndex, c.loaded) << c.saved;
        EXPECT_EQ(log.Count(LogLevel::Warning), c.warnings) << c.saved;
        if (c.warnings) {
            // The message names the number found in the file, not the one it was brought to.
            EXPECT_TRUE(log.Contains("levelIndex " + std::to_string(c.saved) + " names no battle")) << c.saved;
        }
    }
}

TEST_F(SaveSystemTest, AFailedWriteWarnsOnceKeepsTheRecordAndSaysProgressIsNotSaved) {
    SaveSystem::LoadSaveData();
    SaveSystem::saveData.playerData.playerCurrencySaveData.currentGems = 77;
    LogCapture log;
    {
        // No record fits in 16 bytes, so each write in this block fails; the limit ends with the
        // block.
        test::FileSizeLimit diskFull(16);
        EXPECT_FALSE(SaveSystem::Save());
        EXPECT_FALSE(SaveSystem::Save());
        // The second failed save must not repeat the warning, or a full disk would flood the log
        // with one line per save.
        EXPECT_EQ(log.Count(LogLevel::Warning), 1);
        EXPECT_TRUE(log.Contains(SaveFile().string()));
        const SaveStatus status = SaveSystem::Status();
        EXPECT_FALSE(status.saving);
        EXPECT_EQ(status.reason, "File too large");
    }
    // A failed write must not touch the record in memory, because the retry still has to deliver
    // these 77 gems.
    EXPECT_EQ(SaveSystem::saveData.playerData.playerCurrencySaveData.currentGems, 77);
    // No new call to Save is made: the writer still holds the record that failed and writes it
    // now.
    EXPECT_TRUE(engine::FileWriter::RetryNow());  // the disk has room again: the record lands
    EXPECT_TRUE(SaveSystem::Status().saving);
    EXPECT_NE(test::ReadFile(SaveFile()).find("\"currentGems\":77"), std::string::npos);

    fs::remove_all(data.path);  // a data folder removed mid-run is made again
    EXPECT_TRUE(SaveSystem::Save());
    EXPECT_TRUE(fs::exists(SaveFile()));
    // Still only the warning of the first failure: neither the retry nor the rebuilt folder adds
    // one.
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}

TEST_F(SaveSystemTest, ASaveThatMayNotBeReadIsLeftInPlaceAndNothingIsSavedOverIt) {
    const std::string progress = R"({"playerData":{"levelSaveData":{"levelIndex":3},"playerCurrencySaveData":{"currentGems":440}}})";
    test::WriteFile(SaveFile(), progress);
    ::chmod(SaveFile().c_str(), 0);
    // With the folder handed over as well, the child should be able to rename the save. That it
    // stays in place is then the loader's choice and not a second permission error.
    test::HandToUnprivileged(data.path);
    test::HandToUnprivileged(SaveFile());
    test::HandToUnprivileged(assets.path);
    // Permission bits do not stop a privileged user, so the load runs in a child process that
    // first gives its privileges up. Only the exit code comes back: 3 means they could not be
    // dropped, 1 that a check failed, 0 that all held. _Exit skips the cleanup at exit, which
    // belongs to the parent.
    EXPECT_EXIT(
        {
            if (!test::DropPrivileges()) std::_Exit(3);
            LogCapture log;
            SaveSystem::LoadSaveData();
            const SaveStatus status = SaveSystem::Status();
            const bool fine = SaveSystem::saveData == templateData && !SaveSystem::Save() && !status.saving &&
                              status.oldSave == SaveFile() && status.reason.find("Permission denied") != std::string::npos &&
                              log.Count(LogLevel::Warning) == 1 && log.Contains("left it where it is");
            std::_Exit(fine ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
    EXPECT_EQ(test::ReadFile(SaveFile()), progress);
    EXPECT_FALSE(fs::exists(data.path / "save.json.corrupt-1"));
}

TEST_F(SaveSystemTest, MissingTemplateIsAnErrorAndBuiltInValuesStand) {
    // SetUp has already loaded the template, so only the load below misses it, and the log is
    // captured in time to count its single error.
    fs::remove(assets.path / "_SaveSystem" / "SaveData.json");
    LogCapture log;
    SaveSystem::LoadSaveData();
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("SaveData.json"));
    // Equal to a default record, so nothing is left over from the template loaded in SetUp.
    EXPECT_EQ(SaveSystem::saveData, SaveData{});
}

// A save killed at any moment leaves a file that is one whole record that was written.
TEST_F(SaveSystemTest, KillDuringSavesNeverLeavesABrokenFile) {
    SaveSystem::LoadSaveData();
    const SaveData base = SaveSystem::saveData;
    // Builds a record that can be recognised from n alone: the gems hold n, and the unit count
    // runs from 1 to 200, so n = 199 gives 200 units and n = 200 gives 1. The changing length
    // matters, because a short record written over a long one in place would leave a tail behind.
    auto record = [&base](int n) {
        SaveData d = base;
        d.playerData.playerCurrencySaveData.currentGems = n;
        d.playerData.unitsList.resize(static_cast<size_t>(1 + n % 200), base.playerData.unitsList[0]);
        return d;
    };
    // A fixed seed repeats the same save counts and delays on each run, though the exact moment of
    // the kill still depends on scheduling.
    std::mt19937 rng(1223);
    for (int round = 0; round < 100; ++round) {
        // Rounds are a million apart, so the gems in a file tell which round wrote it: round 3
        // starts at 3000000.
        const int first = round * 1000000;
        int pipeFds[2];
        ASSERT_EQ(pipe(pipeFds), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        // The child saves until it is killed and must never fall out of this block into the test's
        // own code. It leaves early only with 3 for a failed save or 4 for a failed pipe write.
        if (child == 0) {
            close(pipeFds[0]);
            for (int n = first;; ++n) {
                SaveSystem::saveData = record(n);
                if (!SaveSystem::Save()) _exit(3);
                char done = 1;
                // One byte goes out after each finished save, so the parent knows how many records
                // were complete.
                if (write(pipeFds[1], &done, 1) != 1) _exit(4);
            }
        }
        // The parent must close its own write end; otherwise read would never report the end if
        // the child died, and the loop below would hang.
        close(pipeFds[1]);
        const int saves = std::uniform_int_distribution<int>(1, 8)(rng);
        int seen = 0;
        char c;
        while (seen < saves && read(pipeFds[0], &c, 1) == 1) ++seen;
        // A little work of random length, so the kill lands anywhere in the next save.
        volatile unsigned spin = 0;
        // spin is volatile so that the compiler cannot drop this loop.
        for (int i = std::uniform_int_distribution<int>(0, 100000)(rng); i > 0; --i) spin = spin + 1;
        // SIGKILL cannot be caught, so the child gets no chance to finish or tidy up. Waiting for
        // it afterwards makes sure that nobody is writing when the file is read.
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        close(pipeFds[0]);
        ASSERT_EQ(seen, saves) << "the saving process ended by itself";

        std::string text = test::ReadFile(SaveFile());
        nlohmann::json doc;
        std::string error;
        ASSERT_TRUE(engine::RecordJson::Parse(text, doc, error)) << "round " << round << ": " << error;
        SaveData loaded;
        std::vector<std::string> problems;
        engine::RecordJson::Overwrite(loaded, doc, problems);
        ASSERT_TRUE(problems.empty());
        const int n = loaded.playerData.playerCurrencySaveData.currentGems;
        // The last confirmed save is the least the file may hold. With 5 saves in round 2 that is
        // 2000004; the child may have finished more before the kill.
        EXPECT_GE(n, first + saves - 1);
        // Rebuilding the text from n catches a mixture of two records, even one that still parses.
        ASSERT_EQ(text, SaveSystem::ToJson(record(n))) << "round " << round;
    }
    // Temporary files of the killed saves are cleared at the next load.
    SaveSystem::Load();
    for (const auto& e : fs::directory_iterator(data.path))
        EXPECT_EQ(e.path().filename().string().find(".tmp-"), std::string::npos) << e.path();
}

TEST(SaveTemplateTest, ShippedTemplateStartsANewPlayerProperly) {
    engine::Content::SetRoot(BUBBLE_SOURCE_ASSETS);
    LogCapture log;
    SaveData t = SaveSystem::LoadTemplate();
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    const auto& player = t.playerData;
    EXPECT_EQ(t.targetScene, "Home");
    EXPECT_FALSE(t.finishedTutorial);
    EXPECT_EQ(player.levelSaveData, LevelSaveData(1, 1, 30));
    EXPECT_EQ(player.priceInflationData.value, 100);
    EXPECT_EQ(player.priceRecoveryData.value, 100);
    EXPECT_GT(player.priceInflationData.price, 0);
    EXPECT_GT(player.priceRecoveryData.price, 0);
    // One entry per kind, with none missing; the loop below looks each one up.
    ASSERT_EQ(player.unitsList.size(), static_cast<size_t>(kBubbleTypeCount));
    for (int k = 0; k < kBubbleTypeCount; ++k) {
        const UnitSaveData* u = player.FindUnit(static_cast<BubbleType>(k));
        ASSERT_NE(u, nullptr) << k;
        EXPECT_EQ(u->isUnlocked, k == static_cast<int>(BubbleType::Dagger)) << k;
        EXPECT_GT(u->unitMergeData.price, 0);
        // In the order of the UpgradeType values, since the index is compared with upgradeType
        // below.
        const UnitUpgradeSaveData* tracks[] = {&u->damageUpgrade, &u->healthUpgrade, &u->attackRateUpgrade};
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(tracks[i]->upgradeType, static_cast<UpgradeType>(i)) << k;
            EXPECT_EQ(tracks[i]->level, 1) << k;
            // Upgrades grow by a percentage of the value before, so a track starting at 0 would
            // stay at 0 on every level, and so would its price.
            EXPECT_GT(tracks[i]->originalValue, 0.0f) << k;
            EXPECT_GT(tracks[i]->originalPrice, 0) << k;
        }
    }
}

}  // namespace
