#include "game/shooting/TrajectorySystem.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <glm/geometric.hpp>

#include "engine/core/Audience.h"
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
    // Dots that collide would change what the rays meet as they move: they cast every ray.
    plainDots = true;
    for (const TrajectoryDot* dot : trajectoryDots)
        if (dot->GetEntity().GetComponentInChildren<engine::Collider2D>(true)) plainDots = false;
    INITIAL_POSITION = GetNode().Position();
    Aim(engine::Node::WorldUp);
}

void TrajectorySystem::Aim(glm::vec3 launchDirection) {
    if (plainDots && !engine::Audience::Present()) {
        // Nobody sees the dots, and dots without colliders change nothing the physics meets. What the
        // preview's first query does stays: it brings in the colliders changed since the last step.
        const int count = std::min(NUM_DOTS_TO_SHOW, static_cast<int>(trajectoryDots.size()));
        if (count > 0 && engine::Physics2D::Castable(glm::vec2(launchDirection), DOT_TIME_STEP))
            engine::Physics2D::PrepareQueries();
        return;
    }
    glm::vec3 dir = launchDirection;
    LAUNCH_VELOCITY = dir;
    CURRENT_POSITION = INITIAL_POSITION;
    bool bounce = true;
    ClearStretch clear;
    int raysUntil = 0;  // after a stretch that was not clear, the dots before this one cast their rays
    const int count = std::min(NUM_DOTS_TO_SHOW, static_cast<int>(trajectoryDots.size()));
    for (int i = 0; i < count; ++i) {
        trajectoryDot = trajectoryDots[static_cast<size_t>(i)];
        trajectoryDot->SetDot(CalculatePosition(DOT_TIME_STEP));
        CURRENT_POSITION = trajectoryDot->GetNode().Position();
        if (!bounce) continue;

        const glm::vec2 origin(CURRENT_POSITION);
        if (i >= clear.until && i >= raysUntil) {
            clear = ClearAhead(origin, glm::vec2(dir), i, count);
            if (i >= clear.until) raysUntil = i + kClearDots;
        }
        if (i < clear.until && clear.Holds(origin, glm::vec2(dir), DOT_TIME_STEP)) continue;
        clear.until = 0;

        // The path turns at an edge within the step, then stops turning when the step along the
        // (turned) path meets a unit or the wall. The edges' layer is one of those the second ray
        // sees, so when that ray meets nothing along the path as it was, there is no edge to turn
        // at either: one ray instead of two for most of the path.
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

bool TrajectorySystem::ClearStretch::Holds(glm::vec2 origin, glm::vec2 direction, float length) const {
    // Both ends of the dot's step well inside the circle that met nothing.
    const glm::vec2 end = origin + glm::normalize(direction) * length;
    const float inside = radius - kClearMargin;
    return glm::dot(origin - centre, origin - centre) <= inside * inside &&
           glm::dot(end - centre, end - centre) <= inside * inside;
}

TrajectorySystem::ClearStretch TrajectorySystem::ClearAhead(glm::vec2 origin, glm::vec2 direction, int dot, int count) const {
    // The steps of the next dots lie along the path as it is (nothing turns it where nothing is
    // met); a circle around them that overlaps no collider the rays see means no ray meets one.
    // Each dot is checked against the circle again where it actually lands.
    ClearStretch clear;
    const float along = glm::length(direction);
    if (!plainDots || !(DOT_TIME_STEP > 0.0f) || !std::isfinite(DOT_TIME_STEP) || !(along > 1e-3f) || !std::isfinite(along))
        return clear;
    const int dots = std::min(kClearDots, count - dot);
    const float length = static_cast<float>(dots - 1) * DOT_TIME_STEP * along + DOT_TIME_STEP;
    if (!(length < 100.0f)) return clear;
    clear.centre = origin + direction / along * (0.5f * length);
    clear.radius = 0.5f * length + 2.0f * kClearMargin;
    if (engine::Physics2D::OverlapCircle(clear.centre, clear.radius, kStopMask)) return clear;
    clear.until = dot + dots;
    return clear;
}

glm::vec3 TrajectorySystem::CalculatePosition(float elapsedTime) const {
    return CURRENT_POSITION + LAUNCH_VELOCITY * elapsedTime;
}

void TrajectorySystem::SetDotsTransparency() {
    const int n = NUM_DOTS_TO_SHOW;
    if (n <= 0) return;
    const float shrink = initialSize / static_cast<float>(n) * 0.5f;
    const int count = std::min(n, static_cast<int>(trajectoryDots.size()));
    // The dots are the preview's own and keep their looks between aims: styled once for the same
    // count and size, they would only be given the same alphas and sizes again.
    if (styled.dots == count && styled.count == n && std::memcmp(&styled.size, &initialSize, sizeof initialSize) == 0 &&
        styled.first == (count > 0 ? trajectoryDots.front() : nullptr))
        return;
    styled = {count, n, initialSize, count > 0 ? trajectoryDots.front() : nullptr};
    for (int i = 0; i < count; ++i) {
        TrajectoryDot* dot = trajectoryDots[static_cast<size_t>(i)];
        dot->SetDotTransparency(TrajectoryDot::FadeAlpha(i, n));
        dot->SetDotSize(initialSize - shrink * static_cast<float>(i));
    }
}

}  // namespace game
