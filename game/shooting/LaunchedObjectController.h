#pragma once
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace engine {
class Rigidbody;
}

namespace game {

class TrajectoryDot;

// A stand-alone launcher for the object on its own entity: while the pointer is held, each pointer
// movement steers the launch velocity and a dotted ballistic path previews the flight; the release
// throws the object with that velocity.
class LaunchedObjectController : public engine::Component {
public:
    // The dots up to this index never end the path.
    static constexpr int kFirstContactDot = 5;

    glm::vec3 LAUNCH_VELOCITY{-5.0f, 20.0f, 10.0f};
    glm::vec3 INITIAL_POSITION{0.0f};
    glm::vec3 GRAVITY{0.0f, -30.0f, 0.0f};
    bool launched = false;
    engine::Rigidbody* rigidBody = nullptr;
    TrajectoryDot* trajectoryDotTemplate = nullptr;
    int NUM_DOTS_TO_SHOW = 0;
    float DOT_TIME_STEP = 0.0f;
    std::vector<TrajectoryDot*> trajectoryDots;
    engine::Node* trajectoryDotsHolder = nullptr;
    int NUM_DOTS_NEEDED = 0;
    TrajectoryDot* trajectoryDot = nullptr;
    glm::vec3 startMousePosition{0.0f};
    glm::vec3 currentVector{0.0f};
    float clampDelta = 0.0f;
    float inputSpeed = 0.0f;

    static void Describe(engine::TypeBuilder<LaunchedObjectController>& t);

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void Aim();
    void Launch();
    glm::vec3 CalculatePosition(float elapsedTime) const;
    bool FindsContact(glm::vec3 position) const;
    void HideDots(int from, int to);
    void SetDotsTransparency();
};

}  // namespace game
