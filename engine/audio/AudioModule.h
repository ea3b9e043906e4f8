#pragma once
#include "engine/core/Engine.h"

namespace engine {

// Gives the audio its turn each frame (the music volume after a fade).
class AudioModule : public EngineModule {
public:
    void LateFrame() override;
};

}  // namespace engine
