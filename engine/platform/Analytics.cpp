/*
 * Hands out the analytics client, choosing afresh on each call, so a reference fetched before
 * SetClient keeps the old one.
 */
#include "engine/platform/Analytics.h"

#include "engine/core/Service.h"

namespace engine {

IAnalytics& Analytics::Client() {
    State& s = Service<Analytics::State>::Get();
    return s.replacement ? *s.replacement : s.embedded;
}

void Analytics::SetClient(IAnalytics* client) { Service<Analytics::State>::Get().replacement = client; }

}  // namespace engine
