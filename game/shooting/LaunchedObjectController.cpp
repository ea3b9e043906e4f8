/*
 * Turns pointer drags into a launch velocity and previews the flight with dots until the release
 * throws the body. Start builds the dots and fixes the origin of the path; Update then stores each
 * frame's pointer movement in currentVector, from which Aim changes the velocity and redraws the
 * path. NUM_DOTS_NEEDED carries the visible length from one Aim to the next and on to Launch. Once
 * launched is set, Update ignores input.
 */
#include "game/shooting/LaunchedObjectController.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/shooting/TrajectoryDot.h"

namespace game {

ENGINE_REGISTER_COMPONENT(LaunchedObjectController)

void LaunchedObjectController::Describe(engine::TypeBuilder<LaunchedObjectController>& t) {
    t.Field("LAUNCH_VELOCITY", &LaunchedObjectController::LAUNCH_VELOCITY)
        .Field("GRAVITY", &LaunchedObjectController::GRAVITY)
        .Field("trajectoryDotTemplate", &LaunchedObjectController::trajectoryDotTemplate)
        .Field("NUM_DOTS_TO_SHOW", &LaunchedObjectController::NUM_DOTS_TO_SHOW)
        .Field("DOT_TIME_STEP", &LaunchedObjectController::DOT_TIME_STEP)
        .Field("trajectoryDotsHolder", &LaunchedObjectController::trajectoryDotsHolder)
        .Field("clampDelta", &LaunchedObjectController::clampDelta)
        .Field("inputSpeed", &LaunchedObjectController::inputSpeed);
}

void LaunchedObjectController::Awake() { rigidBody = GetComponent<engine::Rigidbody>(); }

void LaunchedObjectController::Start() {
    TrajectoryDot::CreateDots(trajectoryDotTemplate, trajectoryDotsHolder, NUM_DOTS_TO_SHOW, trajectoryDots, GetScene());
    // CalculatePosition measures from this point, so it must be set before the first Aim.
    INITIAL_POSITION = GetNode().Position();
    Aim();
}

void LaunchedObjectController::Update() {
    if (launched) return;
    const glm::vec3 pointer(engine::Input::MousePosition(), 0.0f);
    // Resetting the reference on a press keeps the jump from the last drag's end out of the first
    // movement.
    if (engine::Input::GetMouseButtonDown(0)) startMousePosition = pointer;
    if (engine::Input::GetMouseButton(0)) {
        // Previous minus current points against the movement, and Aim subtracts it: moving x from
        // 100 to 110 gives -10, which raises the velocity's x when inputSpeed is positive.
        currentVector = startMousePosition - pointer;
        startMousePosition = pointer;
        currentVector.z = 0.0f;
        Aim();
    }
    if (engine::Input::GetMouseButtonUp(0)) Launch();
}

void LaunchedObjectController::Aim() {
    HideDots(0, NUM_DOTS_NEEDED);

    glm::vec3 step = currentVector;
    const float length = glm::length(step);
    // Limits the length but keeps the direction: length 20 with clampDelta 5 scales by 0.25. A
    // negative clampDelta acts as zero, and the inner test then avoids dividing by a zero length.
    if (length > clampDelta) step = length > 0.0f ? step * (std::max(clampDelta, 0.0f) / length) : glm::vec3(0.0f);
    LAUNCH_VELOCITY -= step * inputSpeed * engine::Time::FixedDelta();

    // The path ends at the first predicted contact, or runs over every dot when there is none.
    const int count = static_cast<int>(trajectoryDots.size());
    int pathLength = count;
    for (int i = 0; i < count; ++i) {
        trajectoryDot = trajectoryDots[static_cast<size_t>(i)];
        trajectoryDot->SetDot(CalculatePosition(DOT_TIME_STEP * static_cast<float>(i)));
        // Dots 0 to 4 are not tested; dot 5 is the first that can end the path. The contact dot
        // itself stays visible, so a hit at dot 7 gives a length of 8.
        if (i >= kFirstContactDot && FindsContact(trajectoryDot->GetNode().Position())) {
            pathLength = i + 1;
            break;
        }
    }
    // Dots left over from a longer path of an earlier refresh are hidden.
    NUM_DOTS_NEEDED = pathLength;
    HideDots(pathLength, count);
    // Reads NUM_DOTS_NEEDED, so the new length must be stored first.
    SetDotsTransparency();
}

// Sweeps a sphere down, up and along +Z from the position, stopping at the first hit; the X
// directions and -Z are not probed.
bool LaunchedObjectController::FindsContact(glm::vec3 position) const {
    constexpr float kRadius = 0.5f;
    constexpr float kReach = 1.0f;
    return engine::Physics::SphereCast(position, kRadius, {0.0f, -1.0f, 0.0f}, kReach) ||
           engine::Physics::SphereCast(position, kRadius, {0.0f, 1.0f, 0.0f}, kReach) ||
           engine::Physics::SphereCast(position, kRadius, {0.0f, 0.0f, 1.0f}, kReach);
}

glm::vec3 LaunchedObjectController::CalculatePosition(float elapsedTime) const {
    // Constant-acceleration motion, p + vt + gt²/2. With the default velocity and gravity, time 1
    // gives an offset of (-5, 20 - 15, 10) = (-5, 5, 10).
    return INITIAL_POSITION + LAUNCH_VELOCITY * elapsedTime + GRAVITY * elapsedTime * elapsedTime * 0.5f;
}

// Hides the half-open range from..to, clamped to the existing dots, so an empty list or range does
// nothing.
void LaunchedObjectController::HideDots(int from, int to) {
    to = std::min(to, static_cast<int>(trajectoryDots.size()));
    for (int i = std::max(from, 0); i < to; ++i) trajectoryDots[static_cast<size_t>(i)]->GetEntity().SetActive(false);
}

void LaunchedObjectController::SetDotsTransparency() {
    for (int i = 0; i < NUM_DOTS_NEEDED; ++i)
        trajectoryDots[static_cast<size_t>(i)]->SetDotTransparency(TrajectoryDot::FadeAlpha(i, NUM_DOTS_NEEDED));
}

void LaunchedObjectController::Launch() {
    if (rigidBody)
        rigidBody->SetVelocity(LAUNCH_VELOCITY);
    else
        engine::Log::Error("LaunchedObjectController on '" + GetEntity().name + "' has no Rigidbody to throw");
    // Set even when there is no body to throw, so the error is not logged again on a later
    // release.
    launched = true;
    HideDots(0, NUM_DOTS_NEEDED);
}

}  // namespace game
