#include "engine/platform/BrowserStorage.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace engine {

void BrowserStorage::Flush() {
#ifdef __EMSCRIPTEN__
    // The page's start-up script owns the IndexedDB mount (web/shell.js); a scratch folder has none.
    EM_ASM({
        if (Module.flushSave) Module.flushSave();
    });
#endif
}

}  // namespace engine
