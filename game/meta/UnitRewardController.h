#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/tween/TweenHandle.h"
#include "game/frame/GameTypes.h"
#include "game/frame/Subscriptions.h"

namespace engine {
class CanvasGroup;
class UIImage;
class UIText;
}  // namespace engine

namespace game {

// The panel that celebrates a newly unlocked kind: it fades in with the kind's picture, and its close
// button shows 1.5 s after the panel is fully shown.
class UnitRewardController : public engine::Component {
public:
    engine::UIImage* iconImage = nullptr;
    std::vector<std::string> sprites;  // per kind, by the BubbleType value
    engine::CanvasGroup* canvasGroup = nullptr;
    float fadeDuration = 0.0f;
    engine::CanvasGroup* btn_canvasGroup = nullptr;
    engine::UIText* nameText = nullptr;  // names the kind: "Sword unlocked! ..."

    static void Describe(engine::TypeBuilder<UnitRewardController>& t);

    void OnEnable() override;
    void OnDisable() override;

    void ShowRewardUI(BubbleType bubbleType);
    void ClosePanel();

    // Seconds between the panel being fully shown and its close button starting to show.
    static constexpr float kButtonPause = 1.5f;
    // The panel's line for a newly unlocked kind.
    static std::string UnlockedText(BubbleType bubbleType);

private:
    static const Subscriptions<UnitRewardController> kSubscriptions;
    engine::TweenHandle panelFade;
    engine::TweenHandle buttonFade;
};

}  // namespace game
