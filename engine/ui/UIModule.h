#pragma once
#include "engine/core/Engine.h"

namespace engine {

// Presses and releases of the primary pointer reach the UI's buttons. Add it after the input module.
class UIModule : public EngineModule {
public:
    void BeginFrame() override;
};

}  // namespace engine
