#pragma once
// Placeholder until the arrow component lands; the pool holders need a complete type.
#include "engine/core/Component.h"

class ProjectileController : public engine::Component {};
