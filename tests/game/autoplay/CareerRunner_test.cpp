// Careers: played from a fresh save through the menu, summed up in the "Career:" line, and sent back
// from a career's process unchanged.
#include <gtest/gtest.h>

#include <string>

#include "game/autoplay/CareerRunner.h"
#include "game/autoplay/MenuShopper.h"

using namespace game;

namespace {

using O = CareerRunner::Outcome;

// The battle number counts battles played, while fakeLevel is the battle of the campaign being
// tried, so a replay raises the first and repeats the second. Everything not set here keeps its
// default, and tests fill in stars, purchases or idling themselves.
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
    // Works in place and has to run before the summary line is asked for. Sorted lengths 20, 70,
    // 90, 140 give a median of 80. The furthest battle is 2, because battle 3 was reached but
    // lost.
    CareerRunner::Summarise(c);
    EXPECT_EQ(CareerRunner::SummaryLine(c),
              "Career: 4 battles, 2 won, 2 lost, furthest battle 2, median length 80.0 s, 2 kinds owned, 275 gems spent");

    // The round trip is judged by the printed table and lines, so a field lost on the way shows as
    // soon as one of them prints it.
    const CareerRunner::Career back = CareerRunner::FromText(CareerRunner::ToText(c));
    EXPECT_EQ(CareerRunner::Table(back), CareerRunner::Table(c));
    EXPECT_EQ(CareerRunner::SummaryLine(back), CareerRunner::SummaryLine(c));
    EXPECT_EQ(CareerRunner::StarsLine(c), "Stars: 5 of 6") << "three possible in each battle won";
    EXPECT_EQ(CareerRunner::StarsLine(back), CareerRunner::StarsLine(c));
    EXPECT_NE(CareerRunner::Table(c).find("| 3 | 2 | won | 70.0 | 0 | 0 | 0 | 0 | Spear, Dagger DMG 2 | 2 | 0.0 |\n"),
              std::string::npos)
        << CareerRunner::Table(c);
    // Text that cannot be parsed comes back as a career with its problem filled in, not as an
    // exception.
    EXPECT_FALSE(CareerRunner::FromText("not json").problem.empty());
}

TEST(CareerRunnerTest, TheCurveCountsFirstTriesTheLongestStallAndIdleBattles) {
    struct Case {
        const char* name;
        std::vector<CareerRunner::Row> rows;
        const char* expected;
    };
    // Takes the row by value and returns the changed copy, so it can wrap MakeRow inside the list
    // of cases.
    auto idle = [](CareerRunner::Row r, float s) {
        r.idleSeconds = s;
        return r;
    };
    const std::vector<Case> cases = {
        {"none", {}, "Curve: first-try wins 0/0, longest losing streak 0 at battle 0, idle battles 0"},
        {"all won", {MakeRow(1, 1, O::Win, 20), MakeRow(2, 2, O::Win, 20)},
         "Curve: first-try wins 2/2, longest losing streak 0 at battle 0, idle battles 0"},
        // Battle 2 falls at the third try, battle 3 at the first, battle 4 is still lost twice:
        // the earlier of two equal streaks stands; 20 s of idling counts, 19.9 does not.
        {"stalls",
         {MakeRow(1, 1, O::Win, 20), MakeRow(2, 2, O::Loss, 90), idle(MakeRow(3, 2, O::Loss, 90), 20.0f),
          MakeRow(4, 2, O::Win, 70), idle(MakeRow(5, 3, O::Win, 60), 19.9f), MakeRow(6, 4, O::Loss, 99),
          idle(MakeRow(7, 4, O::Timeout, 600), 45.0f)},
         "Curve: first-try wins 2/4, longest losing streak 2 at battle 2, idle battles 2"},
    };
    // In the stalls case battles 1 and 3 fall at the first try and 2 and 4 do not, giving 2/4. The
    // timeout extends the loss before it into a second streak of two. Summarise is not called
    // here: the curve comes from the rows alone.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CareerRunner::Career career;
        career.rows = c.rows;
        EXPECT_EQ(CareerRunner::CurveLine(career), c.expected);
        EXPECT_EQ(CareerRunner::CurveLine(CareerRunner::FromText(CareerRunner::ToText(career))), c.expected);
    }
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
    // The amounts sit on the edges of the reserve. The 75-gem upgrade is taken with 125 gems and
    // refused with 124, so 50 must remain. The merge needs 400 + 50, so at 449 it drops out, and
    // the upgrade beats the affordable spear on value per gem.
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
        // Both careers get the same arguments apart from the policy, so the differences checked at
        // the end come from spending or hoarding.
        const CareerRunner::Career c = CareerRunner::Play({2, policy, 3, -1, 600.0f});
        EXPECT_TRUE(c.problem.empty()) << c.problem;
        // An assertion that stops the test, because the lines below index both rows.
        ASSERT_EQ(c.rows.size(), 2u);
        EXPECT_EQ(c.rows[0].fakeLevel, 1);
        EXPECT_EQ(c.rows[0].outcome, O::Win) << "the tutorial battle";
        EXPECT_GE(c.rows[0].stars, 1) << "its stars, as the victory panel showed them";
        EXPECT_GE(c.rows[0].gemsAfter, 100) << "the first win's bonus";
        EXPECT_EQ(c.rows[1].fakeLevel, 2) << "the menu's play button led to the next battle";
        EXPECT_GT(c.rows[1].shots, 0);
        EXPECT_GT(c.rows[1].dearestSlot, 0);
        if (spend) {
            // Purchases are looked for in the first row, since the menu is visited between the
            // first battle and the second.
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
