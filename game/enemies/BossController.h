#pragma once
#include <array>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextLabel.h"
#include "game/frame/Subscriptions.h"

namespace game {

class BubbleController;
class BubbleHolder;
class PushingWallController;

// The boss that a chapter's last wall is: beside the wall's own component on the same entity, it
// warns as the battle starts, shows its hit points on a bar, hurls a stone at the strongest player
// unit in the grid every `stoneInterval` seconds of game time, and when the wall falls plays its own
// collapse and pays the chapter's reward in gems. The stones are made when the battle starts.
class BossController : public engine::Component {
public:
    static constexpr int kMaxStones = 4;

    float stoneInterval = 7.0f;
    float firstStoneDelay = 5.0f;
    float stoneDamage = 25.0f;        // raised by the enemy power-up
    float stoneFlightSeconds = 1.0f;
    int stones = 2;                   // made at the start, at most kMaxStones
    int chapterReward = 100;          // gems when it falls
    engine::Entity* stoneTemplate = nullptr;
    engine::SpriteRenderer* crest = nullptr;
    std::vector<std::string> crestSprites;  // intact first, then more and more broken
    engine::Node* hitPointsFill = nullptr;  // the bar's fill, scaled along x from its left end
    engine::Entity* warning = nullptr;      // shown as the battle starts
    float warningSeconds = 3.0f;
    engine::ParticleEffect* collapseDust = nullptr;

    static void Describe(engine::TypeBuilder<BossController>& t);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

    void OnGameOver(bool win, BubbleController* bubble);
    // The player unit in the grid with the most hit points (the first in the grid's order on a tie).
    static BubbleController* StrongestPlayerUnit();
    // Hurls a stone now; false when there is nothing to aim at or no stone free.
    bool HurlStone();
    bool HasCollapsed() const { return collapsed; }
    int StonesMade() const { return made; }

private:
    struct Flight {
        engine::Entity* stone = nullptr;
        BubbleController* target = nullptr;
        BubbleHolder* holder = nullptr;  // the target's cell when it was aimed at
        bool flying = false;
    };
    static const Subscriptions<BossController> kSubscriptions;
    void Land(int slot);
    void ShowHitPoints();
    void Collapse();

    PushingWallController* wall = nullptr;
    std::array<Flight, kMaxStones> flights{};
    int made = 0;
    float clock = 0.0f;
    float power = 0.0f;
    bool stopped = false;
    bool collapsed = false;
};

}  // namespace game
