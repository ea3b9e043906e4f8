#pragma once
#include "engine/platform/IAnalytics.h"

namespace engine {

// The analytics client the game reports to: the embedded one (a JSON line per event in the data
// folder) unless another has been put in its place (tests put a recording fake here).
class Analytics {
public:
    static IAnalytics& Client();
    // Not owned; nullptr brings back the embedded client.
    static void SetClient(IAnalytics* client);
};

}  // namespace engine
