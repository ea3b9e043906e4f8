#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/SpriteRenderer.h"
#include "game/frame/IDamageGuard.h"


namespace game {

class BubbleController;

// An enemy behind an iron plate: the plate takes the first `plateHits` blows whole, cracking at each,
// and then breaks off; from then on the unit is hurt as any other.
class ArmouredEnemy : public engine::Component, public IDamageGuard {
public:
    int plateHits = 3;
    engine::SpriteRenderer* plate = nullptr;
    std::vector<std::string> plateSprites{"enemies/plate_0", "enemies/plate_1", "enemies/plate_2"};  // intact first
    engine::ParticleEffect* shards = nullptr;

    static void Describe(engine::TypeBuilder<ArmouredEnemy>& t) {
        t.Field("plateHits", &ArmouredEnemy::plateHits)
            .Field("plate", &ArmouredEnemy::plate)
            .Field("plateSprites", &ArmouredEnemy::plateSprites)
            .Field("shards", &ArmouredEnemy::shards);
    }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    bool Absorbs(float damage) override;
    int HitsLeft() const { return hitsLeft; }

private:
    void ShowPlate();
    void BreakPlate();

    BubbleController* unit = nullptr;
    int hitsLeft = 0;
};

}  // namespace game
