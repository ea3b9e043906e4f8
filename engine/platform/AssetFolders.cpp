/*
 * Holds two process-wide folder paths, each empty until set. The getters return references, so a
 * later set shows through one already held.
 */
#include "engine/platform/AssetFolders.h"

#include <utility>

namespace engine {
namespace {
// Built on first use, so even a call during static initialisation finds a constructed path.
std::filesystem::path& SourceFolder() {
    static std::filesystem::path folder;
    return folder;
}
std::filesystem::path& GeneratedFolder() {
    static std::filesystem::path folder;
    return folder;
}
}  // namespace

void AssetFolders::SetSource(std::filesystem::path folder) { SourceFolder() = std::move(folder); }
const std::filesystem::path& AssetFolders::Source() { return SourceFolder(); }
void AssetFolders::SetGenerated(std::filesystem::path folder) { GeneratedFolder() = std::move(folder); }
const std::filesystem::path& AssetFolders::Generated() { return GeneratedFolder(); }

}  // namespace engine
