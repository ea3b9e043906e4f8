/*
 * Copies the target's world position plus an offset, on enable and then at every update.
 */
#include "engine/ui/FollowNode.h"

#include "engine/core/Node.h"

namespace engine {

void FollowNode::OnEnable() { Follow(); }

void FollowNode::Update() { Follow(); }

void FollowNode::Follow() {
    if (target) GetNode().SetPosition(target->Position() + offset);
}

ENGINE_REGISTER_COMPONENT(FollowNode)

}  // namespace engine
