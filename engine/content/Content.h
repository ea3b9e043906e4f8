#pragma once
#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine {

class Scene;
class FieldReader;

// Scene and template files (JSON) and the asset folders. The format is in docs/scenes.md.
class Content {
public:
    // A scene file's top-level section other than "entities" (for example "grid") is handed to the
    // expander registered under its key, which appends entity descriptions to `entities`.
    using Expander = std::function<void(const nlohmann::json& section, nlohmann::json& entities, FieldReader& reader)>;

    // The data folder root: scenes/, templates/ and the asset records (the save template). This is
    // the one place to ask where the game's content files are; AssetLocator sets it at start-up
    // (--assets, the installed share folder, or the source tree). See docs/install.md.
    static void SetRoot(std::filesystem::path assetsDirectory);
    static const std::filesystem::path& Root();
    // The root of the built art (art/NAME.png): the same folder as Root() when installed, the build
    // folder when running from the build tree.
    static void SetGeneratedRoot(std::filesystem::path generatedDirectory);
    static const std::filesystem::path& GeneratedRoot();
    static std::filesystem::path ScenePath(const std::string& sceneName);
    static std::filesystem::path TemplatePath(const std::string& templateName);

    static void RegisterExpander(std::string key, Expander expander);

    // Limits of a content file: larger or deeper ones are reported as broken, never loaded.
    static constexpr std::size_t kMaxFileBytes = 16u << 20;  // 16 MiB
    static constexpr int kMaxDepth = 128;

    // Reads a JSON file; a missing, oversized, too deeply nested or malformed file is an error naming it.
    static bool ReadJson(const std::filesystem::path& file, nlohmann::json& out, std::vector<std::string>& errors);

    // Builds a scene from a parsed scene file. Every problem is reported (file, entity, field);
    // returns true when there was none.
    static bool Build(const nlohmann::json& document, const std::string& fileLabel, Scene& scene,
                      std::vector<std::string>& errors);
    static bool LoadSceneFile(const std::filesystem::path& file, Scene& scene, std::vector<std::string>& errors);
    // Builds the scene file of `sceneName` without running it (the check before a reload). `files` receives
    // the scene file and every template it read, so a change to any of them can be noticed.
    static bool CheckScene(const std::string& sceneName, std::vector<std::string>& errors,
                           std::vector<std::filesystem::path>& files);

    // Adds the scenes of assets/scenes/build.json to the scene manager's build list.
    static bool RegisterBuildList(std::vector<std::string>& errors);
    // Loads every scene and template without running any of it; returns all problems found.
    static std::vector<std::string> ValidateAll();
};

}  // namespace engine
