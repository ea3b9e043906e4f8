#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Node.h"
#include "engine/ui/UIImage.h"
#include "game/frame/GameTypes.h"

namespace game {

// The icon of a bought unit flying from its slot to the launcher, which loads the unit on landing.
class UnitUIMovingClone : public engine::Component {
public:
    float VFXDuration = 0.5f;
    float startScale = 1.0f;
    float midScale = 1.0f;
    float endScale = 1.0f;
    engine::UIImage* unitImage = nullptr;
    std::vector<std::string> unitSprites;  // by BubbleType value

    static void Describe(engine::TypeBuilder<UnitUIMovingClone>& t) {
        t.Field("VFXDuration", &UnitUIMovingClone::VFXDuration)
            .Field("startScale", &UnitUIMovingClone::startScale)
            .Field("midScale", &UnitUIMovingClone::midScale)
            .Field("endScale", &UnitUIMovingClone::endScale)
            .Field("unitImage", &UnitUIMovingClone::unitImage).Required()
            .Field("unitSprites", &UnitUIMovingClone::unitSprites);
    }

    // Starts the flight and returns at once.
    void MoveToUITarget(engine::Node* uiTarget, BubbleType bubbleType);

private:
    void Land(BubbleType bubbleType);
};

}  // namespace game
