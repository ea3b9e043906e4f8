#pragma once

namespace engine {

// The one list of static state outside the engine's services that must start every run afresh (the
// game's hooks, its save record, the pools' instances): each keeps a reset here, registered next to
// the state it resets, and every world calls them all when it ends (a world inside another one
// leaves that to the outer one). What a program or a test sets up before it makes a world stays.
class RunState {
public:
    using Reset = void (*)();
    // Adds a reset; returns true, so that a static can register at start-up:
    //   [[maybe_unused]] const bool kRegistered = engine::RunState::Register([] { saveData = {}; });
    static bool Register(Reset reset);
    static void ResetAll();
};

}  // namespace engine
