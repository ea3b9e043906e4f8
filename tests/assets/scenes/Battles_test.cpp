// The battle scene files "Level 1" ... "Level 15" as they load and run: one of each battle manager,
// a wall arrows can hit, pools for every kind, a formation that holds together at the start, and the
// real unit templates of every kind shot from the launcher into the grid.
#include <string>
#include <vector>

#include "assets/ContentWorld.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider2D.h"
#include "game/combat/ProjectileController.h"
#include "game/frame/GameManager.h"
#include "game/frame/Hook.h"
#include "game/front/DangerZoneController.h"
#include "game/front/PushingWallController.h"
#include "game/grid/BubbleHolder.h"
#include "game/grid/BubblesGridManager.h"
#include "game/grid/BubblesManager.h"
#include "game/hud/EndUIController.h"
#include "game/hud/UIManager.h"
#include "game/pools/ProjectilePooler.h"
#include "game/pools/UnitsPooler.h"
#include "game/shooting/ShooterController.h"
#include "game/shooting/TrajectorySystem.h"
#include "game/units/BubbleController.h"

using namespace game;

namespace {

constexpr int kBattles = 30;
const BubbleType kKinds[] = {BubbleType::Money,  BubbleType::Dagger, BubbleType::Spear, BubbleType::Sword,
                             BubbleType::Ranger, BubbleType::Shield, BubbleType::Ultra};

class BattlesTest : public test::ContentTest {
protected:
    void SetUp() override {
        ContentTest::SetUp();
        for (UnitSaveData& unit : SaveSystem::saveData.playerData.unitsList) unit.isUnlocked = true;
        SaveSystem::saveData.finishedTutorial = true;
        SaveSystem::saveData.metEnemies = {"Bomber", "Healer", "Armoured"};  // no introduction stops time
        AddEmptyScene("MainMenu");
    }
    void LoadBattle(int level) {
        SaveSystem::saveData.playerData.levelSaveData.levelIndex = level;
        SaveSystem::saveData.playerData.levelSaveData.fakeLevel = level;
        const std::string name = "Level " + std::to_string(level);
        AddSceneFile(name);
        Load(name);
    }
    // Every component of type T in the scene, templates and pooled copies included.
    template <class T>
    std::vector<T*> All() {
        std::vector<T*> found;
        for (const auto& e : world.Scene().Entities())
            if (T* c = e->GetComponent<T>()) found.push_back(c);
        return found;
    }
    // The first entry of a pool's list for that kind.
    template <class P, class K>
    static const auto* Entry(const P& pooler, K kind) {
        for (const auto& entry : pooler.Pools)
            if (entry.PoolType == kind) return &entry;
        return static_cast<const typename std::decay_t<decltype(pooler.Pools)>::value_type*>(nullptr);
    }
    template <class T>
    T& One(const char* what) {
        const std::vector<T*> found = All<T>();
        EXPECT_EQ(found.size(), 1u) << what;
        if (found.empty()) throw std::runtime_error(std::string("no ") + what);
        return *found.front();
    }
};

TEST_F(BattlesTest, EveryBattleHasItsManagersAWallArrowsCanHitAndPoolsForEveryKind) {
    for (int level = 1; level <= kBattles; ++level) {
        SCOPED_TRACE("Level " + std::to_string(level));
        LoadBattle(level);
        One<GameManager>("GameManager");
        One<BubblesGridManager>("BubblesGridManager");
        One<BubblesManager>("BubblesManager");
        One<ShooterController>("ShooterController");
        One<TrajectorySystem>("TrajectorySystem");
        One<DangerZoneController>("DangerZoneController");
        One<UIManager>("UIManager");
        One<EndUIController>("EndUIController");
        One<UnitsPooler>("UnitsPooler");
        One<ProjectilePooler>("ProjectilePooler");

        // Arrows hit only the collider whose node is their target, so the wall's target point is the
        // node of the "Gate" entity that carries the wall and its collider.
        PushingWallController& wall = One<PushingWallController>("PushingWallController");
        EXPECT_EQ(wall.GetEntity().tag, "Gate");
        EXPECT_EQ(wall.targetPoint, &wall.GetNode());
        ASSERT_NE(wall.wallCollider, nullptr);
        EXPECT_EQ(&wall.wallCollider->GetEntity(), &wall.GetEntity());
        EXPECT_GT(wall.maxHitPoints, 0.0f);
        EXPECT_GT(wall.speed, 0.0f);

        for (BubbleType kind : kKinds) {
            SCOPED_TRACE(BubbleTypeName(kind));
            const auto* pool = Entry(UnitsPooler::instance->unitsPooler, kind);
            ASSERT_NE(pool, nullptr);
            ASSERT_NE(pool->objectToPool, nullptr);
            EXPECT_EQ(pool->objectToPool->bubbleType, kind);
            EXPECT_TRUE(pool->objectToPool->isPlayer);
            EXPECT_GE(pool->amountToPool, 10);
        }
        for (ProjectileType kind : {ProjectileType::ArrowPlayer, ProjectileType::ArrowEnemy}) {
            const auto* pool = Entry(ProjectilePooler::instance->projectilePooler, kind);
            ASSERT_NE(pool, nullptr);
            ASSERT_NE(pool->objectToPool, nullptr);
            EXPECT_EQ(pool->objectToPool->projectileType, kind);
        }
    }
}

TEST_F(BattlesTest, EveryFormationHoldsTogetherAndRunsWithoutComplaint) {
    for (int level = 1; level <= kBattles; ++level) {
        SCOPED_TRACE("Level " + std::to_string(level));
        engine::LogCapture log;
        LoadBattle(level);
        BubblesManager& units = One<BubblesManager>("BubblesManager");
        BubblesGridManager& grid = One<BubblesGridManager>("BubblesGridManager");
        const size_t enemies = units.enemyUnits.size();
        EXPECT_GE(enemies, 10u);
        EXPECT_TRUE(units.playerUnits.empty());

        // Cut-off enemies would fall a fifth of a second in, paying gems for nothing.
        world.StepSeconds(1.5f);
        EXPECT_EQ(units.enemyUnits.size(), enemies) << "an enemy fell or died with nobody fighting";
        for (BubbleController* enemy : units.enemyUnits) {
            ASSERT_NE(enemy, nullptr);
            EXPECT_TRUE(enemy->GetEntity().ActiveInHierarchy());
            EXPECT_FALSE(enemy->IsDying());
            EXPECT_NE(enemy->bubbleHolder, nullptr);
        }
        // The wall's row is the base of the formation, and the enemies start well above the danger zone.
        const int top = grid.ReturnTotalLinesIndex();
        float lowest = 1e9f;
        for (BubbleHolder* holder : grid.bubblesHolders) {
            if (holder->gridPos.y == top) {
                EXPECT_TRUE(holder->isBase) << holder->gridPos.x;
            }
            if (holder->bubbleController) lowest = std::min(lowest, holder->GetNode().Position().y);
        }
        const float zone = One<DangerZoneController>("DangerZoneController").GetNode().Position().y;
        EXPECT_GT(lowest - zone, 3.0f);
        EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
        world.Scene().Unload();
    }
}

TEST_F(BattlesTest, AUnitOfEveryKindShotFromTheLauncherComesToRestOrStrikesTheWall) {
    LoadBattle(kBattles);
    ShooterController& launcher = One<ShooterController>("ShooterController");
    PushingWallController& wall = One<PushingWallController>("PushingWallController");
    BubblesManager& units = One<BubblesManager>("BubblesManager");
    world.StepSeconds(0.5f);
    for (BubbleType kind : kKinds) {
        SCOPED_TRACE(BubbleTypeName(kind));
        ShooterController::e_OnBuyUnit.Invoke(kind);
        BubbleController* unit = launcher.bubble;
        ASSERT_NE(unit, nullptr);
        EXPECT_EQ(unit->bubbleType, kind);
        EXPECT_FLOAT_EQ(unit->GetNode().Position().x, launcher.launchPoint->Position().x);
        const float wallBefore = wall.currentHitPoints;
        const size_t enemiesBefore = units.enemyUnits.size();
        launcher.ShootBubble();  // straight up the middle
        world.StepSeconds(1.5f);
        if (kind == BubbleType::Ultra) {
            // It cuts through the enemies on its way and ends at the wall.
            EXPECT_LT(units.enemyUnits.size(), enemiesBefore);
            EXPECT_LT(wall.currentHitPoints, wallBefore);
            EXPECT_FALSE(unit->GetEntity().ActiveInHierarchy());
        } else {
            EXPECT_FALSE(unit->isShot);
            ASSERT_NE(unit->bubbleHolder, nullptr) << "it came to rest in a cell";
            EXPECT_EQ(unit->bubbleHolder->bubbleController, unit);
            EXPECT_LT(glm::length(unit->GetNode().Position() - unit->bubbleHolder->GetNode().Position()), 0.05f);
            // Weaponless kinds too stand upright in their cell, with a level label that reads.
            EXPECT_NEAR(unit->GetNode().Up().y, unit->weapon ? unit->GetNode().Up().y : 1.0f, 0.02f);
        }
    }
}

}  // namespace

namespace {

// Every component removes what it added: once a scene is gone no hook is served, so nothing of it can
// be called from the next one.
TEST_F(BattlesTest, NoHookIsServedOnceABattleOrTheMenuIsUnloaded) {
    for (const std::string name : {"Level 1", "Level 2", "MainMenu"}) {
        SCOPED_TRACE(name);
        if (name == "MainMenu") {
            AddSceneFile(name);
            Load(name);
        } else {
            LoadBattle(name == "Level 1" ? 1 : 2);
        }
        world.StepSeconds(1.0f);
        world.Scene().Unload();
        for (const HookBase* hook : HookBase::All()) EXPECT_EQ(hook->HandlerCount(), 0) << hook->Name();
    }
    EXPECT_GT(HookBase::All().size(), 20u) << "every hook of the game is listed";
}

}  // namespace
