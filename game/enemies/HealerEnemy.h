#pragma once
#include <array>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/render/SpriteRenderer.h"


namespace game {

class BubbleController;

// An enemy that mends the enemies in the cells next to it: every `interval` seconds of game time
// each of them gets `healAmount` hit points back (raised by the enemy power-up), never above what it
// had when the battle began. A healer that is dying heals no more.
class HealerEnemy : public engine::Component {
public:
    float interval = 3.0f;
    float healAmount = 6.0f;
    engine::SpriteRenderer* pulse = nullptr;  // a ring that swells out at each heal

    static void Describe(engine::TypeBuilder<HealerEnemy>& t) {
        t.Field("interval", &HealerEnemy::interval)
            .Field("healAmount", &HealerEnemy::healAmount)
            .Field("pulse", &HealerEnemy::pulse);
    }

    void Awake() override;
    void Start() override;
    void Update() override;

    // One round of healing now; returns how many units it mended.
    int HealNeighbours();

private:
    struct Patient {
        BubbleController* unit = nullptr;
        float startHitPoints = 0.0f;
    };
    void TakeRoll();
    void Pulse();

    BubbleController* unit = nullptr;
    std::array<Patient, 6> patients{};
    bool rollTaken = false;
    float power = 0.0f;
    float clock = 0.0f;
};

}  // namespace game
