#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Routine.h"
#include "game/campaign/StarRules.h"
#include "game/frame/Subscriptions.h"

namespace engine {
class UIImage;
class UIText;
}  // namespace engine

namespace game {

// The victory panel's stars: it shows the three rules, then fills the stars the battle earned one by
// one, each with a pop and a rising chime. A lost battle shows no stars (the defeat panel has none).
class VictoryStarsController : public engine::Component {
public:
    std::vector<engine::UIImage*> stars;      // the panel's big stars, filled from the first
    std::vector<engine::UIImage*> ruleStars;  // the small star before each rule: win, calm, par
    std::vector<engine::UIText*> ruleTexts;   // the rules, in the same order
    std::string earnedSprite = "ui/star";
    std::string emptySprite = "ui/star_empty";
    float firstDelay = 0.6f;  // after the panel starts to fade in
    float interval = 0.45f;   // between two stars

    static void Describe(engine::TypeBuilder<VictoryStarsController>& t) {
        t.Field("stars", &VictoryStarsController::stars)
            .Field("ruleStars", &VictoryStarsController::ruleStars)
            .Field("ruleTexts", &VictoryStarsController::ruleTexts)
            .Field("earnedSprite", &VictoryStarsController::earnedSprite)
            .Field("emptySprite", &VictoryStarsController::emptySprite)
            .Field("firstDelay", &VictoryStarsController::firstDelay)
            .Field("interval", &VictoryStarsController::interval);
    }

    void OnEnable() override;
    void OnDisable() override;

    // Serves EndUIController.e_ShowEndPanel.
    void ShowStars(bool win);
    // How many stars are filled so far.
    int Filled() const { return filled; }

private:
    static const Subscriptions<VictoryStarsController> kSubscriptions;
    engine::Routine Fill(BattleStars result);
    void Show(engine::UIImage* image, bool earned, bool pop);
    int filled = 0;
};

}  // namespace game
