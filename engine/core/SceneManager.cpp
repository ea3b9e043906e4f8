/*
 * Runs scene changes on the State that the service hands out: the build list, the active scene,
 * the scene of kept entities and the load listeners. LoadScene checks a request against the build
 * list and stores its index, so a later request in the same frame replaces an earlier one.
 * ApplyPendingLoad passes the index to LoadSceneNow, which tears down the old scene before it
 * builds the new one and tells the listeners.
 */
#include "engine/core/SceneManager.h"

#include <optional>

#include "engine/core/Log.h"
#include "engine/core/Service.h"

namespace engine {
namespace {
using State = SceneManager::State;
using Entry = State::Entry;
State& S() { return Service<SceneManager::State>::Get(); }
const std::string kNoName;
}  // namespace

void SceneManager::ClearBuildList() { S().buildList.clear(); }

int SceneManager::AddScene(std::string name, Builder builder) {
    S().buildList.push_back({std::move(name), std::move(builder)});
    return static_cast<int>(S().buildList.size()) - 1;
}

int SceneManager::SceneCount() { return static_cast<int>(S().buildList.size()); }

// Linear search in build order, so of two entries with the same name the one added first is found.
int SceneManager::IndexOf(std::string_view name) {
    for (size_t i = 0; i < S().buildList.size(); ++i)
        if (S().buildList[i].name == name) return static_cast<int>(i);
    return -1;
}

const std::string& SceneManager::NameOf(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= SceneCount()) return kNoName;
    return S().buildList[static_cast<size_t>(buildIndex)].name;
}

void SceneManager::LoadScene(std::string_view name) {
    int index = IndexOf(name);
    if (index < 0) {
        Log::Error("Scene \"" + std::string(name) + "\" is not in the build list");
        return;
    }
    S().pending = index;
}

void SceneManager::LoadScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= SceneCount()) {
        Log::Error("Scene index " + std::to_string(buildIndex) + " is not in the build list");
        return;
    }
    S().pending = buildIndex;
}

bool SceneManager::HasPendingLoad() { return S().pending.has_value(); }

void SceneManager::ApplyPendingLoad() {
    if (!S().pending) return;
    int index = *S().pending;
    // Cleared before the load runs, so a scene requested by a builder, a teardown callback or a
    // listener stays pending for the next call.
    S().pending.reset();
    LoadSceneNow(index);
}

bool SceneManager::LoadSceneNow(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= SceneCount()) return false;
    State& s = S();
    if (s.active) {
        // Unloaded while still the active scene, so its OnDisable and OnDestroy callbacks can
        // reach it through ActiveScene().
        s.active->Unload();
        s.active.reset();
    }
    const Entry& entry = s.buildList[static_cast<size_t>(buildIndex)];
    s.active = std::make_unique<Scene>(entry.name, buildIndex);
    bool ok = true;
    {
        // The inner block closes this scope before the listeners run, so they meet entities that
        // have had their Awake and OnEnable.
        Scene::ConstructionScope scope(*s.active);
        ok = entry.builder(*s.active);
    }
    if (!ok) Log::Error("Scene \"" + entry.name + "\" could not be built");
    Log::Info("Loaded scene \"" + entry.name + "\"");
    // A failed build gets this far too: the scene stays active, the load counts and the listeners
    // are called. Only the return value tells the caller.
    ++s.loads;
    // Iterates over a copy, because a listener may add or clear listeners; one added here first
    // hears the next load.
    auto listeners = s.listeners;
    for (auto& l : listeners) l(*s.active);
    return ok;
}

Scene* SceneManager::ActiveScene() { return S().active.get(); }
int SceneManager::ActiveSceneIndex() { return S().active ? S().active->BuildIndex() : -1; }

Scene& SceneManager::Persistent() {
    if (!S().persistent) S().persistent = std::make_unique<Scene>("DontDestroyOnLoad", -1);
    return *S().persistent;
}

void SceneManager::DontDestroyOnLoad(Entity& entity) {
    // Climbs to the topmost parent, so keeping a child keeps its whole tree.
    Entity* root = &entity;
    while (root->Parent()) root = root->Parent();
    root->GetScene().MoveTo(*root, Persistent());
}

void SceneManager::AddLoadListener(std::function<void(Scene&)> listener) {
    S().listeners.push_back(std::move(listener));
}
void SceneManager::ClearLoadListeners() { S().listeners.clear(); }
int SceneManager::LoadCount() { return S().loads; }

void SceneManager::Quit() { S().quit = true; }
bool SceneManager::QuitRequested() { return S().quit; }

void SceneManager::Reset() {
    State& s = S();
    if (s.active) s.active->Unload();
    s.active.reset();
    if (s.persistent) s.persistent->Unload();
    s.persistent.reset();
    s.pending.reset();
    s.buildList.clear();
    s.listeners.clear();
    s.quit = false;
}

}  // namespace engine
