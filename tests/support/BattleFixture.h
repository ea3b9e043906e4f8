#pragma once
// Small battle scenes for the combat and front tests: units of both sides registered with the real
// unit registry, a weapon on a child of a unit, and recorders for the hooks those parts invoke.
#include <functional>
#include <utility>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Scene.h"
#include "engine/physics/CircleCollider2D.h"
#include "game/combat/WeaponController.h"
#include "game/frame/GameManager.h"
#include "game/frame/SaveSystem.h"
#include "game/grid/BubblesManager.h"
#include "game/hud/UIManager.h"
#include "game/units/BubbleController.h"
#include "support/TestWorld.h"

using namespace game;

namespace battle_test {

// A weapon that only counts what the base class asks of it.
class CountingWeapon : public WeaponController {
public:
    int attacks = 0;
    int ticks = 0;
    void Attack() override { ++attacks; }
    void Tick() override { ++ticks; }
};

class Battle {
public:
    test::TestWorld world;
    BubblesManager* registry = nullptr;

    // Loads a scene with a unit registry, then lets `build` add the rest.
    engine::Scene& Load(const std::function<void(engine::Scene&)>& build) {
        engine::Scene& scene = world.LoadWith([this, build](engine::Scene& s) {
            registry = &s.CreateEntity("registry").AddComponent<BubblesManager>();
            build(s);
        });
        for (BubbleController* u : pending) registry->AddUnit(u);
        pending.clear();
        return scene;
    }

    // A unit with a contact circle of radius 0.5, registered once the scene is loaded.
    BubbleController& Unit(engine::Scene& s, bool isPlayer, glm::vec3 position, float hitPoints = 100.0f) {
        engine::Entity& e = s.CreateEntity(isPlayer ? "player" : "enemy");
        e.GetNode().SetLocalPosition(position);
        auto& unit = e.AddComponent<BubbleController>();
        unit.isPlayer = isPlayer;
        unit.bubbleType = BubbleType::Dagger;
        unit.maxHitPoints = hitPoints;
        unit.bubbleCollider = &e.AddComponent<engine::CircleCollider2D>();
        pending.push_back(&unit);
        return unit;
    }

    // A weapon of type W on a child of the unit, linked both ways.
    template <class W>
    W& Weapon(engine::Scene& s, BubbleController& unit) {
        engine::Entity& e = s.CreateEntity("weapon", &unit.GetNode());
        W& weapon = e.AddComponent<W>();
        unit.weapon = &weapon;
        return weapon;
    }

private:
    std::vector<BubbleController*> pending;
};

// Serves GameManager.e_GameOver while it lives.
class GameOverLog {
public:
    GameOverLog() { GameManager::e_GameOver.Add<&GameOverLog::GameOver>(this); }
    ~GameOverLog() { GameManager::e_GameOver.Remove<&GameOverLog::GameOver>(this); }
    GameOverLog(const GameOverLog&) = delete;
    GameOverLog& operator=(const GameOverLog&) = delete;
    void GameOver(bool win, BubbleController* bubble) { calls.emplace_back(win, bubble); }
    std::vector<std::pair<bool, BubbleController*>> calls;
};

// Serves UIManager.e_SpawnCurrency while it lives.
class CurrencyLog {
public:
    struct Coin {
        bool isMoney;
        int value;
    };
    CurrencyLog() { UIManager::e_SpawnCurrency.Add<&CurrencyLog::Spawn>(this); }
    ~CurrencyLog() { UIManager::e_SpawnCurrency.Remove<&CurrencyLog::Spawn>(this); }
    CurrencyLog(const CurrencyLog&) = delete;
    CurrencyLog& operator=(const CurrencyLog&) = delete;
    void Spawn(bool isMoney, int value, glm::vec3 /*pos*/) { coins.push_back({isMoney, value}); }
    std::vector<Coin> coins;
};

}  // namespace battle_test
