#include "game/hud/UnitUIMovingClone.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UIImage.h"
#include "game/shooting/ShooterController.h"

namespace game {

ENGINE_REGISTER_COMPONENT(UnitUIMovingClone)

void UnitUIMovingClone::MoveToUITarget(engine::Node* uiTarget, BubbleType bubbleType) {
    const auto kind = static_cast<size_t>(bubbleType);
    if (kind < unitSprites.size()) {
        if (unitImage) unitImage->sprite = unitSprites[kind];
    } else {
        engine::Log::Warning(std::string("UnitUIMovingClone: no sprite for unit kind ") + BubbleTypeName(bubbleType));
    }

    engine::Node& node = GetNode();
    node.SetLocalScale(glm::vec3(startScale));
    const glm::vec3 destination = uiTarget ? uiTarget->Position() : node.Position();
    engine::Tweens::Move(node, destination, VFXDuration)
        .SetEase(engine::Ease::InOutQuad)
        .OnComplete([this, bubbleType] { Land(bubbleType); });
    engine::Tweens::Scale(node, midScale, VFXDuration * 0.5f).OnComplete([this] {
        engine::Tweens::Scale(GetNode(), endScale, VFXDuration * 0.5f);
    });
}

void UnitUIMovingClone::Land(BubbleType bubbleType) {
    // The icon goes first (at the end of the frame), so a launcher missing from the scene cannot
    // leave it lying on the HUD.
    GetScene().Destroy(GetEntity());
    ShooterController::e_OnBuyUnit.Invoke(bubbleType);
}

}  // namespace game
