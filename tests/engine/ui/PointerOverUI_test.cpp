// The pointer-over-UI test the launcher uses: which elements and groups stop the pointer.
#include <gtest/gtest.h>

#include "engine/ui/UI.h"
#include "support/TestWorld.h"

namespace {

using nlohmann::json;

// A 300 x 300 panel at (540, 960) under a canvas group.
json PanelScene(json group, json image, bool active = true) {
    // The image and group arguments are merged over these defaults, so a case names only the
    // fields it changes.
    json img = {{"type", "UIImage"}, {"size", {300, 300}}};
    img.update(image);
    json g = {{"type", "CanvasGroup"}};
    g.update(group);
    return {{"entities",
             {{{"id", "canvas"},
               {"components", {{{"type", "Canvas"}}}},
               {"children",
                {{{"id", "group"},
                  {"components", {g}},
                  {"children", {{{"id", "panel"}, {"active", active}, {"position", {540, 960}}, {"components", {img}}}}}}}}}}}};
}

TEST(PointerOverUI, DependsOnTheElementAndItsGroups) {
    struct Case {
        const char* name;
        json group, image;
        bool active;
        glm::vec2 pointer;
        bool over;
    };
    // The panel spans x 390 to 690, so 700 is 10 units beside it. Alpha and interactable make no
    // difference here; what lets the pointer through is blocksRaycasts on the group, raycastTarget
    // on the image, or an inactive panel.
    const Case cases[] = {
        {"over a plain panel", json::object(), json::object(), true, {540, 960}, true},
        {"beside it", json::object(), json::object(), true, {700, 960}, false},
        {"a transparent group that still blocks", {{"alpha", 0.0}}, json::object(), true, {540, 960}, true},
        {"a transparent group that lets the pointer through", {{"alpha", 0.0}, {"blocksRaycasts", false}}, json::object(),
         true, {540, 960}, false},
        {"a group that is not interactable still blocks", {{"interactable", false}}, json::object(), true, {540, 960}, true},
        {"an image that is no raycast target", json::object(), {{"raycastTarget", false}}, true, {540, 960}, false},
        {"an inactive panel", json::object(), json::object(), false, {540, 960}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TestWorld world;
        world.AddSceneJson("Panel", PanelScene(c.group, c.image, c.active));
        world.Load("Panel");
        ASSERT_TRUE(world.loadErrors.empty()) << world.loadErrors[0];
        // The move is only queued input; the frame after it brings the pointer position up to date
        // before the query.
        world.Move(c.pointer.x, c.pointer.y);
        world.Step();
        EXPECT_EQ(engine::UI::IsPointerOverUI(), c.over);
    }
}

TEST(PointerOverUI, FollowsRotationAndScaleOfTheNode) {
    test::TestWorld world;
    json doc = PanelScene(json::object(), {{"size", {400, 100}}});
    // The path goes from the canvas to the group to the panel, whose own rotation and scale are
    // set.
    doc["entities"][0]["children"][0]["children"][0]["rotation"] = 90;
    doc["entities"][0]["children"][0]["children"][0]["scale"] = 0.5;
    world.AddSceneJson("Panel", doc);
    world.Load("Panel");
    // Turned upright and halved: 50 wide, 200 tall.
    EXPECT_TRUE(engine::UI::IsOverUI({540, 1055}));
    EXPECT_FALSE(engine::UI::IsOverUI({540, 1065}));
    EXPECT_FALSE(engine::UI::IsOverUI({570, 960}));
}

}  // namespace
