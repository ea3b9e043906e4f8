#pragma once
// Placeholder until the unit component lands; the pool holders need a complete type.
#include "engine/core/Component.h"

class BubbleController : public engine::Component {};
