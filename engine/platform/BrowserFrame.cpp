#include "engine/platform/BrowserFrame.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// The page hears of each drawn frame (web/shell.js); the loop is suspended (asyncify) until the
// browser draws again.
EM_ASYNC_JS(void, bubble_wait_animation_frame, (), {
    if (Module.onFrame) Module.onFrame();
    await new Promise(resolve => requestAnimationFrame(resolve));
});
#endif

namespace engine {

void BrowserFrame::WaitForNext() noexcept {
#ifdef __EMSCRIPTEN__
    bubble_wait_animation_frame();
#endif
}

}  // namespace engine
