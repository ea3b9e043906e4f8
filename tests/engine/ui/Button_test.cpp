// Buttons: presses reach their bound methods only while the button can be pressed, and bindings
// are checked when the content is read.
#include <gtest/gtest.h>

#include "engine/core/Fields.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "support/TestWorld.h"

namespace {

using nlohmann::json;

// Counts how often a binding reaches it. The tests compare the counter directly, so a double call
// shows up as clearly as a missing one.
class ClickProbe : public engine::Component {
public:
    int hits = 0;
    void Hit() { ++hits; }
    // The strings given here are the names by which the method and the field can be found; the
    // last part of "probe/ClickProbe.Hit" has to match the method's string exactly.
    static void Describe(engine::TypeBuilder<ClickProbe>& t) { t.Field("hits", &ClickProbe::hits).Method("Hit", &ClickProbe::Hit); }
};
ENGINE_REGISTER_COMPONENT(ClickProbe)

// A canvas with a group holding one 200 x 100 button at (540, 500) bound to probe/ClickProbe.Hit.
json ButtonScene(json buttonExtra = json::object(), json groupExtra = json::object()) {
    // The extras are merged key by key, so a caller can add a field, such as "interactable", or
    // replace a default: passing {"onClick", 12} drops the working binding.
    json button = {{"type", "Button"}, {"onClick", "probe/ClickProbe.Hit"}};
    button.update(buttonExtra);
    json group = {{"type", "CanvasGroup"}};
    group.update(groupExtra);
    // Several tests reach into this tree by position: entities[1] is the canvas, its children[0]
    // the group, the group's children[0] the button, and the button's components[1] the Button
    // itself, after its image. Reordering anything here breaks those paths.
    return {{"entities",
             {{{"id", "probe"}, {"components", {{{"type", "ClickProbe"}}}}},
              {{"id", "canvas"},
               {"components", {{{"type", "Canvas"}}}},
               {"children",
                {{{"id", "group"},
                  {"components", {group}},
                  {"children",
                   {{{"id", "button"},
                     {"position", {540, 500}},
                     {"components", {{{"type", "UIImage"}, {"size", {200, 100}}}, button}}}}}}}}}}}};
}

// Loads a scene document and runs one frame, so a test starts with a world that has already
// stepped once. Load errors are kept in the world rather than checked here; a test that depends on
// a clean load asserts that itself.
struct ButtonWorld {
    test::TestWorld world;
    explicit ButtonWorld(json doc) {
        world.AddSceneJson("Buttons", std::move(doc));
        world.Load("Buttons");
        world.Step();
    }
    // The result of the lookup is dereferenced unchecked, so the id must exist in the scene.
    engine::Entity& Get(const char* name) { return *world.Scene().Find(name); }
    int Hits() { return Get("probe").GetComponent<ClickProbe>()->hits; }
    // Press and release fall in separate frames, so the button goes through a held state in
    // between. The two points may differ, to slide off the button or onto it.
    void Tap(glm::vec2 down, glm::vec2 up) {
        world.Press(down.x, down.y);
        world.Step();
        world.Release(up.x, up.y);
        world.Step();
    }
};

TEST(Button, PressAndReleaseInsideCallsTheBoundMethodOnce) {
    ButtonWorld w(ButtonScene());
    // The streamed message is evaluated only when the assertion fails, so loadErrors[0] is not
    // touched while the list is empty.
    ASSERT_TRUE(w.world.loadErrors.empty()) << w.world.loadErrors[0];
    // The button is 200 x 100 around (540, 500), so it covers x 440 to 640 and y 450 to 550; (630,
    // 540) is within both ranges.
    w.Tap({540, 500}, {630, 540});  // released near the corner, still inside
    EXPECT_EQ(w.Hits(), 1);
    // Press and release queued in the same frame count as one press.
    w.world.Press(540, 500);
    w.world.Release(540, 500);
    w.world.Step();
    EXPECT_EQ(w.Hits(), 2);
}

TEST(Button, NoPressReachesTheMethodWhenTheButtonCannotBePressed) {
    struct Case {
        const char* name;
        json button;
        json group;
        glm::vec2 down, up;
    };
    // The first three rows press the middle of the button and vary the flags; the last three keep
    // the flags and vary the points. With the right edge at 640, x = 641 misses by a single unit.
    const Case cases[] = {
        {"not interactable", {{"interactable", false}}, json::object(), {540, 500}, {540, 500}},
        {"group not interactable", json::object(), {{"interactable", false}}, {540, 500}, {540, 500}},
        {"group lets the pointer through", json::object(), {{"blocksRaycasts", false}}, {540, 500}, {540, 500}},
        {"released outside", json::object(), json::object(), {540, 500}, {540, 700}},
        {"pressed outside", json::object(), json::object(), {100, 500}, {540, 500}},
        {"pressed just past the edge", json::object(), json::object(), {641, 500}, {540, 500}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new world for each row starts the probe at zero, so a hit in one row cannot carry over
        // to the next.
        ButtonWorld w(ButtonScene(c.button, c.group));
        w.Tap(c.down, c.up);
        EXPECT_EQ(w.Hits(), 0);
    }
}

// The press observer hears clicks and refused presses (the button's own flag off), not presses on a
// button that a group blocks, nor presses beside a button.
TEST(Button, ThePressObserverHearsClicksAndRefusedPresses) {
    // Static because the observer is a lambda without captures, which can still name variables of
    // static storage. They outlive each row's world, hence the reset at the top of the loop.
    static int accepted = 0, refused = 0;
    struct Case {
        const char* what;
        json button, group;
        glm::vec2 at;
        int accepted, refused;
    };
    // The last two columns are the expected counts. A group that is off yields 0 and 0, unlike the
    // button's own flag, which yields one refusal.
    const Case cases[] = {
        {"a click", json::object(), json::object(), {540, 500}, 1, 0},
        {"not interactable", {{"interactable", false}}, json::object(), {540, 500}, 0, 1},
        {"group not interactable", json::object(), {{"interactable", false}}, {540, 500}, 0, 0},
        {"beside the button", {{"interactable", false}}, json::object(), {900, 900}, 0, 0},
    };
    for (const Case& c : cases) {
        accepted = refused = 0;
        ButtonWorld w(ButtonScene(c.button, c.group));
        // Set after the row's world exists, since the setting belongs to that world; each row
        // therefore installs it again.
        engine::Button::SetPressObserver([](bool ok) { ++(ok ? accepted : refused); });  // a setting of the world's
        w.Tap(c.at, c.at);
        EXPECT_EQ(accepted, c.accepted) << c.what;
        EXPECT_EQ(refused, c.refused) << c.what;
    }
}

TEST(Button, LosingInteractableWhileHeldCancelsThePress) {
    ButtonWorld w(ButtonScene());
    w.world.Press(540, 500);
    w.world.Step();
    // Proves that the press was taken, so the zero hits below come from the cancelled press and
    // not from a press that missed.
    EXPECT_TRUE(w.Get("button").GetComponent<engine::Button>()->IsPressed());
    w.Get("group").GetComponent<engine::CanvasGroup>()->interactable = false;
    w.world.Release(540, 500);
    w.world.Step();
    EXPECT_EQ(w.Hits(), 0);

    // Deactivated between press and release: no press, and no dangling pressed button.
    w.Get("group").GetComponent<engine::CanvasGroup>()->interactable = true;
    w.world.Press(540, 500);
    w.world.Step();
    w.Get("button").SetActive(false);
    // One frame passes with the button inactive. It is active again before the release arrives
    // over it, so only a forgotten press can explain the missing hit.
    w.world.Step();
    w.Get("button").SetActive(true);
    w.world.Release(540, 500);
    w.world.Step();
    EXPECT_EQ(w.Hits(), 0);
}

TEST(Button, TheTopmostButtonTakesThePress) {
    json doc = ButtonScene();
    // A second button over the first (a later sibling is drawn on top), bound to a second probe.
    doc["entities"].push_back({{"id", "probe2"}, {"components", {{{"type", "ClickProbe"}}}}});
    // Appended to the group's children, which makes it a later sibling of the button. It covers x
    // 490 to 590, leaving the first button exposed at x = 620.
    doc["entities"][1]["children"][0]["children"].push_back(
        {{"id", "cover"},
         {"position", {540, 500}},
         {"components", {{{"type", "UIImage"}, {"size", {100, 100}}}, {{"type", "Button"}, {"onClick", {"probe2/ClickProbe.Hit"}}}}}});
    ButtonWorld w(doc);
    w.Tap({540, 500}, {540, 500});
    EXPECT_EQ(w.Hits(), 0);
    EXPECT_EQ(w.Get("probe2").GetComponent<ClickProbe>()->hits, 1);
    w.Tap({620, 500}, {620, 500});  // only the first button is there
    EXPECT_EQ(w.Hits(), 1);
}

TEST(Button, ListenersAndChildImagesReachTheButton) {
    json doc = ButtonScene();
    // The local offset of -60 puts the 40 wide icon at x = 480 in the world, over the button's
    // left half. It has no Button of its own, so the press must find the one on its parent.
    doc["entities"][1]["children"][0]["children"][0]["children"] = {
        {{"id", "icon"}, {"position", {-60, 0}}, {"components", {{{"type", "UIImage"}, {"size", {40, 40}}}}}}};
    ButtonWorld w(doc);
    int heard = 0;
    // A listener added in code runs beside the binding from the content, not instead of it: one
    // tap counts once in both.
    w.Get("button").GetComponent<engine::Button>()->AddListener([&heard] { ++heard; });
    w.Tap({480, 500}, {480, 500});  // on the child icon
    EXPECT_EQ(w.Hits(), 1);
    EXPECT_EQ(heard, 1);
}

TEST(Button, ACopyCallsTheCopiedTarget) {
    json doc = ButtonScene();
    // The button and its probe in one tree, so a copy of the tree carries its own probe.
    doc["entities"][1]["children"][0]["children"][0]["children"] = {
        {{"id", "ownProbe"}, {"components", {{{"type", "ClickProbe"}}}}}};
    doc["entities"][1]["children"][0]["children"][0]["components"][1]["onClick"] = {"ownProbe/ClickProbe.Hit"};
    ButtonWorld w(doc);
    engine::Entity& original = w.Get("button");
    // The binding has to be redirected to the copied probe. If the copy kept the original target,
    // the click would raise the count of the original's ownProbe, which is checked to stay at
    // zero.
    engine::Entity& copy = w.world.Scene().Instantiate(original, original.GetNode().Parent());
    copy.GetComponent<engine::Button>()->Click();
    EXPECT_EQ(copy.GetNode().GetChild(0)->GetEntity().GetComponent<ClickProbe>()->hits, 1);
    EXPECT_EQ(w.Get("ownProbe").GetComponent<ClickProbe>()->hits, 0);
}

TEST(Button, BadBindingsAreContentErrors) {
    struct Case {
        json onClick;
        const char* message;
    };
    // Each row breaks one part of the binding: the entity, the type, the method, the component on
    // that entity, the missing halves of the format, and finally a value that is neither text nor
    // a list.
    const Case cases[] = {
        {"nobody/ClickProbe.Hit", "no entity with id 'nobody'"},
        {"probe/NoSuchType.Hit", "unknown component type \"NoSuchType\""},
        {"probe/ClickProbe.Miss", "ClickProbe has no method \"Miss\""},
        {"canvas/ClickProbe.Hit", "entity 'canvas' has no ClickProbe"},
        {"ClickProbe.Hit", "expected \"entityId/ComponentType.Method\""},
        {"probe/ClickProbe", "expected \"entityId/ComponentType.Method\""},
        {12, "expected \"entityId/ComponentType.Method\" or a list"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        test::TestWorld world;
        world.AddSceneJson("Bad", ButtonScene({{"onClick", c.onClick}}));
        world.Load("Bad");
        // Exactly one error is expected, and the assertion stops the test before loadErrors[0] is
        // read from an empty list.
        ASSERT_EQ(world.loadErrors.size(), 1u);
        EXPECT_NE(world.loadErrors[0].find(c.message), std::string::npos) << world.loadErrors[0];
        EXPECT_NE(world.loadErrors[0].find("entity 'button'"), std::string::npos) << world.loadErrors[0];
    }
}

TEST(Button, ReadingTheListAgainDropsTheEarlierReferences) {
    // A template instance may override a list that the template already set.
    test::TestWorld world;
    engine::Scene& scene = world.LoadWith([](engine::Scene& s) {
        s.CreateEntity("a").AddComponent<ClickProbe>();
        s.CreateEntity("b").AddComponent<ClickProbe>();
    });
    engine::ButtonCalls calls;
    engine::FieldReader reader("test");
    reader.SetResolver([&scene](const std::string& id) { return scene.Find(id); });
    // Two entries are read as a list, then one as plain text, into the same object. References are
    // resolved only after both reads, when a leftover from the first would refer to a list that
    // has since been replaced.
    engine::FieldTraits<engine::ButtonCalls>::Read(json::array({"a/ClickProbe.Hit", "a/ClickProbe.Hit"}), calls, reader);
    engine::FieldTraits<engine::ButtonCalls>::Read(json("b/ClickProbe.Hit"), calls, reader);
    reader.ResolveReferences();
    ASSERT_TRUE(reader.Errors().empty());
    ASSERT_EQ(calls.calls.size(), 1u);
    EXPECT_EQ(calls.calls[0].target, scene.Find("b")->GetComponent<ClickProbe>());
}

}  // namespace
