// The cost of a battle, each figure with a ratio measured in the same run:
//  - a stress battle frame (every cell of a 10-wide grid of 12 or 24 rows holds a fighting unit, 40 arrows in flight,
//    the wall moving) against a bare Box2D step of the same bodies: "engine_vs_box2d";
//  - heap allocations per steady frame of that battle (bench/support counts them): "allocs_per_frame",
//    which must be 0;
//  - whole battles played headless by the built-in player: "sim_s_per_wall_s".
// Run from a release build (docs/performance.md).
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <box2d/box2d.h>
#include <nlohmann/json.hpp>

#include "engine/content/Content.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/world/World.h"
#include "engine/platform/Storage.h"
#include "engine/ui/UI.h"
#include "game/autoplay/BalanceRunner.h"
#include "game/autoplay/BattleReader.h"
#include "game/autoplay/ShotPlanner.h"
#include "game/combat/ProjectileController.h"
#include "game/frame/SaveSystem.h"
#include "game/front/PushingWallController.h"
#include "game/pools/ProjectilePooler.h"
#include "game/units/BubbleController.h"
#include "support/AllocationCounter.h"

using namespace game;

namespace fs = std::filesystem;
using nlohmann::json;
using Clock = std::chrono::steady_clock;

namespace {

constexpr float kStep = 0.02f;  // one frame, one physics step
constexpr int kArrows = 40;

// Cell (x, y) holds kind (x + 2y) mod 5, so no two neighbours are alike and nothing merges.
std::string Row(int y, bool player, bool base) {
    static const char* enemy[] = {"D", "S", "W", "R", "H"};
    static const char* mine[] = {"d", "s", "w", "r", "h"};
    std::string row;
    for (int x = 0; x < 10; ++x) {
        if (x) row += ' ';
        row += player ? mine[(x + 2 * y) % 5] : enemy[(x + 2 * y) % 5];
        if (base) row += '*';
    }
    return row;
}

// The real arena, wall and HUD with a 10 x `rowCount` grid: player units in the lower half, enemies
// above them, the top row right under the wall (docs/levels.md).
json StressBattle(int rowCount) {
    json rows = json::array();
    for (int y = rowCount - 1; y >= 0; --y) rows.push_back(Row(y, y < rowCount / 2, y == rowCount - 1));
    const double gridY = -0.55 - 0.866 * (rowCount - 1);
    return {{"entities",
             {{{"id", "arena"}, {"template", "battle/Arena"}},
              {{"id", "wall"},
               {"template", "battle/Wall"},
               {"position", {0, 7.68}},
               {"components", {{{"type", "PushingWallController"}, {"maxHitPoints", 1e9}, {"speed", 0.01}}}}},
              {{"id", "hud"}, {"template", "ui/BattleHUD"}}}},
            {"grid", {{"parent", "wall"}, {"position", {0, gridY}}, {"holder", "battle/Cell"}, {"rows", rows}}}};
}

class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern = (fs::temp_directory_path() / "bubble-bench-XXXXXX").string();
        if (mkdtemp(pattern.data())) path = pattern;
    }
    ~ScratchFolder() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    fs::path path;
};

// The stress battle, loaded and run until the fight is under way. Nobody dies (so every cell stays
// held) and the wall does not give in; arrows are topped up to 40 in flight every frame.
class StressWorld {
public:
    explicit StressWorld(int rowCount) : world(Def(data.path)) {
        engine::Log::SetQuiet(true);
        SaveSystem::saveData = SaveSystem::LoadTemplate();
        for (UnitSaveData& u : SaveSystem::saveData.playerData.unitsList) u.isUnlocked = true;
        const json doc = StressBattle(rowCount);
        engine::SceneManager::AddScene("Stress", [doc](engine::Scene& s) {
            std::vector<std::string> errors;
            const bool ok = engine::Content::Build(doc, "stress battle", s, errors);
            for (const auto& e : errors) engine::Log::Error(e);
            return ok;
        });
        engine::SceneManager::LoadSceneNow(0);
        engine::Scene& scene = *engine::SceneManager::ActiveScene();
        for (const auto& e : scene.Entities()) {
            if (auto* u = e->GetComponent<BubbleController>()) u->SetDeathAbility(false);
            if (auto* w = e->GetComponent<PushingWallController>()) wall = w;
        }
        world.Frame(kStep);  // the pools fill on their first frame
        Frames(300);         // units start fighting, arrows come and go, scratch lists grow
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    void Frame() {
        TopUpArrows();
        world.Frame(kStep);
    }
    int ArrowsInFlight() const {
        ProjectilePooler* pools = ProjectilePooler::instance;
        if (!pools) return 0;
        return pools->projectilePooler.GetActivePooledObjects(ProjectileType::ArrowPlayer).value_or(0) +
               pools->projectilePooler.GetActivePooledObjects(ProjectileType::ArrowEnemy).value_or(0);
    }
    b2World* Box2D() const {
        engine::PhysicsModule* physics = engine::PhysicsModule::Current();
        return physics && !physics->Worlds().empty() ? &physics->Worlds().front()->B2() : nullptr;
    }

    PushingWallController* wall = nullptr;

private:
    static engine::WorldDef Def(const fs::path& folder) {
        engine::WorldDef def;
        def.dataFolder = folder;
        def.seed = 1;
        return def;
    }

    // Extra arrows from the launcher's row at the wall, as many as the bows leave short of 40.
    void TopUpArrows() {
        ProjectilePooler* pools = ProjectilePooler::instance;
        if (!pools || !wall) return;
        for (int missing = kArrows - ArrowsInFlight(); missing > 0; --missing) {
            const glm::vec3 from(-4.5f + static_cast<float>(next++ % 10), -6.0f, 0.0f);
            ProjectileController* arrow =
                pools->projectilePooler.UpdateFromPool(ProjectileType::ArrowPlayer, 1, from, glm::quat(1, 0, 0, 0)).Single();
            if (!arrow) return;
            arrow->StartProjectile(wall->targetPoint ? wall->targetPoint : &wall->GetNode(), 0.0f);
        }
    }

    ScratchFolder data;
    engine::World world;
    int next = 0;
};

// The same bodies in a world of their own: no contact listener, no filter, no nodes to follow.
// Before each step it takes over the positions and velocities the engine's world has now. Bodies
// that come and go (arrows, kinematic cells) are added and removed one by one, so the world keeps
// its contacts and their warm-starting impulses from step to step as the engine's world does; a
// world rebuilt from scratch would pay for finding every contact anew and so step slower.
class BareWorld {
public:
    BareWorld() : world(b2Vec2(0.0f, 0.0f)) { world.SetAllowSleeping(false); }

    void Follow(b2World& source) {
        current.clear();
        for (b2Body* b = source.GetBodyList(); b; b = b->GetNext()) current.push_back(b);
        std::sort(current.begin(), current.end());
        std::erase_if(pairs, [this](const Pair& p) {
            const bool keep = std::binary_search(current.begin(), current.end(), p.from) && Alike(*p.from, *p.to);
            if (!keep) world.DestroyBody(p.to);
            return !keep;
        });
        known.clear();
        for (const Pair& p : pairs) known.push_back(p.from);
        std::sort(known.begin(), known.end());
        added.clear();
        for (b2Body* b = source.GetBodyList(); b; b = b->GetNext())
            if (!std::binary_search(known.begin(), known.end(), b)) added.push_back(b);
        // Box2D lists the newest body first: add them oldest first.
        for (auto it = added.rbegin(); it != added.rend(); ++it) pairs.push_back({*it, Copy(**it)});
        for (const Pair& p : pairs) {
            b2Body* from = p.from;
            b2Body* to = p.to;
            if (to->IsEnabled() != from->IsEnabled()) to->SetEnabled(from->IsEnabled());
            if (to->GetPosition() != from->GetPosition() || to->GetAngle() != from->GetAngle())
                to->SetTransform(from->GetPosition(), from->GetAngle());
            to->SetLinearVelocity(from->GetLinearVelocity());
            to->SetAngularVelocity(from->GetAngularVelocity());
        }
    }
    void Step() { world.Step(kStep, 8, 3); }
    b2World& B2() { return world; }

private:
    struct Pair {
        b2Body* from;
        b2Body* to;
    };

    // Box2D reuses the memory of a destroyed body: an address alone does not say it is the same body.
    static bool Alike(b2Body& a, b2Body& b) {
        if (a.GetType() != b.GetType() || a.IsBullet() != b.IsBullet() || a.IsFixedRotation() != b.IsFixedRotation())
            return false;
        const b2Fixture* f = a.GetFixtureList();
        const b2Fixture* g = b.GetFixtureList();
        for (; f && g; f = f->GetNext(), g = g->GetNext()) {
            if (f->GetType() != g->GetType() || f->IsSensor() != g->IsSensor() ||
                f->GetShape()->m_radius != g->GetShape()->m_radius || f->GetDensity() != g->GetDensity())
                return false;
            const b2Filter& x = f->GetFilterData();
            const b2Filter& y = g->GetFilterData();
            if (x.categoryBits != y.categoryBits || x.maskBits != y.maskBits || x.groupIndex != y.groupIndex)
                return false;
        }
        return !f && !g && a.GetMass() == b.GetMass();
    }

    b2Body* Copy(b2Body& b) {
        b2BodyDef def;
        def.type = b.GetType();
        def.position = b.GetPosition();
        def.angle = b.GetAngle();
        def.linearVelocity = b.GetLinearVelocity();
        def.angularVelocity = b.GetAngularVelocity();
        def.linearDamping = b.GetLinearDamping();
        def.angularDamping = b.GetAngularDamping();
        def.fixedRotation = b.IsFixedRotation();
        def.bullet = b.IsBullet();
        def.enabled = b.IsEnabled();
        def.gravityScale = b.GetGravityScale();
        b2Body* copy = world.CreateBody(&def);
        // Box2D lists the newest fixture first: add them back to front to keep the order.
        fixtures.clear();
        for (b2Fixture* f = b.GetFixtureList(); f; f = f->GetNext()) fixtures.push_back(f);
        for (auto it = fixtures.rbegin(); it != fixtures.rend(); ++it) {
            b2FixtureDef fd;
            fd.shape = (*it)->GetShape();
            fd.density = (*it)->GetDensity();
            fd.friction = (*it)->GetFriction();
            fd.restitution = (*it)->GetRestitution();
            fd.isSensor = (*it)->IsSensor();
            fd.filter = (*it)->GetFilterData();
            copy->CreateFixture(&fd);
        }
        b2MassData mass;
        b.GetMassData(&mass);
        copy->SetMassData(&mass);
        return copy;
    }

    b2World world;
    std::vector<Pair> pairs;  // creation order
    std::vector<b2Body*> current, known, added;
    std::vector<b2Fixture*> fixtures;
};

double Microseconds(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

void BM_StressBattleFrame(benchmark::State& state) {
    StressWorld battle(static_cast<int>(state.range(0)));
    BareWorld bare;
    double frameTime = 0.0, box2dTime = 0.0;
    int arrows = 0;
    for (auto _ : state) {
        const Clock::time_point t0 = Clock::now();
        battle.Frame();
        const Clock::time_point t1 = Clock::now();
        arrows += battle.ArrowsInFlight();
        b2World* source = battle.Box2D();
        if (!source) {
            state.SkipWithError("the battle has no physics world");
            break;
        }
        bare.Follow(*source);
        // Our own clock around the bare step: Box2D's profile clock is switched off in the program.
        const Clock::time_point t2 = Clock::now();
        bare.Step();
        const Clock::time_point t3 = Clock::now();
        frameTime += Microseconds(t1 - t0);
        box2dTime += Microseconds(t3 - t2);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["frame_us"] = frameTime / n;
    state.counters["box2d_step_us"] = box2dTime / n;
    state.counters["engine_vs_box2d"] = box2dTime > 0.0 ? frameTime / box2dTime : 0.0;
    state.counters["arrows"] = arrows / n;
    if (b2World* w = battle.Box2D()) state.counters["bodies"] = w->GetBodyCount();
}
// A fixed count of frames: the wall creeps on, and after some 1,300 frames the 24-row grid reaches the
// danger zone and the battle ends (a faster frame would otherwise be run long enough to measure that).
BENCHMARK(BM_StressBattleFrame)->ArgName("rows")->Arg(4)->Arg(8)->Arg(12)->Arg(16)->Arg(24)->Arg(48)
    ->Unit(benchmark::kMicrosecond)->Iterations(1000);

void BM_StressBattleAllocations(benchmark::State& state) {
    StressWorld battle(static_cast<int>(state.range(0)));
    battle.Frames(300);  // a second warm-up: every list at its size (300 + 700 frames end before the battle)
    bench::TraceAllocations(true);
    const long long before = bench::Allocations();
    for (auto _ : state) battle.Frame();
    bench::TraceAllocations(false);
    bench::ReportAllocations(state, before, "allocs_per_frame");
    state.counters["arrows"] = battle.ArrowsInFlight();
}
BENCHMARK(BM_StressBattleAllocations)->Arg(12)->Arg(24)->Unit(benchmark::kMicrosecond)->Iterations(700);

// The built-in player's look at the stress battle (12 rows, every cell held) before it plans.
void BM_BattleRead(benchmark::State& state) {
    StressWorld battle(12);
    battle.Frames(10);
    BattleReader reader;
    reader.Attach(*engine::SceneManager::ActiveScene());
    ShotWorld world;
    for (auto _ : state) {
        reader.Read(world, nullptr);
        benchmark::DoNotOptimize(world.cells.data());
    }
    state.counters["cells"] = static_cast<double>(world.cells.size());
    state.counters["units"] = static_cast<double>(world.units.size());
}
BENCHMARK(BM_BattleRead)->Unit(benchmark::kMicrosecond);

// The built-in player's plan for a unit on the launcher, over a battle-like field: a 10-wide grid of 9
// rows (rows half a cell apart) under the gate, the top two rows and a few cells below them held by
// enemies, a few player units, the rest empty; a contact circle on every unit; the wall creeping down.
ShotWorld PlanningField() {
    ShotWorld world;
    world.launch = {0.0f, -7.4f};
    world.drift = {0.0f, -0.05f};
    world.gates.push_back({{-5.4f, 9.3f}, {5.4f, 10.0f}});
    std::mt19937 random(3);
    std::bernoulli_distribution lower(0.15f);
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 10; ++x) {
            const glm::vec2 at(-4.5f + static_cast<float>(x) + (y % 2 ? 0.5f : 0.0f), 8.4f - 0.866f * static_cast<float>(y));
            ShotWorld::Cell cell;
            cell.position = at;
            for (int n : {-11, -10, -9, -1, 1, 9, 10, 11}) {
                const int other = y * 10 + x + n;
                if (other >= 0 && other < 90) cell.neighbours.push_back(other);
            }
            if (y < 2 || lower(random)) {
                ShotWorld::Occupant o;
                o.isPlayer = y >= 2 && x % 3 == 0;
                o.kind = static_cast<BubbleType>((x + 2 * y) % 5);
                o.threat = o.isPlayer ? 0.0f : -at.y;
                cell.occupant = static_cast<int>(world.occupants.size());
                world.occupants.push_back(o);
                world.units.push_back({at, 0.5f});
            }
            world.cells.push_back(cell);
        }
    return world;
}

void BM_ShotPlan(benchmark::State& state) {
    const ShotWorld world = PlanningField();
    const ShotUnit unit{BubbleType::Dagger, 1, true};
    ShotPlanner::Shot shot;
    for (auto _ : state) {
        shot = ShotPlanner(world).Plan(unit);
        benchmark::DoNotOptimize(shot);
    }
    state.counters["units"] = static_cast<double>(world.units.size());
    state.counters["found"] = shot.found ? 1.0 : 0.0;
}
BENCHMARK(BM_ShotPlan)->Unit(benchmark::kMicrosecond);

// Whole battles of "Level 2" played by the built-in player, headless, from the scene load to the end.
void BM_WholeBattleHeadless(benchmark::State& state) {
    engine::Log::SetQuiet(true);
    double simulated = 0.0, wall = 0.0;
    unsigned seed = 1;
    for (auto _ : state) {
        const Clock::time_point t0 = Clock::now();
        const BalanceRunner::Battle battle = BalanceRunner::PlayBattle(2, seed++, 600.0f);
        wall += std::chrono::duration<double>(Clock::now() - t0).count();
        if (battle.outcome == BalanceRunner::Outcome::Failed) {
            state.SkipWithError(("Level 2 cannot be played: " + battle.problem).c_str());
            break;
        }
        simulated += battle.seconds;
    }
    state.counters["sim_s_per_wall_s"] = wall > 0.0 ? simulated / wall : 0.0;
    state.counters["battle_s"] = simulated / static_cast<double>(state.iterations());
}
BENCHMARK(BM_WholeBattleHeadless)->Unit(benchmark::kMillisecond)->Iterations(5);

// What starting and ending a battle costs inside the whole battle: "Level 2" as above, stopped after its
// first frame (the pools are made in it), so the scene load, the first frame and the unload.
void BM_BattleStartHeadless(benchmark::State& state) {
    engine::Log::SetQuiet(true);
    for (auto _ : state) {
        const BalanceRunner::Battle battle = BalanceRunner::PlayBattle(2, 1, 0.0f);
        if (battle.outcome != BalanceRunner::Outcome::Timeout) {
            state.SkipWithError(("Level 2 does not start: " + battle.problem).c_str());
            break;
        }
    }
}
BENCHMARK(BM_BattleStartHeadless)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
