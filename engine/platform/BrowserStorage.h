#pragma once

namespace engine {

// In a browser the data folder lives in memory and is kept in the page's IndexedDB: after each
// finished write the page is asked to copy what changed there, so closing the tab loses at most the
// write in flight. A no-op in the native game, whose writes are on disk already.
class BrowserStorage {
public:
    static void Flush();
};

}  // namespace engine
