#pragma once
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

// Moves its node round a circle about the place it started from (the trail of the Demo sample scene).
class DemoMover : public engine::Component {
public:
    float radius = 1.5f;
    float degreesPerSecond = 180.0f;
    float spinDegreesPerSecond = 0.0f;  // turns the node about z as it goes

    void Start() override;
    void Update() override;

    static void Describe(engine::TypeBuilder<DemoMover>& t) {
        t.Field("radius", &DemoMover::radius)
            .Field("degreesPerSecond", &DemoMover::degreesPerSecond)
            .Field("spinDegreesPerSecond", &DemoMover::spinDegreesPerSecond);
    }

private:
    glm::vec3 centre{0.0f};
    float angle = 0.0f;
};
