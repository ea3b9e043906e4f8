#pragma once

namespace game {

// Something on a unit that may take a blow in its place (an armour plate).
class IDamageGuard {
public:
    virtual ~IDamageGuard() = default;
    // True when the guard took the blow and the unit is not hurt.
    virtual bool Absorbs(float damage) = 0;
};

}  // namespace game
