/*
 * Carries a unit from purchase to shot. SpawnBubble loads a unit and sets canShoot, which lets
 * Update turn a press into a drag and a later release into ShootBubble. While the drag lasts,
 * FixedUpdate turns aimTransform towards the aim and has the trajectory preview redrawn, so the
 * shot takes its direction from aimTransform and not from the pointer. ShootBubble gives the unit
 * up and clears canShoot, which closes the input until the next load.
 */
#include "game/shooting/ShooterController.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UI.h"
#include "game/grid/BubblesManager.h"
#include "game/shooting/TrajectorySystem.h"
#include "game/units/BubbleController.h"

namespace game {

ENGINE_REGISTER_COMPONENT(ShooterController)

void ShooterController::Describe(engine::TypeBuilder<ShooterController>& t) {
    t.Field("launchPoint", &ShooterController::launchPoint).Required()
        .Field("aimTransform", &ShooterController::aimTransform).Required()
        .Field("aimModel", &ShooterController::aimModel)
        .Field("arrowModel", &ShooterController::arrowModel)
        .Field("trajectorySystem", &ShooterController::trajectorySystem).Required()
        .Field("InvertedDirection", &ShooterController::InvertedDirection)
        .Method("ShootBubble", &ShooterController::ShootBubble)
        .Method("ContactShake", &ShooterController::ContactShake);
}

constinit const Subscriptions<ShooterController> ShooterController::kSubscriptions{
    Serve<e_OnBuyUnit, &ShooterController::SpawnBubble>{},
    Serve<e_GetUnit, &ShooterController::GetBubble>{},
    Serve<e_ReturnLaunchPoint, &ShooterController::ReturnLaunchPoint>{},
};

void ShooterController::OnEnable() {
    // The hooks are served only between OnEnable and OnDisable, and Undo must get the same object
    // that Apply got.
    kSubscriptions.Apply(this);
}

void ShooterController::OnDisable() {
    kSubscriptions.Undo(this);
}

void ShooterController::Start() {
    mainCamera = engine::Camera::Main();
    // The launcher still loads and shoots without these, from its own node and straight up.
    std::string missing;
    // Each name brings its own leading space, so two gaps give one warning that ends in "has no
    // launchPoint aimTransform".
    if (!launchPoint) missing += " launchPoint";
    if (!aimTransform) missing += " aimTransform";
    if (!trajectorySystem) missing += " trajectorySystem";
    if (!missing.empty())
        engine::Log::Warning("ShooterController on '" + GetEntity().name + "' has no" + missing);
}

void ShooterController::Update() {
    // The UI is asked (a raycast) only when a press or a release would do something.
    if (!canShoot) return;
    const bool down = engine::Input::GetMouseButtonDown(0);
    if (!down && !(engine::Input::GetMouseButtonUp(0) && isDragging)) return;
    // A release over the UI leaves here with isDragging still true, so the drag stays armed and
    // the next release outside the UI ends it.
    if (engine::UI::IsPointerOverUI()) return;
    if (down) {
        if (!CheckMousePosition()) return;
        isDragging = true;
        Show(aimModel, true);
        Show(arrowModel, false);
        e_OnStartAim.InvokeIfServed();
    } else if (engine::Input::GetMouseButtonUp(0) && isDragging) {
        isDragging = false;
        Show(aimModel, false);
        Show(arrowModel, false);
        // A release inside the dead band ends the drag without a shot; the unit stays loaded and
        // canShoot stays true, so the player can press again.
        if (CheckMousePosition()) ShootBubble();
    }
}

void ShooterController::FixedUpdate() {
    if (!isDragging || engine::UI::IsPointerOverUI()) return;  // a raycast during a drag only
    const glm::vec3 pointer = PointerWorldPosition();
    targetPosition = glm::vec2(pointer);
    const glm::vec2 launch(LaunchPosition());
    glm::vec2 aim;
    if (!InvertedDirection) {
        // With the launch point at y = -3, a pointer below -2.75 leaves the last aim standing.
        // Past this check the aim has a clear upward part, so SetUp is not given a zero vector.
        if (pointer.y < launch.y + kDeadBand) return;
        aim = targetPosition - launch;
    } else {
        if (pointer.y > launch.y - kDeadBand) return;
        // Pulling back like a slingshot: launch point (0, -3) and pointer (1, -5) give the aim
        // (-1, 2), up and to the left.
        aim = launch - targetPosition;
    }
    if (!aimTransform) return;
    aimTransform->SetUp(glm::vec3(aim, 0.0f));
    if (trajectorySystem) trajectorySystem->Aim(aimTransform->Up());
}

bool ShooterController::CheckMousePosition() const {
    const float py = PointerWorldPosition().y;
    const float ly = LaunchPosition().y;
    // The limit itself counts as outside the dead band, as it does in FixedUpdate; change both
    // together, or a shot could fire where the aim does not steer.
    return InvertedDirection ? py <= ly - kDeadBand : py >= ly + kDeadBand;
}

glm::vec3 ShooterController::PointerWorldPosition() const {
    const glm::vec3 screen(engine::Input::MousePosition(), 0.0f);
    if (mainCamera) return mainCamera->ScreenToWorldPoint(screen);
    return engine::Camera::ScreenToWorld(screen, glm::vec3(0.0f), 9.6f);
}

glm::vec3 ShooterController::LaunchPosition() const {
    return launchPoint ? launchPoint->Position() : GetNode().Position();
}

void ShooterController::Show(engine::Entity* model, bool active) const {
    if (model) model->SetActive(active);
}

void ShooterController::ShootBubble() {
    if (!bubble) return;
    canShoot = false;
    BubblesManager::e_AddUnit.InvokeIfServed(bubble);
    const glm::vec3 up = aimTransform ? aimTransform->Up() : engine::Node::WorldUp;
    // Dropping z before normalising keeps the shot in the x-y plane. The direction must be read
    // before aimTransform is reset below.
    const glm::vec2 direction(game::SafeNormalize(glm::vec3(up.x, up.y, 0.0f)));
    engine::Log::Info(std::string("Shot ") + engine::EnumNames<BubbleType>::names[static_cast<int>(bubble->bubbleType)]);
    bubble->Shoot(direction);
    bubble->SwitchDropShadow(true);
    // The launcher lets go of the unit here; otherwise the next SpawnBubble would treat the flying
    // unit as a loaded one and kill it.
    bubble = nullptr;
    Show(aimModel, false);
    if (aimTransform) {
        // The identity rotation (glm takes w first) drops the old aim; the preview has to be told,
        // since it redraws its path only when Aim is called.
        aimTransform->SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        if (trajectorySystem) trajectorySystem->Aim(aimTransform->Up());
    }
    // Null tells listeners that the launcher is empty; SpawnBubble passes the newly loaded unit
    // through the same hook.
    e_OnChangeShooter.InvokeIfServed(nullptr);
}

void ShooterController::SpawnBubble(BubbleType bubbleType) {
    // A new purchase replaces the loaded unit. It pops just above the launch point, where the new
    // unit does not hide it.
    if (bubble) {
        bubble->GetNode().SetPosition(LaunchPosition() + glm::vec3(0.0f, kReplacedPopRise, 0.0f));
        bubble->Death(true, true);
    }
    bubble = BubblesManager::e_SpawnUnit.InvokeIfServed(LaunchPosition(), bubbleType, true);
    if (!bubble) return;
    bubble->SwitchDropShadow(false);
    ContactShake();
    canShoot = true;
    e_OnChangeShooter.InvokeIfServed(bubble);
}

void ShooterController::ContactShake() {
    // A squash started during the last one takes over from where that one stands.
    squashX.Kill();
    squashY.Kill();
    engine::Node& node = GetNode();
    squashX = engine::Tweens::ScaleX(node, 1.2f, 0.1f).OnComplete([this] {
        // The return goes into the same handle, so a Kill in the next shake reaches whichever half
        // is running.
        squashX = engine::Tweens::ScaleX(GetNode(), 1.0f, 0.1f);
    });
    squashY = engine::Tweens::ScaleY(node, 0.7f, 0.1f).OnComplete([this] {
        squashY = engine::Tweens::ScaleY(GetNode(), 1.0f, 0.1f);
    });
}

}  // namespace game
