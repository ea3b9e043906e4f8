/*
 * Shows and hides the panel for a newly bought unit kind. While the component is enabled, the
 * store's purchase signal runs ShowRewardUI, which fills in picture and text and fades in first
 * the panel, then its button; ClosePanel fades both out together. The two methods share the fade
 * handles, and each kills what is running before it starts its own.
 */
#include "game/meta/UnitRewardController.h"

#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "game/meta/UnitsStoreManager.h"

namespace game {

using engine::Tweens;

void UnitRewardController::Describe(engine::TypeBuilder<UnitRewardController>& t) {
    t.Field("iconImage", &UnitRewardController::iconImage).Required()
        .Field("sprites", &UnitRewardController::sprites)
        .Field("canvasGroup", &UnitRewardController::canvasGroup).Required()
        .Field("fadeDuration", &UnitRewardController::fadeDuration)
        .Field("btn_canvasGroup", &UnitRewardController::btn_canvasGroup)
        .Field("nameText", &UnitRewardController::nameText)
        .Method("ClosePanel", &UnitRewardController::ClosePanel);
}

constinit const Subscriptions<UnitRewardController> UnitRewardController::kSubscriptions{
    Serve<UnitsStoreManager::e_OnUnitPurchase, &UnitRewardController::ShowRewardUI>{},
};

void UnitRewardController::OnEnable() {
    kSubscriptions.Apply(this);
}

void UnitRewardController::OnDisable() {
    kSubscriptions.Undo(this);
}

void UnitRewardController::ShowRewardUI(BubbleType bubbleType) {
    const auto kind = static_cast<size_t>(bubbleType);
    // A kind beyond the sprite list leaves the picture as it was.
    if (iconImage && kind < sprites.size()) iconImage->sprite = sprites[kind];
    if (nameText) nameText->SetText(UnlockedText(bubbleType));
    // A fade still running from an earlier show or close gives way to this one.
    panelFade.Kill();
    buttonFade.Kill();
    if (canvasGroup) {
        // Raycasts are blocked from the first moment of the fade, so presses do not fall through
        // to what lies behind a half-visible panel.
        canvasGroup->blocksRaycasts = true;
        panelFade = Tweens::Fade(canvasGroup->GetEntity(), canvasGroup->alpha, 1.0f, fadeDuration);
    }
    // The delay counts from now, not from the end of the panel's fade, so it includes that fade:
    // with a fadeDuration of 0.5 the button starts to appear after 2 s.
    if (btn_canvasGroup)
        buttonFade = Tweens::Fade(btn_canvasGroup->GetEntity(), btn_canvasGroup->alpha, 1.0f, fadeDuration)
                         .SetDelay(fadeDuration + kButtonPause);
}

std::string UnitRewardController::UnlockedText(BubbleType bubbleType) {
    const auto kind = static_cast<size_t>(bubbleType);
    const auto& names = engine::EnumNames<BubbleType>::names;
    // A value past the name table gets a neutral name instead of reading beyond the array.
    const std::string name = kind < std::size(names) ? std::string(names[kind]) : std::string("A new unit");
    return name + " unlocked! It joins your\npurchase slots in battle.";
}

void UnitRewardController::ClosePanel() {
    panelFade.Kill();
    buttonFade.Kill();
    if (btn_canvasGroup)
        buttonFade = Tweens::Fade(btn_canvasGroup->GetEntity(), btn_canvasGroup->alpha, 0.0f, fadeDuration);
    if (canvasGroup) {
        engine::CanvasGroup* group = canvasGroup;
        // Fades from the current alpha, so closing a half-shown panel does not jump. Raycasts stay
        // blocked until the panel has faded out.
        panelFade = Tweens::Fade(group->GetEntity(), group->alpha, 0.0f, fadeDuration).OnComplete([group] {
            group->blocksRaycasts = false;
        });
    }
}

ENGINE_REGISTER_COMPONENT(UnitRewardController)

}  // namespace game
