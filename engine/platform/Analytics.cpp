/*
 * Hands out the replacement analytics client while one is set, and otherwise the embedded one.
 */
#include "engine/platform/Analytics.h"

#include "engine/core/Services.h"

namespace engine {

IAnalytics& Analytics::Client() {
    State& s = Services::Get().analytics;
    return s.replacement ? *s.replacement : s.embedded;
}

void Analytics::SetClient(IAnalytics* client) { Services::Get().analytics.replacement = client; }

}  // namespace engine
