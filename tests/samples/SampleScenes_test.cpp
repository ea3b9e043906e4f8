// The sample scenes of samples/scenes (not in the game's build list) load without a problem and play:
// the Demo scene's unit circles, its button counts presses and its disabled button does not.
#include "assets/ContentWorld.h"
#include "samples/ClickCounter.h"

namespace {

class SampleScenesTest : public test::ContentTest {
protected:
    void AddSample(const std::string& name) {
        std::vector<std::string> errors;
        nlohmann::json doc;
        ASSERT_TRUE(engine::Content::ReadJson(std::filesystem::path(BUBBLE_SAMPLES) / "scenes" / (name + ".json"), doc,
                                              errors))
            << errors.front();
        world.AddSceneJson(name, doc);
    }
};

TEST_F(SampleScenesTest, DemoCirclesItsUnitAndCountsPressesOfTheEnabledButtonOnly) {
    AddSample("Demo");
    Load("Demo");
    EXPECT_EQ(Text("counter"), "Pressed 0");
    const glm::vec3 start = Get("orbiter").GetNode().LocalPosition();
    world.StepSeconds(0.25f);
    EXPECT_GT(glm::length(Get("orbiter").GetNode().LocalPosition() - start), 0.5f);

    Tap("pressButton");
    Tap("pressButton");
    Tap("disabledButton");
    EXPECT_EQ(Get<ClickCounter>("counter").count, 2);
    EXPECT_EQ(Text("counter"), "Pressed 2");
}

TEST_F(SampleScenesTest, HudPreviewLoadsAndRuns) {
    AddSample("HudPreview");
    Load("HudPreview");
    world.StepSeconds(1.0f);
    EXPECT_TRUE(Shown("BattleHUD/moneyText"));
}

}  // namespace
