// The state hash means "the same game": units in any scene order, and positions that differ only in
// their last bits, give the same hash; a unit's hit points, level, side or cell, the wall or the HUD's
// counts give another.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Scene.h"
#include "game/front/PushingWallController.h"
#include "game/grid/BubbleHolder.h"
#include "game/hud/UIManager.h"
#include "game/frame/StateHash.h"
#include "support/BattleFixture.h"

using namespace game;

namespace {

// What HashOf needs to build one unit. The cell's row is fixed there, so cellX alone tells cells
// apart.
struct Unit {
    bool player = true;
    BubbleType kind = BubbleType::Dagger;
    int level = 1;
    float hitPoints = 50.0f;
    glm::vec3 position{0.0f};
    int cellX = -1;  // -1: off the grid
};

struct State {
    std::vector<Unit> units;
    float wallHitPoints = 1000.0f;
    float wallY = 8.0f;
    int kills = 3;
};

// Builds a new battle for each call, so two hashes can differ only through the given state. The
// callback fills made in the order of state.units, which lets the loop after it match both by
// index.
std::uint64_t HashOf(const State& state) {
    battle_test::Battle battle;
    std::vector<BubbleController*> made;
    PushingWallController* wall = nullptr;
    UIManager* hud = nullptr;
    engine::Scene& scene = battle.Load([&](engine::Scene& s) {
        for (const Unit& u : state.units) made.push_back(&battle.Unit(s, u.player, u.position));
        engine::Entity& w = s.CreateEntity("wall");
        w.GetNode().SetLocalPosition({0.0f, state.wallY, 0.0f});
        wall = &w.AddComponent<PushingWallController>();
        hud = &s.CreateEntity("hud").AddComponent<UIManager>();
    });
    // Set after Load has returned, so these values replace whatever loading left in the fields.
    for (size_t i = 0; i < made.size(); ++i) {
        const Unit& u = state.units[i];
        made[i]->bubbleType = u.kind;
        made[i]->level = u.level;
        made[i]->currentHitPoints = u.hitPoints;
        if (u.cellX >= 0) {
            auto& cell = scene.CreateEntity("cell").AddComponent<BubbleHolder>();
            cell.gridPos = {u.cellX, 2};
            made[i]->SetBubbleHolder(&cell);
        }
    }
    wall->currentHitPoints = state.wallHitPoints;
    hud->totalKills = state.kills;
    return StateHash::Compute(&scene);
}

// One unit stands in a cell and two are off the grid, on both sides, so a test can reach either
// way of placing a unit.
State Sample() {
    State s;
    s.units = {{true, BubbleType::Dagger, 2, 50.0f, {1.0f, 2.0f, 0.0f}, 3},
               {false, BubbleType::Sword, 1, 120.0f, {-2.0f, 5.0f, 0.0f}, -1},
               {true, BubbleType::Ranger, 1, 30.5f, {0.5f, -1.0f, 0.0f}, -1}};
    return s;
}

TEST(StateHashTest, TheSameGameGivesTheSameHash) {
    const std::uint64_t base = HashOf(Sample());
    // Reversing the list creates the units in the opposite order, while each keeps its own values.
    State reordered = Sample();
    std::reverse(reordered.units.begin(), reordered.units.end());
    EXPECT_EQ(HashOf(reordered), base);
    State jitter = Sample();
    // A shift of 1e-5 must vanish in the hash, while the next test expects 0.05 to show; the
    // rounding has to lie between the two.
    jitter.units[1].position.x += 1e-5f;
    jitter.units[0].position.y += 0.3f;  // in a cell, the cell counts and not the slide towards it
    jitter.wallY += 1e-5f;
    EXPECT_EQ(HashOf(jitter), base);
}

TEST(StateHashTest, AnotherGameGivesAnotherHash) {
    const std::uint64_t base = HashOf(Sample());
    const std::vector<std::pair<const char*, std::function<void(State&)>>> changes = {
        {"hit points", [](State& s) { s.units[2].hitPoints -= 1.0f; }},
        {"level", [](State& s) { s.units[0].level = 3; }},
        {"kind", [](State& s) { s.units[2].kind = BubbleType::Spear; }},
        {"side", [](State& s) { s.units[1].player = true; }},
        {"cell", [](State& s) { s.units[0].cellX = 4; }},
        {"position off the grid", [](State& s) { s.units[1].position.x += 0.05f; }},
        {"a unit fewer", [](State& s) { s.units.pop_back(); }},
        {"wall hit points", [](State& s) { s.wallHitPoints -= 10.0f; }},
        {"wall position", [](State& s) { s.wallY -= 0.05f; }},
        {"kills", [](State& s) { s.kills += 1; }},
    };
    // Each change is made to a new sample, so a hash that stays equal points to the one value
    // named in the message.
    for (const auto& [what, change] : changes) {
        State s = Sample();
        change(s);
        EXPECT_NE(HashOf(s), base) << what;
    }
}

TEST(StateHashTest, PrintsSixteenHexDigits) {
    // The value has zeros in front and in the middle; both must be printed, so that lines from two
    // runs can be compared as text.
    EXPECT_EQ(StateHash::Line(0x00ab0000000000cdull), "State hash: 00ab0000000000cd");
}

}  // namespace
