#pragma once
#include "engine/platform/IAnalytics.h"
#include "engine/platform/JsonlAnalytics.h"

namespace engine {

// The analytics client the game reports to: the embedded one (a JSON line per event in the data
// folder) unless another has been put in its place (tests put a recording fake here).
class Analytics {
public:
    // The built-in client and the one that replaces it, if any: one of the engine's services.
    struct State {
        JsonlAnalytics embedded;
        IAnalytics* replacement = nullptr;
    };

    static IAnalytics& Client();
    // Not owned; nullptr brings back the embedded client.
    static void SetClient(IAnalytics* client);
};

}  // namespace engine
