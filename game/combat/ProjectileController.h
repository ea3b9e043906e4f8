#pragma once
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/tween/TweenHandle.h"
#include "game/frame/GameTypes.h"

namespace game {

// An arrow: rides on the bow with a short pull-back, then homes on its target's current position,
// hits only that target and goes back to the projectile pool.
class ProjectileController : public engine::Component {
public:
    ProjectileType projectileType = ProjectileType::ArrowPlayer;  // the pool key it returns under
    float speed = 0.0f;              // flight speed, also the speed of the move back after the pull-back
    float anticipationSpeed = 0.0f;  // speed of the pull-back
    float damage = 0.0f;
    engine::Node* target = nullptr;  // none until release
    glm::vec3 direction{0.0f};       // last vector from the arrow to its target
    engine::Collider2D* projectileCollider = nullptr;  // off until release

    static void Describe(engine::TypeBuilder<ProjectileController>& t);

    // Arms the arrow: pull-back, move back, then release at `_target`. An arrow released with no
    // target goes straight back to the pool.
    void StartProjectile(engine::Node* _target, float _damage);

    void Update() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;

private:
    void PullBackDone();
    void Release();
    void Despawn();
    void KillTweens();

    float restHeight = 0.0f;
    engine::Node* releaseTarget = nullptr;
    engine::TweenHandle pullBack;
    engine::TweenHandle moveBack;
};

}  // namespace game
