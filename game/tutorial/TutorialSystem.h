#pragma once
#include "engine/core/Component.h"
#include "game/frame/Hook.h"

// The tutorial's step sequencer.
class TutorialSystem : public engine::Component {
public:
    static inline Hook<void()> e_Advance{"TutorialSystem.e_Advance"};
};
