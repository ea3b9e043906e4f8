#include "game/shooting/TrajectorySystem.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "game/frame/GameTypes.h"
#include "game/shooting/TrajectoryDot.h"
#include "game/units/BubbleController.h"

namespace game {

ENGINE_REGISTER_COMPONENT(TrajectorySystem)

void TrajectorySystem::Describe(engine::TypeBuilder<TrajectorySystem>& t) {
    t.Field("trajectoryDotTemplate", &TrajectorySystem::trajectoryDotTemplate).Required()
        .Field("NUM_DOTS_TO_SHOW", &TrajectorySystem::NUM_DOTS_TO_SHOW)
        .Field("DOT_TIME_STEP", &TrajectorySystem::DOT_TIME_STEP)
        .Field("trajectoryDotsHolder", &TrajectorySystem::trajectoryDotsHolder).Required()
        .Field("initialSize", &TrajectorySystem::initialSize);
}

namespace {
// A unit or the enemy wall: the path runs straight on from there.
bool StopsTurning(const engine::RaycastHit2D& hit) {
    if (!hit) return false;
    const engine::Entity& entity = hit.collider->GetEntity();
    return entity.GetComponent<BubbleController>() != nullptr || entity.CompareTag("Gate");
}
}  // namespace

void TrajectorySystem::Start() {
    TrajectoryDot::CreateDots(trajectoryDotTemplate, trajectoryDotsHolder, NUM_DOTS_TO_SHOW, trajectoryDots, GetScene());
    trajectoryDot = trajectoryDots.empty() ? nullptr : trajectoryDots.back();
    INITIAL_POSITION = GetNode().Position();
    Aim(engine::Node::WorldUp);
}

void TrajectorySystem::Aim(glm::vec3 launchDirection) {
    glm::vec3 dir = launchDirection;
    LAUNCH_VELOCITY = dir;
    CURRENT_POSITION = INITIAL_POSITION;
    bool bounce = true;
    const int count = std::min(NUM_DOTS_TO_SHOW, static_cast<int>(trajectoryDots.size()));
    for (int i = 0; i < count; ++i) {
        trajectoryDot = trajectoryDots[static_cast<size_t>(i)];
        trajectoryDot->SetDot(CalculatePosition(DOT_TIME_STEP));
        CURRENT_POSITION = trajectoryDot->GetNode().Position();
        if (!bounce) continue;

        // The path turns at an edge within the step, then stops turning when the step along the
        // (turned) path meets a unit or the wall. The edges' layer is one of those the second ray
        // sees, so when that ray meets nothing along the path as it was, there is no edge to turn
        // at either: one ray instead of two for most of the path.
        const glm::vec2 origin(CURRENT_POSITION);
        engine::RaycastHit2D stop = engine::Physics2D::Raycast(origin, glm::vec2(dir), DOT_TIME_STEP, kStopMask);
        if (stop) {
            if (engine::RaycastHit2D edge = engine::Physics2D::Raycast(origin, glm::vec2(dir), DOT_TIME_STEP, kEdgeMask)) {
                dir = game::SafeNormalize(dir);
                const glm::vec2 d(dir);
                const glm::vec2 turned = d - 2.0f * glm::dot(edge.normal, d) * edge.normal;
                dir = glm::vec3(turned, 0.0f);
                LAUNCH_VELOCITY = dir;
                stop = engine::Physics2D::Raycast(origin, glm::vec2(dir), DOT_TIME_STEP, kStopMask);
            }
        }
        if (StopsTurning(stop)) bounce = false;
    }
    SetDotsTransparency();
}

glm::vec3 TrajectorySystem::CalculatePosition(float elapsedTime) const {
    return CURRENT_POSITION + LAUNCH_VELOCITY * elapsedTime;
}

void TrajectorySystem::SetDotsTransparency() {
    const int n = NUM_DOTS_TO_SHOW;
    if (n <= 0) return;
    const float shrink = initialSize / static_cast<float>(n) * 0.5f;
    const int count = std::min(n, static_cast<int>(trajectoryDots.size()));
    for (int i = 0; i < count; ++i) {
        TrajectoryDot* dot = trajectoryDots[static_cast<size_t>(i)];
        dot->SetDotTransparency(TrajectoryDot::FadeAlpha(i, n));
        dot->SetDotSize(initialSize - shrink * static_cast<float>(i));
    }
}

}  // namespace game
