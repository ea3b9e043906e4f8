// Scene and template files: built as --validate builds them, with the game's own component types.
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/content/Content.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/platform/RecordJson.h"

namespace {

void BuildOnce(const nlohmann::json& doc) {
    std::vector<std::string> errors;
    engine::Scene scratch("fuzz", -1);
    engine::Scene::ConstructionScope scope(scratch, false);
    engine::Content::Build(doc, "fuzz.json", scratch, errors);
}

}  // namespace

// The game's own templates and save template, from this source tree.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Content::SetRoot(BUBBLE_SOURCE_ASSETS);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    nlohmann::json doc;
    std::string error;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (!engine::RecordJson::Parse(text, doc, error, engine::Content::kMaxDepth)) return 0;
    engine::LogCapture quiet;
    BuildOnce(doc);                                                         // as a scene file
    BuildOnce(nlohmann::json{{"entities", nlohmann::json::array({doc})}});  // as a template file
    return 0;
}
