#pragma once
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace engine {

class Node;

// Keeps its node at another node's world position plus `offset`, every frame: a tutorial finger
// stays over its purchase slot wherever the slot row has placed that slot. Without a target it
// stays where it is.
class FollowNode : public Component {
public:
    Node* target = nullptr;
    glm::vec3 offset{0.0f};

    void OnEnable() override;
    void Update() override;
    void Follow();

    static void Describe(TypeBuilder<FollowNode>& t) { t.Field("target", &FollowNode::target).Required().Field("offset", &FollowNode::offset); }
};

}  // namespace engine
