#pragma once
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/render/ParticleEffect.h"
#include "game/frame/Subscriptions.h"


namespace game {

class BubbleController;
class BubbleHolder;

// An enemy that blows up when its hit points are beaten down: every player unit in the cells next
// to it takes `blastDamage` (raised by the enemy power-up). A bomber that falls, or that is ended
// with the battle, does not blow up.
class BomberEnemy : public engine::Component {
public:
    float blastDamage = 20.0f;
    engine::Node* fuse = nullptr;            // the spark that flickers while it lives
    engine::ParticleEffect* blast = nullptr; // played where it blew up

    static void Describe(engine::TypeBuilder<BomberEnemy>& t) {
        t.Field("blastDamage", &BomberEnemy::blastDamage)
            .Field("fuse", &BomberEnemy::fuse)
            .Field("blast", &BomberEnemy::blast);
    }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

    void OnGameOver(bool win, BubbleController* bubble);
    bool HasBlown() const { return blown; }

private:
    static const Subscriptions<BomberEnemy> kSubscriptions;
    void BlowUp();

    BubbleController* unit = nullptr;
    BubbleHolder* holder = nullptr;  // its cell, kept while it lives: dying empties the cell
    float power = 0.0f;
    float fuseClock = 0.0f;
    bool spent = false;  // its life is over, blown up or not
    bool blown = false;
    bool battleOver = false;
};

}  // namespace game
