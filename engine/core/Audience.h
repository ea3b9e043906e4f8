#pragma once

namespace engine {

// Whether anyone will see this world's frames. A headless run of the built-in player (a balance
// table, a career) has no audience: a component whose work only feeds the picture (the aim preview,
// drop shadows, trails, particles) skips that work there. Nothing else reads what such work makes,
// so the game plays the same, bit for bit; a window, a screenshot or a replay keeps its audience.
class Audience {
public:
    // One of the engine's services.
    struct State {
        bool present = true;
    };

    static bool Present();
    static void SetPresent(bool present);
};

}  // namespace engine
