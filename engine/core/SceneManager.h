#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Scene.h"

namespace engine {

// The build list of scenes (index 0 is the routing scene) and the one active scene.
// Loads requested during a frame take effect at the next frame boundary.
class SceneManager {
public:
    // Fills a new scene; returns false (after logging why) when the scene could not be built.
    using Builder = std::function<bool(Scene&)>;

    // The build list, the loaded scenes and the load listeners, one of the engine's services.
    struct State {
        struct Entry {
            std::string name;
            Builder builder;
        };
        std::vector<Entry> buildList;
        std::unique_ptr<Scene> active;
        std::unique_ptr<Scene> persistent;
        std::optional<int> pending;
        std::vector<std::function<void(Scene&)>> listeners;
        int loads = 0;
        bool quit = false;
    };

    static void ClearBuildList();
    static int AddScene(std::string name, Builder builder);  // returns the build index
    static int SceneCount();
    static int IndexOf(std::string_view name);              // -1 when absent
    static const std::string& NameOf(int buildIndex);

    static void LoadScene(std::string_view name);
    static void LoadScene(int buildIndex);
    static bool HasPendingLoad();
    // Performs a requested load now (the engine calls this at the frame boundary).
    static void ApplyPendingLoad();
    static bool LoadSceneNow(int buildIndex);

    static Scene* ActiveScene();
    static int ActiveSceneIndex();  // -1 before any load
    static Scene& Persistent();     // entities kept across loads live here
    static void DontDestroyOnLoad(Entity& entity);

    // Called after every load, once the scene's entities are active and before their first frame.
    static void AddLoadListener(std::function<void(Scene&)> listener);
    static void ClearLoadListeners();
    static int LoadCount();  // the loads of this run so far

    static void Quit();
    static bool QuitRequested();

    // Unloads everything and forgets the build list (tests and shutdown).
    static void Reset();
};

}  // namespace engine
