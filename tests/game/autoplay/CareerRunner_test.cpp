// Careers: played from a fresh save through the menu, summed up in the "Career:" line, and sent back
// from a career's process unchanged.
#include <gtest/gtest.h>

#include <string>

#include "game/autoplay/CareerRunner.h"
#include "game/autoplay/MenuShopper.h"

using namespace game;

namespace {

using O = CareerRunner::Outcome;

CareerRunner::Row MakeRow(int battle, int fakeLevel, O outcome, float seconds) {
    CareerRunner::Row r;
    r.battle = battle;
    r.fakeLevel = fakeLevel;
    r.outcome = outcome;
    r.seconds = seconds;
    return r;
}

TEST(CareerRunnerTest, TheSummaryCountsReplaysAndTakesTheFurthestBattleWon) {
    CareerRunner::Career c;
    c.rows = {MakeRow(1, 1, O::Win, 20.0f), MakeRow(2, 2, O::Loss, 90.0f), MakeRow(3, 2, O::Win, 70.0f),
              MakeRow(4, 3, O::Loss, 140.0f)};
    c.rows[2].bought = {"Spear", "Dagger DMG 2"};
    c.rows[0].stars = 3;
    c.rows[2].stars = 2;
    c.kindsOwned = 2;
    c.gemsSpent = 275;
    CareerRunner::Summarise(c);
    EXPECT_EQ(CareerRunner::SummaryLine(c),
              "Career: 4 battles, 2 won, 2 lost, furthest battle 2, median length 80.0 s, 2 kinds owned, 275 gems spent");

    const CareerRunner::Career back = CareerRunner::FromText(CareerRunner::ToText(c));
    EXPECT_EQ(CareerRunner::Table(back), CareerRunner::Table(c));
    EXPECT_EQ(CareerRunner::SummaryLine(back), CareerRunner::SummaryLine(c));
    EXPECT_EQ(CareerRunner::StarsLine(c), "Stars: 5 of 6") << "three possible in each battle won";
    EXPECT_EQ(CareerRunner::StarsLine(back), CareerRunner::StarsLine(c));
    EXPECT_NE(CareerRunner::Table(c).find("| 3 | 2 | won | 70.0 | 0 | 0 | 0 | 0 | Spear, Dagger DMG 2 | 2 |"),
              std::string::npos)
        << CareerRunner::Table(c);
    EXPECT_FALSE(CareerRunner::FromText("not json").problem.empty());
}

TEST(CareerRunnerTest, TheShopperTakesTheBestValueForMoneyThatLeavesTheReserve) {
    using K = MenuShopper::Offer::Kind;
    const std::vector<MenuShopper::Offer> offers = {
        {K::Unlock, BubbleType::Spear, 0, 200, 25.0f, "Spear"},           // 0.125 a gem
        {K::Upgrade, BubbleType::Dagger, 0, 75, 10.0f, "Dagger DMG 2"},   // 0.133 a gem
        {K::Merge, BubbleType::Sword, 0, 400, 80.0f, "Sword merge"},      // 0.2 a gem
    };
    struct Case {
        int gems;
        const char* expected;  // null: nothing
    };
    for (const Case& c : {Case{1000, "Sword merge"}, Case{449, "Dagger DMG 2"}, Case{125, "Dagger DMG 2"},
                          Case{124, nullptr}}) {
        SCOPED_TRACE(c.gems);
        const MenuShopper::Offer* best = MenuShopper::Best(offers, c.gems);
        if (!c.expected) {
            EXPECT_EQ(best, nullptr) << "the reserve of " << MenuShopper::kReserve << " stays";
        } else {
            ASSERT_NE(best, nullptr);
            EXPECT_EQ(best->name, c.expected);
        }
    }
}

TEST(CareerRunnerTest, AFreshCareerPlaysTheTutorialBattleThenGoesThroughTheMenuToTheNext) {
    for (CareerRunner::Policy policy : {CareerRunner::Policy::Spend, CareerRunner::Policy::Hoard}) {
        const bool spend = policy == CareerRunner::Policy::Spend;
        SCOPED_TRACE(spend ? "spend" : "hoard");
        const CareerRunner::Career c = CareerRunner::Play({2, policy, 3, -1, 600.0f});
        EXPECT_TRUE(c.problem.empty()) << c.problem;
        ASSERT_EQ(c.rows.size(), 2u);
        EXPECT_EQ(c.rows[0].fakeLevel, 1);
        EXPECT_EQ(c.rows[0].outcome, O::Win) << "the tutorial battle";
        EXPECT_GE(c.rows[0].stars, 1) << "its stars, as the victory panel showed them";
        EXPECT_GE(c.rows[0].gemsAfter, 100) << "the first win's bonus";
        EXPECT_EQ(c.rows[1].fakeLevel, 2) << "the menu's play button led to the next battle";
        EXPECT_GT(c.rows[1].shots, 0);
        EXPECT_GT(c.rows[1].dearestSlot, 0);
        if (spend) {
            EXPECT_FALSE(c.rows[0].bought.empty());
            EXPECT_GT(c.gemsSpent, 0);
        } else {
            EXPECT_TRUE(c.rows[0].bought.empty());
            EXPECT_EQ(c.gemsSpent, 0);
            EXPECT_EQ(c.kindsOwned, 1) << "the dagger of the template";
        }
    }
}

}  // namespace
