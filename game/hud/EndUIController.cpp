/*
 * Presents the result of a battle. While enabled, the component serves e_ShowEndPanel, whose
 * handler fades in the backdrop, the panel for the outcome and the score, which it asks of the HUD
 * through hooks. From there Next raises e_OnGameOver, and Restart loads the active scene again.
 */
#include "game/hud/EndUIController.h"

#include <string>

#include "engine/core/Entity.h"
#include "engine/core/SceneManager.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "game/frame/GameManager.h"
#include "game/hud/UIManager.h"

namespace game {

ENGINE_REGISTER_COMPONENT(EndUIController)

namespace {
void FadeIn(engine::CanvasGroup* group) {
    if (!group) return;
    group->GetEntity().SetActive(true);
    // Starts from the present alpha, so a half-visible group does not jump.
    engine::Tweens::Fade(group->GetEntity(), group->alpha, 1.0f, 0.5f);
}
}  // namespace

constinit const Subscriptions<EndUIController> EndUIController::kSubscriptions{
    Serve<e_ShowEndPanel, &EndUIController::ShowEndPanel>{},
};

void EndUIController::OnEnable() { kSubscriptions.Apply(this); }

void EndUIController::OnDisable() { kSubscriptions.Undo(this); }

// Each reference is checked on its own, so a scene without a backdrop, say, still shows the panel
// and the score.
void EndUIController::ShowEndPanel(bool win) {
    if (bgImage) {
        bgImage->GetEntity().SetActive(true);
        engine::Tweens::Fade(bgImage->GetEntity(), bgImage->color.a, 0.9f, 0.5f);
    }
    FadeIn(win ? victoryCanvasGroup : defeatCanvasGroup);
    if (scoreCanvasGroup) scoreCanvasGroup->GetEntity().SetActive(true);
    const int kills = UIManager::e_GetTotalKills.Invoke();
    const int collected = UIManager::e_GetCollectedGems.Invoke();
    if (killsText) killsText->text = "x" + std::to_string(kills);
    if (gemsText) gemsText->text = "x" + std::to_string(collected);
    if (scoreCanvasGroup) engine::Tweens::Fade(scoreCanvasGroup->GetEntity(), scoreCanvasGroup->alpha, 1.0f, 0.5f);
}

void EndUIController::Next() { GameManager::e_OnGameOver.InvokeIfServed(); }

void EndUIController::Restart() { engine::SceneManager::LoadScene(engine::SceneManager::ActiveSceneIndex()); }

}  // namespace game
