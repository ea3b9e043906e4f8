#pragma once
// Battle grids for tests, drawn as text in the compact grid format (docs/levels.md), with stand-ins
// for the services the grid and the units call but do not own: the danger zone (the height falls
// end at), the HUD (rewards and kills) and the wall.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

#include "engine/content/Content.h"
#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "game/front/DangerZoneController.h"
#include "game/front/PushingWallController.h"
#include "game/grid/BubbleHolder.h"
#include "game/grid/BubblesGridManager.h"
#include "game/grid/BubblesManager.h"
#include "game/hud/UIManager.h"
#include "game/units/BubbleController.h"
#include "support/TempFolder.h"
#include "support/GameWorld.h"

using namespace game;

namespace test {

struct RewardLog {
    struct Currency {
        bool isMoney;
        int value;
        glm::vec3 pos;
    };
    std::vector<Currency> currency;
    int kills = 0;

    int Count(bool isMoney) const {
        int n = 0;
        for (const Currency& c : currency) n += c.isMoney == isMoney ? 1 : 0;
        return n;
    }
};

// Serves the HUD's reward hooks into a log.
class HudStub : public engine::Component {
public:
    RewardLog* log = nullptr;
    void OnEnable() override {
        UIManager::e_SpawnCurrency.Add<&HudStub::SpawnCurrency>(this);
        UIManager::e_UpdateKills.Add<&HudStub::UpdateKills>(this);
    }
    void OnDisable() override {
        UIManager::e_SpawnCurrency.Remove<&HudStub::SpawnCurrency>(this);
        UIManager::e_UpdateKills.Remove<&HudStub::UpdateKills>(this);
    }
    void SpawnCurrency(bool isMoney, int value, glm::vec3 pos) { log->currency.push_back({isMoney, value, pos}); }
    void UpdateKills(int amount) { log->kills += amount; }
};

// Serves the danger zone's hook with a zone on the same entity.
class ZoneStub : public engine::Component {
public:
    void OnEnable() override { DangerZoneController::e_GetDangerZoneController.Add<&ZoneStub::Zone>(this); }
    void OnDisable() override { DangerZoneController::e_GetDangerZoneController.Remove<&ZoneStub::Zone>(this); }
    DangerZoneController* Zone() { return GetComponent<DangerZoneController>(); }
};

// A wall that records the damage it takes and serves the wall hook.
class WallStub : public PushingWallController {
public:
    float damageTaken = 0.0f;
    int hits = 0;
    void OnEnable() override { e_GetPushingWall.Add<&WallStub::Wall>(this); }
    void OnDisable() override { e_GetPushingWall.Remove<&WallStub::Wall>(this); }
    PushingWallController* Wall() { return this; }
    void TakeDamage(float damage) override {
        damageTaken += damage;
        ++hits;
    }
};

// One inline unit description for every letter of the grid format; the letter sets kind, side and level.
inline nlohmann::json UnitLooks(const nlohmann::json& unit) {
    nlohmann::json looks = nlohmann::json::object();
    for (char c : std::string("DSWRHMUdswrhmu")) looks[std::string(1, c)] = unit;
    return looks;
}

// An entity holding a UnitsPooler with one pool of `amount` player units of `kind` (its Tag and
// PoolType), each a copy of the template "units/<kind>Player".
inline nlohmann::json UnitsPool(const std::string& kind, int amount, bool expandable = true) {
    return {{"id", "pools"},
            {"components",
             {{{"type", "UnitsPooler"},
               {"unitsPooler",
                {{"Pools",
                  {{{"Tag", kind},
                    {"PoolType", kind},
                    {"objectToPool", "@units/" + kind + "Player"},
                    {"amountToPool", amount},
                    {"Expandable", expandable}}}}}}}}}};
}

inline nlohmann::json PlainUnit(float hitPoints = 10.0f) {
    return {{"components",
             {{{"type", "BubbleController"}, {"maxHitPoints", hitPoints}, {"moveSpeed", 50.0f}, {"fallSpeed", 40.0f}}}}};
}

class GridWorld {
public:
    GridWorld() {
        std::filesystem::create_directories(assets.path / "templates");
        engine::Content::SetRoot(assets.path);  // for this world's run only
    }
    GridWorld(const GridWorld&) = delete;
    GridWorld& operator=(const GridWorld&) = delete;

    // Writes a template file (assets/templates/NAME.json of this world's scratch assets folder).
    void AddTemplate(const std::string& name, const nlohmann::json& entity) {
        std::filesystem::path file = assets.path / "templates" / (name + ".json");
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << entity.dump(2);
    }

    GameWorld world;  // from an empty save record
    RewardLog rewards;
    std::vector<std::string> errors;
    float zoneY = -8.0f;
    bool withWall = false;
    glm::vec3 wallPosition{0.0f, 8.0f, 0.0f};

    // Loads a scene made of a grid section (rows top first) and the stand-ins.
    engine::Scene& Load(const std::vector<std::string>& rows, nlohmann::json unit = PlainUnit(),
                        nlohmann::json extra = nlohmann::json::object()) {
        nlohmann::json section = {{"rows", rows}, {"units", UnitLooks(unit)}, {"origin", {0.0f, 0.0f}}};
        for (auto it = extra.begin(); it != extra.end(); ++it) section[it.key()] = it.value();
        return LoadSection(section);
    }

    engine::Scene& LoadSection(const nlohmann::json& section, nlohmann::json entities = nlohmann::json::array()) {
        nlohmann::json doc = {{"entities", entities}, {"grid", section}};
        const std::string name = "Grid" + std::to_string(++scenes);
        world.AddScene(name, [this, doc, name](engine::Scene& s) {
            engine::Content::Build(doc, name, s, errors);
            engine::Entity& zone = s.CreateEntity("zone");
            zone.GetNode().SetLocalPosition(glm::vec3(0.0f, zoneY, 0.0f));
            zone.AddComponent<DangerZoneController>();
            zone.AddComponent<ZoneStub>();
            engine::Entity& hud = s.CreateEntity("hud");
            hud.AddComponent<HudStub>().log = &rewards;
            if (withWall) {
                engine::Entity& w = s.CreateEntity("wall");
                w.tag = "Gate";
                w.GetNode().SetLocalPosition(wallPosition);
                wall = &w.AddComponent<WallStub>();
                wall->maxHitPoints = 100.0f;  // the wall's first frame starts it at full hit points
                wall->currentHitPoints = 100.0f;
            }
        });
        engine::Scene& scene = world.Load(name);
        grid = nullptr;
        units = nullptr;
        for (const auto& e : scene.Entities()) {
            if (!grid) grid = e->GetComponent<BubblesGridManager>();
            if (!units) units = e->GetComponent<BubblesManager>();
        }
        return scene;
    }

    BubbleHolder* Holder(int x, int y) const { return grid ? grid->GetBubbleHolderBygridPos({x, y}) : nullptr; }
    BubbleController* Unit(int x, int y) const {
        BubbleHolder* h = Holder(x, y);
        return h ? h->bubbleController : nullptr;
    }

    BubblesGridManager* grid = nullptr;
    BubblesManager* units = nullptr;
    WallStub* wall = nullptr;

private:
    TempFolder assets;  // the scratch assets folder of this world's templates
    int scenes = 0;
};

}  // namespace test
