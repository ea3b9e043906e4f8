/*
 * Loads scenes whose grid is written as rows of cell text and checks what comes out: holders at
 * the right positions, units with the right kind, side, level and parent, and lists filled in a
 * fixed order. Each test hands a grid section, sometimes with extra entities or unit templates, to
 * a GridWorld, makes sure that loading left no errors, and then inspects the result by column and
 * row, row 0 being the last text. The later tests feed in mistakes and expect messages that name
 * the place. One test also plays on, to show that the links between cells decide which units fall.
 */
#include "game/grid/GridExpander.h"

#include <gtest/gtest.h>

#include "engine/core/Fields.h"
#include "engine/render/SpriteRenderer.h"
#include "game/units/UltraBubble.h"
#include "support/GridFixture.h"

using namespace game;

namespace {

using nlohmann::json;
using test::GridWorld;

TEST(GridFormat, CellsArePlacedWithTheHalfCellOffsetOfEvenRows) {
    GridWorld g;
    g.LoadSection({{"rows", {"D*  .   .", "  .   .   ."}},
                   {"units", test::UnitLooks(test::PlainUnit())},
                   {"spacing", {1.2, 1.0}},
                   {"position", {0.0, 3.0}}});
    ASSERT_TRUE(g.errors.empty()) << g.errors.front();
    // Three columns: by default the grid is centred, cell (0, 0) at x = -(3 - 0.5) * 1.2 / 2.
    const float x0 = -1.5f;
    EXPECT_NEAR(g.Holder(0, 0)->GetNode().Position().x, x0 + 0.6f, 1e-5f);  // even row: half a cell right
    EXPECT_NEAR(g.Holder(0, 1)->GetNode().Position().x, x0, 1e-5f);
    // An odd row has no shift, so column 2 lies 2 * 1.2 = 2.4 from the left edge.
    EXPECT_NEAR(g.Holder(2, 1)->GetNode().Position().x, x0 + 2.4f, 1e-5f);
    // The right edge is column 2 of the shifted row, -1.5 + 0.6 + 2.4 = 1.5, the mirror image of
    // the left edge at -1.5.
    EXPECT_NEAR(g.Holder(2, 0)->GetNode().Position().x, -g.Holder(0, 1)->GetNode().Position().x, 1e-5f)
        << "the widest extent is centred";
    // The section's position gives the height of row 0, here 3.0, and each row above adds the
    // vertical spacing: 3.0 + 1.0 = 4.0.
    EXPECT_NEAR(g.Holder(1, 1)->GetNode().Position().y, 4.0f, 1e-5f);
    EXPECT_NEAR(g.Holder(1, 0)->GetNode().Position().y, 3.0f, 1e-5f);
    EXPECT_TRUE(g.Holder(0, 1)->isBase);
    EXPECT_FALSE(g.Holder(1, 1)->isBase);
}

TEST(GridFormat, UnitsGetTheirKindSideLevelAndHolderFromTheirCell) {
    GridWorld g;
    g.Load({"M3* S   -   .*", " d   W2  H   ."});
    ASSERT_TRUE(g.errors.empty()) << g.errors.front();
    BubbleController* money = g.Unit(0, 1);
    ASSERT_NE(money, nullptr);
    EXPECT_EQ(money->bubbleType, BubbleType::Money);
    EXPECT_FALSE(money->isPlayer);
    EXPECT_EQ(money->level, 3);
    // Holder and unit are tied in two ways, by the bubbleHolder pointer and by the node tree, and
    // the loader has to set both.
    EXPECT_EQ(money->bubbleHolder, g.Holder(0, 1));
    EXPECT_EQ(money->GetNode().Parent(), &g.Holder(0, 1)->GetNode());
    // W is the letter of Sword, because S is taken by Spear.
    EXPECT_EQ(g.Unit(1, 0)->bubbleType, BubbleType::Sword);
    EXPECT_EQ(g.Unit(1, 0)->level, 2);
    EXPECT_EQ(g.Unit(2, 0)->bubbleType, BubbleType::Shield);
    EXPECT_TRUE(g.Unit(0, 0)->isPlayer);
    EXPECT_EQ(g.Unit(0, 0)->bubbleType, BubbleType::Dagger);
    EXPECT_EQ(g.Holder(2, 1), nullptr) << "\"-\" is no cell";
    // The star belongs to the cell and not to a unit, so an empty cell can be a base too.
    EXPECT_TRUE(g.Holder(3, 1)->isBase);
    EXPECT_EQ(g.Holder(3, 1)->bubbleController, nullptr);

    // Holders and units are listed bottom row first, left to right.
    std::vector<glm::ivec2> order;
    for (BubbleHolder* h : g.grid->bubblesHolders) order.push_back(h->gridPos);
    // A skipped cell still uses up its column: the last holder of row 1 is (3, 1), with (2, 1)
    // missing from the list.
    EXPECT_EQ(order, (std::vector<glm::ivec2>{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {0, 1}, {1, 1}, {3, 1}}));
    EXPECT_EQ(g.units->enemyUnits, (std::vector<BubbleController*>{g.Unit(1, 0), g.Unit(2, 0), money, g.Unit(1, 1)}));
    EXPECT_EQ(g.units->playerUnits, std::vector<BubbleController*>{g.Unit(0, 0)});
}

TEST(GridFormat, LettersUseTheKindsTemplatesAndTheTemplatesUnitClass) {
    GridWorld g;
    g.AddTemplate("units/DaggerEnemy",
                  {{"name", "Dagger enemy"}, {"components", {{{"type", "BubbleController"}, {"maxHitPoints", 7}}}}});
    g.AddTemplate("units/UltraPlayer", {{"components", {{{"type", "UltraBubble"}, {"damage", 30}}}}});
    // Without a units key, a letter and its case choose the template by name: D leads to
    // units/DaggerEnemy and u to units/UltraPlayer.
    g.LoadSection({{"rows", {"D*  u"}}});
    ASSERT_TRUE(g.errors.empty()) << g.errors.front();
    EXPECT_FLOAT_EQ(g.Unit(0, 0)->maxHitPoints, 7.0f);
    auto* ultra = dynamic_cast<UltraBubble*>(g.Unit(1, 0));
    ASSERT_NE(ultra, nullptr) << "the cell's fields went to the template's own unit component";
    EXPECT_EQ(ultra->damage, 30);
    EXPECT_EQ(ultra->bubbleHolder, g.Holder(1, 0));
    std::vector<BubbleController*> unitComponents;
    ultra->GetEntity().GetComponents(unitComponents);
    // UltraBubble is found as a BubbleController as well, so a count of one proves that no plain
    // BubbleController was added beside it.
    EXPECT_EQ(unitComponents.size(), 1u);

    // A template may also be named the way references name it.
    GridWorld named;
    named.AddTemplate("units/Brute", {{"components", {{{"type", "BubbleController"}, {"maxHitPoints", 40}}}}});
    // The leading @ is accepted and left out of the template's name.
    named.LoadSection({{"rows", {"S*"}}, {"units", {{"S", "@units/Brute"}}}});
    ASSERT_TRUE(named.errors.empty()) << named.errors.front();
    EXPECT_FLOAT_EQ(named.Unit(0, 0)->maxHitPoints, 40.0f);
    // The template names no kind, so Spear comes from the cell's letter S.
    EXPECT_EQ(named.Unit(0, 0)->bubbleType, BubbleType::Spear);
}

TEST(GridFormat, TheGridCanHangFromTheWallAndFillAnotherRegistry) {
    GridWorld g;
    json entities = {{{"id", "wall"}, {"position", {0, 6}}},
                     {{"id", "registry"}, {"components", {{{"type", "BubblesManager"}}}}}};
    g.LoadSection({{"rows", {"D*  D*"}},
                   {"units", test::UnitLooks(test::PlainUnit())},
                   {"parent", "wall"},
                   {"position", {0, -2}},
                   {"unitsManager", "registry"},
                   {"id", "field"}},
                  entities);
    ASSERT_TRUE(g.errors.empty()) << g.errors.front();
    engine::Entity* wall = g.world.Scene().Find("wall");
    ASSERT_NE(g.grid, nullptr);
    EXPECT_EQ(g.grid->GetNode().Parent(), &wall->GetNode());
    // The section's position is relative to the parent: the wall at 6 and an offset of -2 put the
    // grid at 4.
    EXPECT_NEAR(g.grid->GetNode().Position().y, 4.0f, 1e-5f);
    // When unitsManager names another entity, the grid gets no registry of its own, so the units
    // end up in one place only.
    EXPECT_EQ(g.grid->GetEntity().GetComponent<BubblesManager>(), nullptr);
    BubblesManager* registry = g.world.Scene().Find("registry")->GetComponent<BubblesManager>();
    EXPECT_EQ(registry->enemyUnits.size(), 2u);
    // The chosen registry must also learn which grid it serves, as it would with its own.
    EXPECT_EQ(registry->pushingWall, g.grid);
}

TEST(GridFormat, EveryCellCanWearTheSameLook) {
    GridWorld g;
    g.AddTemplate("grid/Cell", {{"name", "Cell"}, {"components", {{{"type", "SpriteRenderer"}, {"sprite", "fx/cell"}}}}});
    g.LoadSection({{"rows", {".  D*", "d  ."}}, {"units", test::UnitLooks(test::PlainUnit())}, {"holder", "grid/Cell"},
                   {"comment", "a look for every cell"}});
    ASSERT_TRUE(g.errors.empty()) << g.errors.front();
    // Two rows of two cells. The look has to appear on empty cells and on occupied ones alike.
    ASSERT_EQ(g.grid->bubblesHolders.size(), 4u);
    for (BubbleHolder* h : g.grid->bubblesHolders) {
        auto* sprite = h->GetComponent<engine::SpriteRenderer>();
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->sprite, "fx/cell");
    }
    // A look on the holder must not come between it and its unit, which still hangs directly from
    // the holder's node.
    EXPECT_EQ(g.Unit(1, 1)->GetNode().Parent(), &g.Holder(1, 1)->GetNode());

    GridWorld inlineLook;
    // The look may also be written in place as an object, without a template.
    inlineLook.LoadSection({{"rows", {". ."}}, {"holder", {{"components", {{{"type", "SpriteRenderer"}}}}}}});
    ASSERT_TRUE(inlineLook.errors.empty()) << inlineLook.errors.front();
    EXPECT_NE(inlineLook.Holder(1, 0)->GetComponent<engine::SpriteRenderer>(), nullptr);
}

// The worked example of docs/levels.md.
TEST(GridFormat, TheWorkedExampleOfTheLevelGuide) {
    GridWorld g;
    json entities = {{{"id", "wall"}, {"tag", "Gate"}, {"position", {0, 7.5}}}};
    g.LoadSection({{"parent", "wall"},
                   {"position", {0, -4}},
                   {"units", test::UnitLooks(test::PlainUnit())},
                   {"rows", {"D1* D1* S1* D1* D1*", "  D1  M   .   D2  S1", "D1  .   D1  .   W1", "  .   .   .   .   ."}}},
                  entities);
    ASSERT_TRUE(g.errors.empty()) << g.errors.front();
    BubbleHolder* h = g.Holder(3, 2);
    // Five columns at the default spacing of 1 start at -(5 - 0.5) / 2 = -2.25; the even row adds
    // 0.5 and column 3 adds 3, giving 1.25.
    EXPECT_NEAR(h->GetNode().LocalPosition().x, 1.25f, 1e-5f);
    // Row 2 lies two row heights of 0.866 above row 0, and 2 * 0.866 = 1.732.
    EXPECT_NEAR(h->GetNode().LocalPosition().y, 1.732f, 1e-5f);
    std::vector<glm::ivec2> all;
    for (BubbleHolder* n : h->allNeighbours) all.push_back(n->gridPos);
    // An even row is shifted right, so its neighbours above and below are in columns x and x + 1;
    // an odd row would have x - 1 and x. The order is fixed: the row above, the same row, the row
    // below, left to right.
    EXPECT_EQ(all, (std::vector<glm::ivec2>{{3, 3}, {4, 3}, {2, 2}, {4, 2}, {3, 1}, {4, 1}}));
    EXPECT_EQ(g.Unit(3, 2)->level, 2);
    EXPECT_EQ(g.Unit(3, 2)->GetEntity().name, "Dagger enemy 3,2");

    g.world.StepSeconds(0.5f);
    // Five enemies in row 3, four in row 2 and three in row 1. A unit without a path to a base
    // would have dropped during the half second.
    EXPECT_EQ(g.units->enemyUnits.size(), 12u) << "everything is linked at the start";
    BubbleController* dagger = g.Unit(2, 1);
    // Above (2, 1) are (1, 2), the Money enemy, and (2, 2), which is empty, so this death takes
    // away its only support.
    g.Unit(1, 2)->Death(true, true);  // the Money enemy
    g.world.StepSeconds(2.0f);
    EXPECT_FALSE(dagger->GetEntity().ActiveSelf()) << "(2, 1) hung from the Money enemy alone";
    // The unit at (4, 1) still touches (3, 2) and (4, 2), which hang from the top row, so it has
    // to stay.
    EXPECT_TRUE(g.Unit(4, 1)->GetEntity().ActiveSelf());
    EXPECT_EQ(g.rewards.Count(true), 1);
    EXPECT_EQ(g.rewards.Count(false), 1);
}

TEST(GridFormat, MistakesAreReportedByPlaceAndTheSceneDoesNotLoad) {
    struct Case {
        json section;
        // A fragment of the message, enough to fix the place and the reason. Rows and cells are
        // counted from 0 there, so in "D*  Q1" the faulty one is cell 1.
        std::string expected;
    };
    const std::vector<Case> cases = {
        {{{"rows", {"D*  Q1"}}}, "field 'grid.rows[0]': cell 1 \"Q1\": unknown unit letter 'Q'"},
        {{{"rows", {". D12"}}}, "cell 1 \"D12\": a unit is a letter and one level digit 1-9"},
        {{{"rows", {"d2"}}}, "player units always start at level 1"},
        {{{"rows", {". ? ."}}}, "cell 1 \"?\": expected"},
        {{{"rows", json::array()}}, "field 'grid.rows': expected a list of rows"},
        {{{"rows", {3}}}, "field 'grid.rows[0]': expected a text of cells"},
        {{{"row", {"D*"}}}, "field 'grid.row': unknown key of the grid section"},
        {{{"rows", {"D*"}}, {"spacing", {1, 0}}}, "cell spacing must be above 0"},
        {{{"rows", {"D*"}}, {"spacing", "wide"}}, "field 'grid.spacing': expected [x, y], two numbers"},
        {{{"rows", {"D*"}}, {"parent", "nowhere"}}, "field 'grid.parent': no entity with id 'nowhere'"},
        {{{"rows", {"D*"}}, {"units", {{"Z", "units/X"}}}}, "field 'grid.units.Z': expected one unit letter"},
        {{{"rows", {"D*"}}, {"units", {{"D", 5}}}}, "field 'grid.units.D': expected a template name"},
        {json("D*"), "field 'grid': expected an object"},
    };
    for (const Case& c : cases) {
        GridWorld g;
        json section = c.section;
        // Sections with rows but no units get a plain look for their letters, so that a missing
        // template does not add errors of its own. Sections that bring their own units, or are no
        // object at all, are passed on as written.
        if (section.is_object() && !section.contains("units") && section.contains("rows"))
            section["units"] = test::UnitLooks(test::PlainUnit());
        g.LoadSection(section);
        ASSERT_FALSE(g.errors.empty()) << c.expected;
        bool found = false;
        // Looks through the whole list, because one mistake may produce several messages and their
        // order does not matter here.
        for (const std::string& e : g.errors) found = found || e.find(c.expected) != std::string::npos;
        EXPECT_TRUE(found) << "expected \"" << c.expected << "\" in: " << g.errors.front();
    }
}

TEST(GridFormat, AMissingUnitTemplateIsReportedByTheLoader) {
    GridWorld g;
    // No units key and no template added, so the letter D falls back to units/DaggerEnemy, which
    // the loader cannot find.
    g.LoadSection({{"rows", {"D*"}}});
    // An empty list has to end the test here, as front() below needs at least one error.
    ASSERT_FALSE(g.errors.empty());
    EXPECT_NE(g.errors.front().find("units/DaggerEnemy.json"), std::string::npos) << g.errors.front();
}

}  // namespace
