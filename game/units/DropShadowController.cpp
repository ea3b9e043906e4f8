#include "game/units/DropShadowController.h"

#include "engine/core/Fields.h"

namespace game {

ENGINE_REGISTER_COMPONENT(DropShadowController)

void DropShadowController::Start() { offset = GetNode().LocalPosition(); }

void DropShadowController::Update() {
    engine::Node* parent = GetNode().Parent();
    if (parent) GetNode().SetPosition(parent->Position() + offset);
}

}  // namespace game
