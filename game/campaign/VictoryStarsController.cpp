/*
 * Reacts to the end panel's event: on a win it writes the rule texts, empties the stars and starts
 * a routine that fills them over time. The big stars fill from the left of their list, while each
 * rule star belongs to its own rule, so the two lists advance separately.
 */
#include "game/campaign/VictoryStarsController.h"

#include <array>

#include "engine/core/Entity.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "game/campaign/BattleStarsController.h"
#include "game/hud/EndUIController.h"
#include "game/sound/GameSounds.h"

namespace game {

ENGINE_REGISTER_COMPONENT(VictoryStarsController)

namespace {
constexpr std::array<Cue, 3> kChimes{Cue::Star1, Cue::Star2, Cue::Star3};
}

constinit const Subscriptions<VictoryStarsController> VictoryStarsController::kSubscriptions{
    Serve<EndUIController::e_ShowEndPanel, &VictoryStarsController::ShowStars>{},
};

void VictoryStarsController::OnEnable() { kSubscriptions.Apply(this); }

void VictoryStarsController::OnDisable() { kSubscriptions.Undo(this); }

void VictoryStarsController::ShowStars(bool win) {
    if (!win) return;
    const BattleStars result = BattleStarsController::e_GetBattleStars.InvokeIfServed();
    const std::array<std::string, 3> rules{
        "Win the battle", "Danger zone never warned",
        result.parSeconds > 0.0f ? "Win within " + StarRules::Clock(result.parSeconds) + "  (" +
                                       StarRules::Clock(result.seconds) + ")"
                                 : "No par time here"};
    for (size_t i = 0; i < ruleTexts.size() && i < rules.size(); ++i)
        if (ruleTexts[i]) ruleTexts[i]->text = rules[i];
    // Emptied without a pop, so stars from an earlier showing do not remain.
    for (engine::UIImage* star : stars) Show(star, false, false);
    for (engine::UIImage* star : ruleStars) Show(star, false, false);
    filled = 0;
    StartRoutine(Fill(result));
}

// Takes the result by value, because the routine goes on after ShowStars and its local copy are
// gone.
engine::Routine VictoryStarsController::Fill(BattleStars result) {
    const std::array<bool, 3> met{result.won, result.calm, result.quick};
    co_await engine::WaitSeconds(firstDelay);
    size_t rule = 0;
    // For a win within par but with a warning, Count is 2: the first pass lights big star 0 and
    // rule 0, the second skips the unmet rule 1 and lights big star 1 with rule 2.
    for (int i = 0; i < result.Count(); ++i) {
        while (rule < met.size() && !met[rule]) ++rule;
        if (static_cast<size_t>(i) < stars.size()) Show(stars[static_cast<size_t>(i)], true, true);
        if (rule < ruleStars.size()) Show(ruleStars[rule], true, true);
        ++rule;
        ++filled;
        GameSounds::Play(kChimes[static_cast<size_t>(i) % kChimes.size()]);
        co_await engine::WaitSeconds(interval);
    }
}

void VictoryStarsController::Show(engine::UIImage* image, bool earned, bool pop) {
    if (!image) return;
    image->sprite = earned ? earnedSprite : emptySprite;
    if (!pop) return;
    engine::Node& node = image->GetNode();
    // The pop is relative to the star's own scale, so stars laid out at different sizes return to
    // them.
    const glm::vec3 rest = node.LocalScale();
    node.SetLocalScale(rest * 1.7f);
    engine::Tweens::Scale(node, rest, 0.35f).SetEase(engine::Ease::InOutQuad);
}

}  // namespace game
