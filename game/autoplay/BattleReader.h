#pragma once
#include <utility>
#include <vector>

#include <glm/vec2.hpp>

#include "game/autoplay/ShotPlanner.h"

namespace engine {
class Button;
class Camera;
class Collider2D;
class Scene;
}  // namespace engine

namespace game {

class BubbleController;
class BubbleHolder;
class BubblesGridManager;
class BubblesManager;
class DangerZoneController;
class GameManager;
class PushingWallController;
class ShooterController;
class UIManager;

// Finds the parts of a loaded scene the built-in player looks at, and turns the battlefield into a
// ShotWorld for the planner. It only reads: every action goes through the pointer.
class BattleReader {
public:
    enum class Role { Other, Tutorial, NextBattle, Play };

    // Looks the scene through once (after each load).
    void Attach(engine::Scene& scene);
    void Detach();

    ShooterController* shooter = nullptr;
    BubblesGridManager* grid = nullptr;
    BubblesManager* registry = nullptr;
    PushingWallController* wall = nullptr;
    DangerZoneController* zone = nullptr;
    GameManager* game = nullptr;
    UIManager* hud = nullptr;
    std::vector<engine::Collider2D*> edges;  // tagged "Wall": the outline shots rebound from
    std::vector<engine::Button*> buttons;     // every button of the scene, active or not

    bool IsBattle() const { return shooter != nullptr; }

    // The battlefield seen by a unit about to be shot (the one on the launcher is left out).
    void Read(ShotWorld& out, const BubbleController* loaded) const;

    // What pressing a button does, from the methods it is bound to.
    static Role RoleOf(const engine::Button& button);
    // Whether a person would press it now: shown, faded in, interactable and on top at its centre.
    static bool Tappable(const engine::Button& button);
    // The button's centre in canvas pixels.
    static glm::vec2 ScreenCentre(const engine::Button& button);

    // World to canvas pixels and back through the main camera (or the default view).
    static glm::vec2 WorldToScreen(glm::vec2 world);
    static glm::vec2 ScreenToWorld(glm::vec2 screen);

    // The last shot unit's size and speed, for planning the purchase of the next one.
    float unitRadius = 0.5f;
    float unitSpeed = 12.0f;

private:
    void AddUnit(ShotWorld& out, BubbleController* unit, const BubbleController* loaded,
                 std::vector<const BubbleController*>& seen) const;
    float ZoneY() const;
    // The cell of a holder, or -1 when it is not one of the grid's.
    int CellOf(const BubbleHolder* holder) const;

    // Scratch lists of Read, kept so that they keep their room: the grid's holders by address,
    // each with its cell (the order they are first listed in), and the units seen so far.
    mutable std::vector<std::pair<const BubbleHolder*, int>> cellOfHolder;
    mutable std::vector<const BubbleController*> seenUnits;
    // The grid's holders as cellOfHolder was made for, and every holder's neighbours in turn with
    // their cells, as the last read found them.
    static constexpr int kUnread = -2;
    mutable std::vector<const BubbleHolder*> listedHolders;
    mutable std::vector<std::pair<const BubbleHolder*, int>> neighbourCells;
};

}  // namespace game
