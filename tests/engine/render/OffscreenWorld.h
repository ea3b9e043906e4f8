/*
 * Renders a test's scenes into memory, where single pixels can be read back. A test loads a JSON
 * scene, steps the world, then compares pixels with expected colours. The renderer becomes the
 * module's target before the module joins the engine.
 */
#pragma once
// A test world that renders every frame into an offscreen 1080 x 1920 surface.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/render/RenderModule.h"
#include "engine/render/Renderer.h"
#include "support/TestWorld.h"

namespace test {

struct OffscreenWorld {
    TestWorld world;
    std::unique_ptr<engine::Renderer> renderer;
    engine::RenderModule module;

    OffscreenWorld() {
        std::string error;
        renderer = engine::Renderer::CreateOffscreen(error);
        EXPECT_TRUE(renderer) << error;
        module.SetTarget(renderer.get());
        world.Engine().AddModule(module);
    }
    // Members are destroyed in reverse order, the module first and the world last, so the engine
    // must let go of the module here, while both still exist.
    ~OffscreenWorld() { world.Engine().RemoveModule(module); }

    engine::Scene& Load(nlohmann::json doc) {
        world.AddSceneJson("Render", std::move(doc));
        engine::Scene& s = world.Load("Render");
        // The message is only evaluated on failure, so an empty list is not indexed.
        EXPECT_TRUE(world.loadErrors.empty()) << world.loadErrors[0];
        return s;
    }
    engine::Entity& Get(const char* name) { return *world.Scene().Find(name); }
    glm::vec4 Pixel(int x, int y) { return renderer->PixelAt(x, y); }
};

// Colours compared channel by channel within a tolerance.
inline ::testing::AssertionResult Near(const glm::vec4& actual, const glm::vec4& expected, float tolerance = 0.06f) {
    // Alpha is compared too, so an expected colour needs its fourth channel right.
    for (int i = 0; i < 4; ++i)
        if (std::abs(actual[i] - expected[i]) > tolerance)
            return ::testing::AssertionFailure() << "colour (" << actual.r << ", " << actual.g << ", " << actual.b << ", "
                                                 << actual.a << ") is not near (" << expected.r << ", " << expected.g
                                                 << ", " << expected.b << ", " << expected.a << ")";
    return ::testing::AssertionSuccess();
}

}  // namespace test
