#include "engine/platform/Analytics.h"

#include "engine/platform/JsonlAnalytics.h"

namespace engine {
namespace {
IAnalytics* replacement = nullptr;
}

IAnalytics& Analytics::Client() {
    static JsonlAnalytics embedded;
    return replacement ? *replacement : embedded;
}

void Analytics::SetClient(IAnalytics* client) { replacement = client; }

}  // namespace engine
