/*
 * Circles the node in its parent's space about its local position at Start.
 */
#include "samples/DemoMover.h"

#include <cmath>

#include "engine/core/Node.h"
#include "engine/core/Time.h"

void DemoMover::Start() { centre = GetNode().LocalPosition(); }

void DemoMover::Update() {
    // At 180 degrees per second, half a second adds 90, directly above the centre.
    angle += degreesPerSecond * engine::Time::Delta();
    const float a = glm::radians(angle);
    GetNode().SetLocalPosition(centre + glm::vec3(std::cos(a), std::sin(a), 0.0f) * radius);
    if (spinDegreesPerSecond != 0.0f)
        GetNode().SetLocalAngle(GetNode().LocalAngle() + spinDegreesPerSecond * engine::Time::Delta());
}

ENGINE_REGISTER_COMPONENT(DemoMover)
