#pragma once
#include <cstdint>

#include "engine/core/Engine.h"
#include "engine/input/ReplayFile.h"

namespace engine {

// Plays a replay's pointer events back, each at its frame. Add it to the engine before the module
// that calls Input::BeginFrame, run each frame with Delta() and stop once Finished():
//
//     while (!player.Finished()) engine.Frame(player.Delta());
class ReplayPlayer : public EngineModule {
public:
    explicit ReplayPlayer(const ReplayFile& replay) : replay(replay) {}

    bool Finished() const { return frame >= replay.frameCount; }
    std::uint32_t Frame() const { return frame; }
    // The recorded delta time of the frame about to run.
    float Delta() const;

    void BeginFrame() override;

private:
    const ReplayFile& replay;
    std::uint32_t frame = 0;
    std::size_t next = 0;  // the first record not yet played
    float delta = 0.0f;
};

}  // namespace engine
