#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Engine.h"

namespace engine {

// Pointer events read from a text file (see docs/input.md) and fed to Input at their frame.
// One event a line: `FRAME press|move|release X Y`; `#` starts a comment.
// Add it to the engine before the module that calls Input::BeginFrame, so that an event of
// frame N is seen by frame N (the run's first frame is frame 0).
class ScriptedInput : public EngineModule {
public:
    enum class Kind { Press, Move, Release };
    struct Event {
        int frame = 0;
        Kind kind = Kind::Press;
        glm::vec2 position{0.0f};
        int line = 0;
    };

    // A script is a text of a few lines a frame; anything larger is refused.
    static constexpr std::size_t kMaxFileBytes = 1u << 20;  // 1 MiB

    // Parses a script; on a bad line returns false with "NAME:LINE: message" in `error`.
    bool Parse(std::string_view text, std::string_view name, std::string& error);
    // Reads and parses a regular file of at most kMaxFileBytes; a missing file is an error too.
    bool Load(const std::string& path, std::string& error);

    const std::vector<Event>& Events() const { return events; }
    bool Finished() const { return next >= events.size(); }
    int Frame() const { return frame; }

    void BeginFrame() override;

private:
    std::vector<Event> events;  // by frame, file order within a frame
    size_t next = 0;
    int frame = 0;
};

}  // namespace engine
