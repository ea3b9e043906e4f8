#pragma once
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Node.h"
#include "engine/tween/TweenHandle.h"
#include "game/frame/GameTypes.h"
#include "game/frame/Hook.h"
#include "game/frame/Subscriptions.h"

namespace engine {
class Camera;
}

namespace game {

class BubbleController;
class TrajectorySystem;

// The launcher: loads bought units, aims with the pointer and shoots.
class ShooterController : public engine::Component {
public:
    static inline Hook<void(BubbleType bubbleType)> e_OnBuyUnit{"ShooterController.e_OnBuyUnit"};
    static inline Hook<BubbleController*()> e_GetUnit{"ShooterController.e_GetUnit"};
    static inline Hook<engine::Node*()> e_ReturnLaunchPoint{"ShooterController.e_ReturnLaunchPoint"};
    static inline Hook<void()> e_OnStartAim{"ShooterController.e_OnStartAim"};
    static inline Hook<void(BubbleController* bubble)> e_OnChangeShooter{"ShooterController.e_OnChangeShooter"};

    // The pointer must be this far (world units) above the launch point (below it when inverted)
    // to start, steer or fire a shot.
    static constexpr float kDeadBand = 0.25f;
    // How far (world units) above the launch point a replaced unit pops.
    static constexpr float kReplacedPopRise = 1.1f;

    engine::Node* launchPoint = nullptr;
    engine::Node* aimTransform = nullptr;
    engine::Entity* aimModel = nullptr;
    engine::Entity* arrowModel = nullptr;
    TrajectorySystem* trajectorySystem = nullptr;
    BubbleController* bubble = nullptr;
    engine::Camera* mainCamera = nullptr;
    glm::vec2 targetPosition{0.0f};
    bool isDragging = false;
    bool canShoot = false;
    bool InvertedDirection = false;

    static void Describe(engine::TypeBuilder<ShooterController>& t);

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;

    void SpawnBubble(BubbleType bubbleType);
    BubbleController* GetBubble() const { return bubble; }
    engine::Node* ReturnLaunchPoint() const { return launchPoint ? launchPoint : &GetNode(); }
    void ShootBubble();
    // The launcher's squash: wider and flatter for 0.1 s, then back over 0.1 s.
    void ContactShake();
    // Whether the pointer is on the shooting side of the launch point, beyond the dead band.
    bool CheckMousePosition() const;

private:
    static const Subscriptions<ShooterController> kSubscriptions;
    glm::vec3 PointerWorldPosition() const;
    glm::vec3 LaunchPosition() const;
    void Show(engine::Entity* model, bool active) const;

    engine::TweenHandle squashX;
    engine::TweenHandle squashY;
};

}  // namespace game
