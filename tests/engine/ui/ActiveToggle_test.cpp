// Buttons show, hide and flip another entity through an ActiveToggle.
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/ui/ActiveToggle.h"
#include "engine/ui/Button.h"
#include "support/TestWorld.h"

namespace {

using nlohmann::json;

// Loads a JSON scene in which three buttons are bound to Show, Hide and Toggle of one
// ActiveToggle, clicks them in turn and checks the panel's own active flag after each click.
// PressTo builds one such button entity; it joins the method name to a fixed prefix, so the entity
// holding the toggle must keep the id "toggle".
json PressTo(const std::string& id, const std::string& method) {
    return {{"id", id}, {"components", {{{"type", "Button"}, {"size", {10, 10}}, {"onClick", "toggle/ActiveToggle." + method}}}}};
}

TEST(ActiveToggle, ButtonsShowHideAndFlipTheTarget) {
    test::TestWorld world;
    world.AddSceneJson("Toggle", {{"entities", {{{"id", "panel"}, {"active", false}},
                                                {{"id", "toggle"}, {"components", {{{"type", "ActiveToggle"}, {"target", "panel"}}}}},
                                                PressTo("show", "Show"), PressTo("hide", "Hide"), PressTo("flip", "Toggle"),
                                                {{"id", "loose"}, {"components", {{{"type", "ActiveToggle"}}}}}}}});
    world.Load("Toggle");
    // A toggle without a target is a content error; the scene still runs.
    EXPECT_EQ(world.loadErrors, std::vector<std::string>{"Toggle: entity 'loose': field 'ActiveToggle.target': required, but not set"});
    engine::Scene& scene = world.Scene();
    // Click is called directly, so no canvas, pointer or frame is needed.
    auto press = [&scene](const char* id) { scene.Find(id)->GetComponent<engine::Button>()->Click(); };
    engine::Entity& panel = *scene.Find("panel");

    press("show");
    EXPECT_TRUE(panel.ActiveSelf());
    // A second Show must leave the panel visible; only Toggle depends on the current state.
    press("show");
    EXPECT_TRUE(panel.ActiveSelf());
    press("hide");
    EXPECT_FALSE(panel.ActiveSelf());
    press("flip");
    EXPECT_TRUE(panel.ActiveSelf());
    press("flip");
    EXPECT_FALSE(panel.ActiveSelf());

    engine::ActiveToggle& loose = *scene.Find("loose")->GetComponent<engine::ActiveToggle>();
    loose.Show();  // no target: nothing to do, and no crash
    loose.Toggle();
}

}  // namespace
