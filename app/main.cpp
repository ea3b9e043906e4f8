// Bubble Siege: command line, window or headless, the run loop.
#include <cstdio>
#include <string>
#include <vector>

#include "engine/content/Content.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/platform/CommandLine.h"
#include "engine/tween/TweenModule.h"

namespace {

class InputModule : public engine::EngineModule {
public:
    void BeginFrame() override { engine::Input::BeginFrame(); }
};

int Validate() {
    std::vector<std::string> errors = engine::Content::ValidateAll();
    for (const auto& e : errors) std::fprintf(stderr, "%s\n", e.c_str());
    if (errors.empty()) std::printf("All content is valid.\n");
    return errors.empty() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    engine::CommandLine cl = engine::CommandLine::Parse(args);
    if (!cl.error.empty()) {
        std::fprintf(stderr, "bubble-siege: %s\n", cl.error.c_str());
        return 2;
    }
    if (cl.help) {
        std::printf("%s", engine::CommandLine::Usage().c_str());
        return 0;
    }
    if (cl.version) {
        std::printf("Bubble Siege %s\n", BUBBLE_VERSION);
        return 0;
    }
    if (cl.validate) return Validate();
    if (cl.seed) engine::Random::Seed(*cl.seed);

    engine::Engine eng;
    InputModule input;
    eng.AddModule(input);
    engine::TweenModule tweens;
    eng.AddModule(tweens);
    std::vector<std::string> errors;
    if (!engine::Content::RegisterBuildList(errors)) {
        for (const auto& e : errors) std::fprintf(stderr, "%s\n", e.c_str());
        return 1;
    }
    int start = cl.scene ? engine::SceneManager::IndexOf(*cl.scene) : 0;
    if (start < 0) {
        std::fprintf(stderr, "bubble-siege: no scene named \"%s\"\n", cl.scene->c_str());
        return 2;
    }
    engine::SceneManager::LoadSceneNow(start);
    const int frames = cl.frames.value_or(600);
    for (int i = 0; i < frames && !engine::SceneManager::QuitRequested(); ++i) eng.Frame(1.0f / 60.0f);
    return 0;
}
