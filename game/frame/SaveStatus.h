#pragma once
#include <filesystem>
#include <string>

namespace game {

// Whether the player's progress reaches the disk, for a notice on screen.
struct SaveStatus {
    bool saving = true;  // false: progress made now is not being kept
    std::string reason;  // when not saving: why, in a few words ("No space left on device")
    // An earlier save that could not be read: where it is kept now (moved aside, or left in its
    // place when it could not be read for lack of permission); empty when there is none.
    std::filesystem::path oldSave;
};

}  // namespace game
