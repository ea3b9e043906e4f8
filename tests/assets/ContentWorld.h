#pragma once
// The game's own scene and template files in a headless test world, driven by taps on their
// elements the way a player presses them. The save record starts from the real template, in a
// fresh data folder for every test.
#include <filesystem>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/content/Content.h"
#include "engine/core/Entity.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/platform/Storage.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "game/frame/SaveSystem.h"
#include "support/TempFolder.h"
#include "support/GameWorld.h"

using namespace game;

namespace test {

class ContentTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(engine::Storage::SetDataFolder(data.path));
        ASSERT_FALSE(SaveSystem::saveData.playerData.unitsList.empty());
    }
    void TearDown() override {
        if (engine::SceneManager::ActiveScene()) world.Scene().Unload();
    }

    // Adds assets/scenes/NAME.json to the build list under its name.
    void AddSceneFile(const std::string& name) {
        std::vector<std::string> errors;
        nlohmann::json doc;
        ASSERT_TRUE(engine::Content::ReadJson(engine::Content::ScenePath(name), doc, errors)) << errors.front();
        world.AddSceneJson(name, doc);
    }
    // An empty scene in the build list, to see that a button loads it.
    void AddEmptyScene(const std::string& name) { world.AddSceneJson(name, {{"entities", nlohmann::json::array()}}); }
    void Load(const std::string& name) {
        world.Load(name);
        ASSERT_TRUE(world.loadErrors.empty()) << world.loadErrors.front();
        world.Step();
    }
    std::string ActiveSceneName() { return engine::SceneManager::ActiveScene()->Name(); }

    // An entity by a path of names: the first one anywhere in the scene, each next one below it.
    engine::Entity& Get(const std::string& path) {
        std::stringstream parts(path);
        std::string name;
        std::getline(parts, name, '/');
        engine::Entity* e = world.Scene().Find(name);
        while (e && std::getline(parts, name, '/')) e = Below(*e, name);
        if (!e) throw std::runtime_error("no entity " + path);
        return *e;
    }
    template <class T>
    T& Get(const std::string& path) {
        T* c = Get(path).GetComponent<T>();
        if (!c) throw std::runtime_error("no component on " + path);
        return *c;
    }
    std::string Text(const std::string& path) { return Get<engine::UIText>(path).text; }
    bool Shown(const std::string& path) { return Get(path).ActiveInHierarchy(); }
    float Alpha(const std::string& path) { return Get<engine::CanvasGroup>(path).alpha; }

    // Presses and releases the pointer on the element's place on the screen.
    void Tap(const std::string& path) {
        const glm::vec3 at = Get(path).GetNode().Position();
        world.Press(at.x, at.y);
        world.Step();
        world.Release(at.x, at.y);
        world.Step();
    }

    static int Gems() { return SaveSystem::saveData.playerData.playerCurrencySaveData.currentGems; }
    static UnitSaveData& Saved(BubbleType type) { return *SaveSystem::saveData.playerData.FindUnit(type); }
    // The save file as written.
    nlohmann::json SavedFile() {
        std::string text, error;
        engine::Storage::ReadText(data.path / "save.json", text, error);
        return nlohmann::json::parse(text, nullptr, false);
    }

    TempFolder data;
    GameWorld world{SaveSystem::LoadTemplate()};

private:
    static engine::Entity* Below(engine::Entity& e, const std::string& name) {
        for (engine::Node* child : e.GetNode().Children()) {
            engine::Entity& c = child->GetEntity();
            if (c.name == name) return &c;
            if (engine::Entity* found = Below(c, name)) return found;
        }
        return nullptr;
    }
};

}  // namespace test
