#pragma once
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Engine.h"
#include "game/autoplay/BattleReader.h"
#include "game/autoplay/MenuShopper.h"
#include "game/autoplay/ShotPlanner.h"

namespace game {

// The built-in player. It looks at the scene and plays through the pointer only, as a person does:
// it taps the tutorial's buttons, taps an affordable purchase slot, waits for the unit to land on
// the launcher, then drags from the launcher and lets go along the planned shot. After a battle it
// can tap the end panel's next button and the menu's play button to go on to the next one.
//
// Add it to the engine before the input module (as the first module), so that what it queues in a
// frame is seen in that frame.
class AutoPlayer : public engine::EngineModule {
public:
    // How much the upgrades bought in the menu have raised the kind's units (the save's levels): 1 with
    // none; damage and attack speed count fully, hit points by their square root.
    static float Upgraded(BubbleType kind);
    // Real seconds the player takes.
    struct Pace {
        float think = 0.3f;  // from seeing a loaded unit (or finishing a gesture) to the next action
        float drag = 0.25f;  // from the press to the release point
        float tap = 0.05f;   // a tap is held this long
        float look = 0.1f;   // between looks when there is nothing to do
        float aimError = 0.0f;  // degrees: the spread (standard deviation) of a person's aim
        float admire = 0.0f;    // seconds spent looking at the end panel (its stars) before going on
    };
    static Pace Quick() { return {}; }
    static Pace Watchable() { return {0.6f, 0.5f, 0.15f, 0.1f, 0.0f, 2.5f}; }
    // Quick, with a person's unsteady aim: the balance runs play like this.
    static Pace Human() { return {0.3f, 0.25f, 0.05f, 0.1f, 1.5f}; }

    struct Stats {
        int taps = 0;       // tutorial, next and play buttons
        int purchases = 0;  // purchase slots tapped
        int shots = 0;      // drags released
        int plannedMerges = 0;
        int gemsSpent = 0;  // in the menu
        MenuShopper::Fielded fielded{};  // purchase slots tapped, per kind
        MenuShopper::Natures natures{};  // what the battles showed of each kind
    };

    // The seed drives the aim error only; the game's own random sequence is not touched.
    explicit AutoPlayer(Pace pace = Quick(), unsigned seed = 1);

    // After a battle: tap the end panel's next button, and in the menu the play button.
    bool playOn = true;
    // In the menu, spend gems before tapping play (MenuShopper); otherwise never spend them.
    bool spend = false;
    // A kind (BubbleType value) it may not buy in the store, or -1.
    int forbidden = -1;

    // What it has bought in the menu since the last call ("Spear", "Dagger DMG 2", ...).
    std::vector<std::string> TakePurchases();

    void BeginFrame() override;

    const Stats& GetStats() const { return stats; }
    const ShotPlanner::Shot& LastShot() const { return lastShot; }

private:
    struct Gesture {
        enum class Kind { None, Tap, Drag };
        Kind kind = Kind::None;
        glm::vec2 from{0.0f};  // canvas pixels
        glm::vec2 to{0.0f};
        glm::vec2 aim{0.0f};  // the launcher's aim to wait for before letting go
        float pressedAt = 0.0f;
        float arrivedAt = -1.0f;
        bool pressed = false;
    };

    void Look(float now);
    bool NextShown() const;
    bool TapButtonOf(BattleReader::Role role);
    void PlayBattle(float now);
    // Closes the reward panel and spends gems; false when there is nothing (more) to do in the menu.
    bool Shop();
    void Buy();
    void Shoot();
    void Advance(float now);
    void StartTap(glm::vec2 at);
    void StartDrag(glm::vec2 from, glm::vec2 to, glm::vec2 aim);
    bool Aimed() const;
    static bool CanMerge(int kind);
    // Whether units of the kind fight: a weapon, or the ultra unit's touch (the units pool's template says).
    static bool Armed(BubbleType kind);
    // Notes what each kind's units are, from the units pool's templates.
    void LearnNatures();

    Pace pace;
    std::mt19937 aimNoise;
    Stats stats;
    BattleReader reader;
    MenuShopper shopper;
    std::vector<std::string> purchases;
    bool doneShopping = false;
    int shopStalls = 0;
    int menuGems = -1;
    ShotWorld world;  // kept between looks so its lists keep their room
    ShotPlanner::Fan fan;  // the flights over the world last read
    ShotPlanner::Shot lastShot;
    Gesture gesture;
    int seenLoads = -1;
    const void* seenScene = nullptr;
    float resumeAt = 0.0f;
    float nextLook = 0.0f;
    float unitSeenAt = -1.0f;
    float endSeenAt = -1.0f;  // when the next button of the end panel was first seen tappable
    float waitForUnitUntil = -1.0f;  // game time
};

}  // namespace game
