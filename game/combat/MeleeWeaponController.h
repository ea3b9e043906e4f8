#pragma once
#include <glm/vec3.hpp>

#include "engine/core/Routine.h"
#include "game/combat/WeaponController.h"

namespace game {

// A weapon that strikes with its own trigger: it rests where it stood on the first frame, runs one
// attack routine per attack and hits what its trigger touches while the hit window is open.
class MeleeWeaponController : public WeaponController {
public:
    bool hitOnce = false;
    glm::vec3 originalLocalPosition{0.0f};  // the rest point of the attack, from the first frame

    void Start() override;
    void Attack() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;

protected:
    // The weapon's trigger, or none.
    virtual engine::Collider2D* MeleeCollider() const = 0;
    virtual engine::Routine AttackRoutine() = 0;
    // Opens or closes the hit window.
    void SetHitWindow(bool open);
};

}  // namespace game
