#pragma once
#include "engine/core/Component.h"
#include "game/frame/Hook.h"

// The victory and defeat panels.
class EndUIController : public engine::Component {
public:
    static inline Hook<void(bool win)> e_ShowEndPanel{"EndUIController.e_ShowEndPanel"};
};
