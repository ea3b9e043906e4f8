#pragma once
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace game {

class TrajectoryDot;

// The aim preview: a row of dots from this entity's position along the aim, turning at the arena's
// edges like a shot unit and running straight on once it meets a unit or the enemy wall.
class TrajectorySystem : public engine::Component {
public:
    // The layer mask of the edges the path turns at.
    static constexpr int kEdgeMask = 64;
    // The path stops turning at units and the wall found on every layer but "Ignore Raycast"
    // (the edges' layer among them).
    static constexpr int kStopMask = -5;
    static_assert((kEdgeMask & kStopMask) == kEdgeMask);

    glm::vec3 LAUNCH_VELOCITY{0.0f};
    glm::vec3 INITIAL_POSITION{0.0f};
    glm::vec3 CURRENT_POSITION{0.0f};
    TrajectoryDot* trajectoryDotTemplate = nullptr;
    int NUM_DOTS_TO_SHOW = 0;
    float DOT_TIME_STEP = 0.0f;
    std::vector<TrajectoryDot*> trajectoryDots;
    engine::Node* trajectoryDotsHolder = nullptr;
    TrajectoryDot* trajectoryDot = nullptr;
    float initialSize = 1.0f;

    static void Describe(engine::TypeBuilder<TrajectorySystem>& t);

    void Start() override;

    // Rebuilds the whole path for this aim direction (a unit vector with z = 0).
    void Aim(glm::vec3 launchDirection);

private:
    // A stretch of the path's next dots whose steps meet nothing, known from one overlap query
    // instead of a ray per dot.
    static constexpr int kClearDots = 3;
    static constexpr float kClearMargin = 0.01f;
    struct ClearStretch {
        int until = 0;  // the dots before this one (from the one asked) are clear
        glm::vec2 centre{0.0f};
        float radius = 0.0f;
        // Whether a dot's step from `origin` lies within the circle.
        bool Holds(glm::vec2 origin, glm::vec2 direction, float length) const;
    };
    ClearStretch ClearAhead(glm::vec2 origin, glm::vec2 direction, int dot, int count) const;
    bool plainDots = false;
    // What the dots were last styled for.
    struct Styled {
        int dots = -1;
        int count = 0;
        float size = 0.0f;
        const TrajectoryDot* first = nullptr;
    };
    Styled styled;

    glm::vec3 CalculatePosition(float elapsedTime) const;
    void SetDotsTransparency();
};

}  // namespace game
