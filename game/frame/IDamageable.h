#pragma once

namespace game {

// Anything a weapon, an arrow or the ultra unit can hurt: units and the wall.
class IDamageable {
public:
    virtual ~IDamageable() = default;
    virtual void TakeDamage(float damage) = 0;
};

}  // namespace game
