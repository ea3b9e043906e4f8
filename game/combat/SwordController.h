#pragma once
#include <glm/vec3.hpp>

#include "engine/core/Routine.h"
#include "game/combat/WeaponController.h"

// A swing: each attack winds the sword up with a tilt, lunges and hits on the way back.
class SwordController : public WeaponController {
public:
    engine::Collider2D* swordCollider = nullptr;  // the sword's trigger
    bool hitOnce = false;
    glm::vec3 originalLocalPosition{0.0f};        // the rest point of the lunge, from the first frame

    static void Describe(engine::TypeBuilder<SwordController>& t);

    void Start() override;
    void Attack() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;

private:
    engine::Routine AttackRoutine();
};
