#pragma once
#include "engine/core/Engine.h"

namespace game {

// Lets a scene load only once the records saved before it are on disk (SaveSystem's background writes),
// and passes on each frame how the writes went, so SaveSystem::Status() is current.
class SaveWriterModule : public engine::EngineModule {
public:
    void BeginFrame() override;
};

}  // namespace game
