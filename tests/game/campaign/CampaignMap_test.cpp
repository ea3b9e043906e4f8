// The campaign map of the main menu: battles with their best stars, the current one marked, chapters
// not reached locked; star chests that pay once into the store's balance; and PLAY still starting the
// current battle.
#include "assets/ContentWorld.h"
#include "game/campaign/CampaignMapController.h"
#include "game/campaign/StarChests.h"

namespace {

// Puts the player at battle 12 of 30 with eleven battles scored and 500 gems. The save is filled
// before Load, so the menu comes up with these values, and the star and gem totals expected below
// are worked out from them.
class CampaignMapTest : public test::ContentTest {
protected:
    void SetUp() override {
        ContentTest::SetUp();
        SaveData& save = SaveSystem::saveData;
        save.finishedTutorial = true;
        save.playerData.levelSaveData = LevelSaveData(12, 12, 30);
        save.playerData.playerCurrencySaveData.currentGems = 500;
        // One entry per finished battle, battle 1 first. Battles 6 to 10 give chapter 2 its
        // 2+3+2+2+3 = 12 stars and battle 11 adds one, which makes 25 in all.
        save.campaignSaveData.levelStars = {3, 3, 2, 3, 1, 2, 3, 2, 2, 3, 1};  // chapter 1: 12 stars
        AddSceneFile("MainMenu");
        // PLAY leads here at the end of the test; only the scene's name is checked, so it can be
        // empty.
        AddEmptyScene("Level 12");
        Load("MainMenu");
    }
    CampaignMapController& Map() { return Get<CampaignMapController>("campaign"); }
};

TEST_F(CampaignMapTest, TheMapShowsTheJourneyAndItsChestsPayOnce) {
    EXPECT_TRUE(Shown("mapBadge")) << "chests are ready";
    // 25 is the sum of the kept stars, and 90 is 30 battles at three stars each.
    EXPECT_EQ(Text("mapButtonStars"), "\u2605 25/90");
    EXPECT_FALSE(Shown("map"));

    Tap("mapButton");
    world.StepSeconds(0.5f);
    ASSERT_TRUE(Map().IsOpen());
    EXPECT_TRUE(Shown("map"));
    EXPECT_EQ(Text("mapRound"), "First round  \u00b7  next: Battle 12");
    EXPECT_EQ(Map().Chapters().size(), 6u);
    EXPECT_TRUE(Shown("mapLevel12/ring")) << "the current battle";
    EXPECT_FALSE(Shown("mapLevel11/ring"));
    // Battle 5 was won with one star, so its first star is filled and its second is drawn empty.
    EXPECT_EQ(Get<engine::UIImage>("mapLevel5/star1").sprite, "ui/star");
    EXPECT_EQ(Get<engine::UIImage>("mapLevel5/star2").sprite, "ui/star_empty");
    EXPECT_FALSE(Shown("mapLevel13/star1")) << "not reached yet";
    // Chapter 3 holds battles 11 to 15, so a player at battle 12 is already in it, while chapter 4
    // begins at battle 16.
    EXPECT_FALSE(Shown("mapChapter3/lock"));
    EXPECT_TRUE(Shown("mapChapter4/lock"));

    // Chapter 1 has 12 stars: its 5- and 10-star chests open, one tap each; the 15-star one waits.
    Tap("mapChapter1/chest");
    // The 5-star chest pays 40 in chapter 1 (500 + 40), and the next tap pays 80 for the 10-star
    // one (540 + 80 = 620).
    EXPECT_EQ(Gems(), 540);
    EXPECT_EQ(Text("gemText"), "540") << "through the store's balance";
    Tap("mapChapter1/chest");
    EXPECT_EQ(Gems(), 620);
    Tap("mapChapter1/chest");
    EXPECT_EQ(Gems(), 620) << "the 15-star chest is not ready";
    EXPECT_EQ(Text("mapChapter1/chestLabel"), "\u2605 12/15");
    // A chest is remembered by its chapter number and star threshold, in the order of opening;
    // this list is what stops it from paying again.
    EXPECT_EQ(SaveSystem::saveData.campaignSaveData.openedChests, (std::vector<std::string>{"chapter1-5", "chapter1-10"}));
    EXPECT_EQ(SavedFile()["playerData"]["playerCurrencySaveData"]["currentGems"], 620);
    EXPECT_EQ(SavedFile()["campaignSaveData"]["openedChests"].size(), 2u);

    Tap("mapChapter2/chest");  // chapter 2: 12 stars too, chapter number 2: twice the gems
    // The 5-star chest pays 40 x 2 here, so 620 becomes 700.
    EXPECT_EQ(Gems(), 700);
    Tap("mapChapter4/chest");
    EXPECT_EQ(Gems(), 700) << "a locked chapter";

    Tap("mapClose");
    world.StepSeconds(0.5f);
    EXPECT_FALSE(Shown("map"));
    EXPECT_TRUE(Shown("mapBadge")) << "chapter 2's 10-star chest waits";
    Tap("playButton");
    world.Step(2);
    EXPECT_EQ(ActiveSceneName(), "Level 12") << "PLAY starts the current battle, whatever the map showed";
}

TEST(StarChestsTest, ChestsOpenInOrderOnceTheirStarsAreThere) {
    const std::vector<ChestTier> tiers{{5, 40}, {10, 80}, {15, 150}};
    // The last member lists the battles whose stars count for this chapter, and the number 3 also
    // multiplies what its chests pay.
    const ChapterSpan chapter{3, "Chapter 3", {11, 12, 13, 14, 15}};
    CampaignSaveData campaign;
    EXPECT_FALSE(StarChests::Ready(campaign, chapter, tiers));
    EXPECT_EQ(StarChests::Open(campaign, chapter, tiers), 0);
    // All 15 battles get three stars, 45 in total, but only the chapter's own five are summed,
    // which gives 15 and reaches all three tiers.
    campaign.levelStars = std::vector<int>(15, 3);
    EXPECT_EQ(StarChests::ChapterStars(campaign, chapter), 15);
    // Each call opens a single chest, the lowest one still closed: 40 x 3, then 80 x 3, then 150 x
    // 3. Zero means nothing was opened, and NextTier answers -1 once no tier is left.
    EXPECT_EQ(StarChests::Open(campaign, chapter, tiers), 120);
    EXPECT_EQ(StarChests::Open(campaign, chapter, tiers), 240);
    EXPECT_EQ(StarChests::Open(campaign, chapter, tiers), 450);
    EXPECT_EQ(StarChests::Open(campaign, chapter, tiers), 0) << "each pays once";
    EXPECT_EQ(StarChests::NextTier(campaign, chapter, tiers), -1);
    // Tiers are looked up one by one in the list, not by how many were opened, so tier 0 is
    // offered although tier 1 is taken. After it opens, the search steps over tier 1 to tier 2.
    campaign.openedChests = {"chapter3-10"};  // an older list, or one edited by hand: the rest still open
    EXPECT_EQ(StarChests::NextTier(campaign, chapter, tiers), 0);
    EXPECT_EQ(StarChests::Open(campaign, chapter, tiers), 120);
    EXPECT_EQ(StarChests::NextTier(campaign, chapter, tiers), 2);
}

}  // namespace
