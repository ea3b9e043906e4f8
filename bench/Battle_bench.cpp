// The cost of a battle, each figure with a ratio measured in the same run:
//  - a stress battle frame (every cell of a 10 x 12 grid holds a fighting unit, 40 arrows in flight,
//    the wall moving) against a bare Box2D step of the same bodies: "engine_vs_box2d";
//  - heap allocations per steady frame of that battle (bench/support counts them): "allocs_per_frame",
//    which must be 0;
//  - whole battles played headless by the built-in player: "sim_s_per_wall_s".
// Run from a release build (docs/performance.md).
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <box2d/box2d.h>
#include <nlohmann/json.hpp>

#include "engine/content/Content.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Storage.h"
#include "engine/ui/UI.h"
#include "game/autoplay/BalanceRunner.h"
#include "game/combat/ProjectileController.h"
#include "game/frame/SaveSystem.h"
#include "game/front/PushingWallController.h"
#include "game/pools/ProjectilePooler.h"
#include "game/units/BubbleController.h"
#include "support/AllocationCounter.h"

namespace fs = std::filesystem;
using nlohmann::json;
using Clock = std::chrono::steady_clock;

namespace {

constexpr float kStep = 0.02f;  // one frame, one physics step
constexpr int kArrows = 40;

// Cell (x, y) holds kind (x + 2y) mod 5, so no two neighbours are alike and nothing merges.
std::string Row(int y, bool player) {
    static const char* enemy[] = {"D", "S", "W", "R", "H"};
    static const char* mine[] = {"d", "s", "w", "r", "h"};
    std::string row;
    for (int x = 0; x < 10; ++x) {
        if (x) row += ' ';
        row += player ? mine[(x + 2 * y) % 5] : enemy[(x + 2 * y) % 5];
        if (y == 11) row += '*';
    }
    return row;
}

// The real arena, wall and HUD with a 10 x 12 grid: six rows of player units under six of enemies.
json StressBattle() {
    json rows = json::array();
    for (int y = 11; y >= 0; --y) rows.push_back(Row(y, y < 6));
    return {{"entities",
             {{{"id", "arena"}, {"template", "battle/Arena"}},
              {{"id", "wall"},
               {"template", "battle/Wall"},
               {"position", {0, 7.68}},
               {"components", {{{"type", "PushingWallController"}, {"maxHitPoints", 1e9}, {"speed", 0.01}}}}},
              {{"id", "hud"}, {"template", "ui/BattleHUD"}}}},
            {"grid", {{"parent", "wall"}, {"position", {0, -10.076}}, {"holder", "battle/Cell"}, {"rows", rows}}}};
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
    StressWorld() {
        engine::Log::SetQuiet(true);
        engine::Storage::SetDataFolder(data.path);
        SaveSystem::saveData = SaveSystem::LoadTemplate();
        for (UnitSaveData& u : SaveSystem::saveData.playerData.unitsList) u.isUnlocked = true;
        engine::Random::Seed(1);
        platform = std::make_unique<engine::Platform>(eng);
        const json doc = StressBattle();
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
        eng.Frame(kStep);  // the pools fill on their first frame
        Frames(300);       // units start fighting, arrows come and go, scratch lists grow
    }
    ~StressWorld() { engine::SceneManager::Reset(); }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    void Frame() {
        TopUpArrows();
        eng.Frame(kStep);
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
    engine::Engine eng;
    std::unique_ptr<engine::Platform> platform;
    int next = 0;
};

// The same bodies in a world of their own: no contact listener, no filter, no nodes to follow.
// Before each step it takes over the positions and velocities the engine's world has now.
class BareWorld {
public:
    void Follow(b2World& source) {
        if (!world || source.GetBodyCount() != static_cast<int>(pairs.size())) Copy(source);
        for (auto& [from, to] : pairs) {
            to->SetTransform(from->GetPosition(), from->GetAngle());
            to->SetLinearVelocity(from->GetLinearVelocity());
            to->SetAngularVelocity(from->GetAngularVelocity());
            if (to->IsEnabled() != from->IsEnabled()) to->SetEnabled(from->IsEnabled());
        }
    }
    void Step() { world->Step(kStep, 8, 3); }

private:
    void Copy(b2World& source) {
        pairs.clear();
        world = std::make_unique<b2World>(source.GetGravity());
        world->SetAllowSleeping(false);
        for (b2Body* b = source.GetBodyList(); b; b = b->GetNext()) {
            b2BodyDef def;
            def.type = b->GetType();
            def.position = b->GetPosition();
            def.angle = b->GetAngle();
            def.linearVelocity = b->GetLinearVelocity();
            def.angularVelocity = b->GetAngularVelocity();
            def.linearDamping = b->GetLinearDamping();
            def.angularDamping = b->GetAngularDamping();
            def.fixedRotation = b->IsFixedRotation();
            def.bullet = b->IsBullet();
            def.enabled = b->IsEnabled();
            def.gravityScale = b->GetGravityScale();
            b2Body* copy = world->CreateBody(&def);
            for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
                b2FixtureDef fd;
                fd.shape = f->GetShape();
                fd.density = f->GetDensity();
                fd.friction = f->GetFriction();
                fd.restitution = f->GetRestitution();
                fd.isSensor = f->IsSensor();
                fd.filter = f->GetFilterData();
                copy->CreateFixture(&fd);
            }
            b2MassData mass;
            b->GetMassData(&mass);
            copy->SetMassData(&mass);
            pairs.emplace_back(b, copy);
        }
    }

    std::unique_ptr<b2World> world;
    std::vector<std::pair<b2Body*, b2Body*>> pairs;
};

double Microseconds(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

void BM_StressBattleFrame(benchmark::State& state) {
    StressWorld battle;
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
BENCHMARK(BM_StressBattleFrame)->Unit(benchmark::kMicrosecond);

void BM_StressBattleAllocations(benchmark::State& state) {
    StressWorld battle;
    battle.Frames(300);  // a second warm-up: every list at its size
    bench::TraceAllocations(true);
    const long long before = bench::Allocations();
    for (auto _ : state) battle.Frame();
    bench::TraceAllocations(false);
    bench::ReportAllocations(state, before, "allocs_per_frame");
    state.counters["arrows"] = battle.ArrowsInFlight();
}
BENCHMARK(BM_StressBattleAllocations)->Unit(benchmark::kMicrosecond);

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

}  // namespace

BENCHMARK_MAIN();
