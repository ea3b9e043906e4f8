#pragma once
#include <glm/vec3.hpp>

#include "engine/core/Routine.h"
#include "game/combat/WeaponController.h"

// A thrust: each attack pulls the spear back, drives it forward and hits while it retracts.
class SpearController : public WeaponController {
public:
    engine::Collider2D* SpearCollider = nullptr;  // the spear's trigger
    bool hitOnce = false;
    glm::vec3 originalLocalPosition{0.0f};        // the rest point of the thrust, from the first frame

    static void Describe(engine::TypeBuilder<SpearController>& t);

    void Start() override;
    void Attack() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;

private:
    engine::Routine AttackRoutine();
};
