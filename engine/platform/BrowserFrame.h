#pragma once

namespace engine {

// In a browser the page must get its frames: the game's loop hands control back after each frame and
// goes on at the browser's next animation frame (which also stops it while the tab is hidden).
// Natively the loop paces itself, and these do nothing.
class BrowserFrame {
public:
#ifdef __EMSCRIPTEN__
    static constexpr bool kDrivesLoop = true;
#else
    static constexpr bool kDrivesLoop = false;
#endif
    // Returns at the browser's next animation frame. Only plain calls may lead here from main: the
    // browser build suspends the program in it and follows no call through a pointer (nor a call that
    // could throw), so the callers on that path are noexcept.
    static void WaitForNext() noexcept;
};

}  // namespace engine
