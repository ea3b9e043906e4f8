// Tests and benchmarks read the scenes, templates and art of this tree (the game finds its folder at run time).
#include "engine/content/Content.h"

namespace {
const bool kAssetRoots = [] {
    engine::Content::SetRoot(BUBBLE_SOURCE_ASSETS);
    engine::Content::SetGeneratedRoot(BUBBLE_BUILD_ASSETS);
    return true;
}();
}  // namespace
