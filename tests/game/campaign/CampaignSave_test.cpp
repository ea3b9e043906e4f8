// A save written before stars, chests and cosmetics existed: it loads with every progress value kept,
// plays on, and the file it writes keeps every old key and gains the new ones.
#include <fstream>
#include <sstream>

#include "assets/ContentWorld.h"
#include "game/frame/GameManager.h"
#include "game/frame/SaveSystem.h"

namespace {

std::string Fixture(const std::string& name) {
    std::ifstream in(std::string(BUBBLE_SOURCE_ASSETS) + "/../tests/game/campaign/saves/" + name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Every key path of `old` is in `now` (arrays entry by entry).
void ExpectKeysKept(const nlohmann::json& old, const nlohmann::json& now, const std::string& path) {
    if (old.is_object()) {
        ASSERT_TRUE(now.is_object()) << path;
        for (const auto& [key, value] : old.items()) {
            ASSERT_TRUE(now.contains(key)) << path << "." << key;
            ExpectKeysKept(value, now[key], path + "." + key);
        }
    } else if (old.is_array()) {
        ASSERT_TRUE(now.is_array() && now.size() == old.size()) << path;
        for (size_t i = 0; i < old.size(); ++i) ExpectKeysKept(old[i], now[i], path + "[" + std::to_string(i) + "]");
    }
}

class CampaignSaveTest : public test::ContentTest {};

TEST_F(CampaignSaveTest, ASaveFromBeforeStarsLoadsWithAllItsProgressAndPlaysOn) {
    const std::string old = Fixture("battle-12-before-stars.json");
    ASSERT_FALSE(old.empty());
    ASSERT_EQ(old.find("campaignSaveData"), std::string::npos);
    ASSERT_TRUE(engine::Storage::WriteText(data.path / "save.json", old));
    SaveSystem::LoadSaveData();

    const SaveData& save = SaveSystem::saveData;
    const LevelSaveData& level = save.playerData.levelSaveData;
    EXPECT_EQ(level.levelIndex, 12);
    EXPECT_EQ(level.fakeLevel, 12);
    EXPECT_EQ(Gems(), 1234);
    EXPECT_TRUE(save.finishedTutorial);
    for (BubbleType kind : {BubbleType::Dagger, BubbleType::Spear, BubbleType::Ranger})
        EXPECT_TRUE(Saved(kind).isUnlocked) << static_cast<int>(kind);
    EXPECT_FALSE(Saved(BubbleType::Sword).isUnlocked);
    EXPECT_TRUE(Saved(BubbleType::Dagger).unitMergeData.canMerge);
    EXPECT_TRUE(Saved(BubbleType::Spear).unitMergeData.canMerge);
    EXPECT_EQ(Saved(BubbleType::Dagger).damageUpgrade.level, 6);
    EXPECT_EQ(Saved(BubbleType::Dagger).healthUpgrade.level, 4);
    EXPECT_EQ(Saved(BubbleType::Dagger).attackRateUpgrade.level, 3);
    EXPECT_EQ(save.playerData.priceInflationData.value, 90);
    EXPECT_EQ(save.campaignSaveData, CampaignSaveData{}) << "no stars, chests or cosmetics yet";

    // Plays on: battle 12 is won, and its next button leads to battle 13.
    AddSceneFile("Level 12");
    AddEmptyScene("MainMenu");
    Load("Level 12");
    world.StepSeconds(1.0f);
    // The save has met no bomber or healer yet: each is introduced once, and OK plays on.
    for (int panel = 0; panel < 2; ++panel) {
        Tap("enemyIntroButton");
        world.StepSeconds(0.5f);
    }
    EXPECT_EQ(save.metEnemies.size(), 2u);
    GameManager::e_GameOver.Invoke(true, nullptr);
    world.StepSeconds(5.0f);
    Tap("victoryNext");
    world.Step(2);
    EXPECT_EQ(ActiveSceneName(), "MainMenu");
    EXPECT_EQ(level.levelIndex, 13);
    EXPECT_EQ(level.fakeLevel, 13);

    // The file written keeps every old key and the progress in it; the battle moved on.
    const nlohmann::json before = nlohmann::json::parse(old);
    const nlohmann::json written = SavedFile();
    ExpectKeysKept(before, written, "");
    const nlohmann::json& player = written["playerData"];
    EXPECT_EQ(player["levelSaveData"]["levelIndex"], 13);
    EXPECT_EQ(player["levelSaveData"]["fakeLevel"], 13);
    EXPECT_EQ(player["playerCurrencySaveData"], before["playerData"]["playerCurrencySaveData"]);
    EXPECT_EQ(written["finishedTutorial"], true);
    for (size_t i = 0; i < before["playerData"]["unitsList"].size(); ++i) {
        const nlohmann::json& was = before["playerData"]["unitsList"][i];
        const nlohmann::json& is = player["unitsList"][i];
        SCOPED_TRACE(i);
        EXPECT_EQ(is["bubbleType"], was["bubbleType"]);
        EXPECT_EQ(is["isUnlocked"], was["isUnlocked"]);
        EXPECT_EQ(is["unitMergeData"]["canMerge"], was["unitMergeData"]["canMerge"]);
        for (const char* track : {"damageUpgrade", "healthUpgrade", "attackRateUpgrade"})
            EXPECT_EQ(is[track]["level"], was[track]["level"]) << track;
    }
    EXPECT_EQ(player["priceInflationData"]["value"], 90);
    const nlohmann::json campaign = written["campaignSaveData"];
    ASSERT_EQ(campaign["levelStars"].size(), 12u);
    EXPECT_EQ(campaign["levelStars"][11], 3) << "a quick, calm win";
}

}  // namespace
