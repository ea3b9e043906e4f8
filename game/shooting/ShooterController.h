#pragma once
#include "engine/core/Component.h"
#include "engine/core/Node.h"
#include "game/frame/GameTypes.h"
#include "game/frame/Hook.h"

class BubbleController;

// The launcher: loads bought units, aims with the pointer and shoots.
class ShooterController : public engine::Component {
public:
    static inline Hook<void(BubbleType bubbleType)> e_OnBuyUnit{"ShooterController.e_OnBuyUnit"};
    static inline Hook<BubbleController*()> e_GetUnit{"ShooterController.e_GetUnit"};
    static inline Hook<engine::Node*()> e_ReturnLaunchPoint{"ShooterController.e_ReturnLaunchPoint"};
    static inline Hook<void()> e_OnStartAim{"ShooterController.e_OnStartAim"};
    static inline Hook<void(BubbleController* bubble)> e_OnChangeShooter{"ShooterController.e_OnChangeShooter"};
};
