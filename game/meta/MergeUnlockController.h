#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/tween/TweenHandle.h"
#include "game/frame/GameTypes.h"
#include "game/frame/Subscriptions.h"
#include "game/frame/UnitMergeSaveData.h"

namespace engine {
class Button;
class CanvasGroup;
class UIText;
}  // namespace engine

namespace game {

// The merge unlock overlay of the upgrade page: shown while the kind's units do not merge, faded out
// once the merge is bought. Its canvas group takes presses only while the merge is locked, so the
// buy button belongs under it.
class MergeUnlockController : public engine::Component {
public:
    BubbleType bubbleType = BubbleType::Dagger;
    std::int32_t price = 0;
    engine::UIText* priceText = nullptr;
    // A kind not yet bought in the store: the overlay shows "Locked" and sells nothing.
    bool kindLocked = false;
    engine::Button* buyButton = nullptr;
    engine::CanvasGroup* canvasGroup = nullptr;

    static void Describe(engine::TypeBuilder<MergeUnlockController>& t);

    void OnEnable() override;
    void OnDisable() override;

    void LoadMerge(BubbleType _bubbleType, UnitMergeSaveData _unitMergeSaveData);
    void Buy();
    void Unlock();
    void CheckPrice(int money);

    static constexpr float kFadeDuration = 0.5f;

private:
    static const Subscriptions<MergeUnlockController> kSubscriptions;
    void FadeTo(float alpha);
    void SetPressable(bool pressable);
    engine::TweenHandle fade;
};

}  // namespace game
