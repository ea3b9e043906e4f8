#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Service.h"
#include "engine/platform/AssetFolders.h"
#include "engine/render/FrameStats.h"
#include "engine/render/Window.h"
#include "engine/world/Platform.h"
#include "engine/world/Services.h"
#include "engine/world/WorldDef.h"

namespace engine {

// One run of the program: every engine service, the platform's modules, the window (unless
// headless) and the frame loop. Making a world starts a run with fresh services; destroying it
// unloads its scenes, waits for its file writes, stops the sound, puts back the asset folders it was
// made with (a test may point them elsewhere during the run) and resets the registered run state
// (`RunState`), so that nothing of the run is left behind. A world made inside another one
// stands in for it until it ends, with services of its own; the run state they share is reset when
// the outer one ends.
class World {
public:
    explicit World(const WorldDef& def);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // What kept the world from starting (a data folder that cannot be used, no window); empty when it runs.
    const std::string& Problem() const { return problem; }
    bool WindowFailed() const { return windowFailed; }  // the problem is that no window could be opened

    // One frame of exactly `dt` seconds, without looking at the window's events.
    void Frame(float dt);
    // One frame at the world's own pace, for a loop driven from outside (a browser's): the window's
    // events first, then a frame of the time since the last one (clamped), or of 1/60 s headless.
    // False, and no frame, once the window was closed or a quit was asked for.
    bool RunFrame() noexcept;
    // RunFrame until it says stop or `maxFrames` have run (negative: no limit), about 60 frames a
    // second in a window without vsync.
    void Run(int maxFrames) noexcept;

    Engine& GetEngine() { return engine; }
    Platform& GetPlatform() { return *platform; }
    Window* GetWindow() { return window.get(); }  // none when headless
    const FrameStats* Stats() const { return stats.get(); }  // with `frameStats` only

    static constexpr float kHeadlessFrame = 1.0f / 60.0f;
    static constexpr float kMaxFrame = 1.0f / 20.0f;  // a long stall is played as one short frame

private:
    Services services;  // first, so that everything else is taken down while they stand
    bool outermost = Engine::Current() == nullptr;  // made inside no other world
    Engine engine;
    Service<Engine>::Binding engineBinding{&engine};
    std::unique_ptr<Platform> platform;
    Service<PhysicsModule>::Binding physicsBinding;
    std::unique_ptr<Window> window;
    std::unique_ptr<FrameStats> stats;  // large (a fixed histogram): only when asked for
    std::string problem;
    bool windowFailed = false;
    std::uint64_t lastFrameAt = 0;
    std::filesystem::path sourceFolder = AssetFolders::Source();  // as they were when the world was made
    std::filesystem::path generatedFolder = AssetFolders::Generated();
};

}  // namespace engine
