#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "game/campaign/StarRules.h"
#include "game/frame/Hook.h"
#include "game/frame/Subscriptions.h"

namespace game {

class BubbleController;

// Watches one battle for its stars: whether the danger zone warned and how long the win took. At the
// end it judges the battle and keeps a better result of a won battle in the save record.
class BattleStarsController : public engine::Component {
public:
    static inline Hook<BattleStars()> e_GetBattleStars{"BattleStarsController.e_GetBattleStars"};

    // Par time in game seconds per battle scene, [0] for "Level 1"; a scene past the list takes the
    // last entry, an empty list gives no par star.
    std::vector<float> parSeconds;

    static void Describe(engine::TypeBuilder<BattleStarsController>& t) {
        t.Field("parSeconds", &BattleStarsController::parSeconds);
    }

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

    void OnDangerZoneStateChange(bool inDanger);
    void OnBattleEnd(bool win, BubbleController* bubble);
    // The battle's result once it has ended (nothing earned before).
    BattleStars GetBattleStars() const { return result; }

    float ParFor(int levelIndex) const;

private:
    static const Subscriptions<BattleStarsController> kSubscriptions;
    bool warned = false;
    bool ended = false;
    float startedAt = 0.0f;
    BattleStars result;
};

}  // namespace game
