#pragma once
#include "engine/core/Component.h"

namespace game {

// The routing scene: a first-time player goes straight into the first battle, everyone else to the menu.
class FirstScene : public engine::Component {
public:
    void Start() override;
};

}  // namespace game
