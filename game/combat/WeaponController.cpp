#include "game/combat/WeaponController.h"

ENGINE_REGISTER_COMPONENT(WeaponController)
