// The volume slider: a press on it and a drag set the value from the pointer, shown by the fill and
// the knob; a press elsewhere leaves it alone.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/Scene.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UIImage.h"
#include "support/TestWorld.h"

namespace {

using nlohmann::json;

// A 400 x 60 slider centred at (540, 500), value 0.5, with a fill image and a knob.
struct SliderWorld {
    test::TestWorld world;
    engine::Slider* slider = nullptr;
    int changes = 0, releases = 0;
    float released = -1.0f;

    SliderWorld() {
        json doc = {{"entities",
                     {{{"id", "canvas"},
                       {"components", {{{"type", "Canvas"}}}},
                       {"children",
                        {{{"id", "slider"},
                          {"position", {540, 500}},
                          {"components",
                           {{{"type", "UIImage"}, {"size", {400, 60}}},
                            {{"type", "Slider"}, {"value", 0.5}, {"size", {400, 60}}, {"fill", "fill"}, {"knob", "knob"}}}},
                          {"children",
                           {{{"id", "fill"}, {"components", {{{"type", "UIImage"}, {"size", {400, 60}}, {"raycastTarget", false}}}}},
                            {{"id", "knob"}, {"components", {{{"type", "UIImage"}, {"size", {60, 80}}}}}}}}}}}}}}};
        world.AddSceneJson("Sliders", doc);
        world.Load("Sliders");
        slider = world.Scene().Find("slider")->GetComponent<engine::Slider>();
        slider->onValueChanged = [this](float) { ++changes; };
        slider->onReleased = [this](float v) {
            ++releases;
            released = v;
        };
        world.Step();
    }
    float KnobX() { return world.Scene().Find("knob")->GetNode().LocalPosition().x; }
    float Fill() { return world.Scene().Find("fill")->GetComponent<engine::UIImage>()->fillAmount; }
};

TEST(Slider, ADragSetsTheValueAndTheReleaseReportsIt) {
    SliderWorld w;
    EXPECT_FLOAT_EQ(w.Fill(), 0.5f);
    EXPECT_FLOAT_EQ(w.KnobX(), 0.0f);
    w.world.Press(440, 500);  // a quarter along
    w.world.Step();
    EXPECT_FLOAT_EQ(w.slider->value, 0.25f);
    w.world.Move(900, 510);  // past the right end, and off the track: still dragging
    w.world.Step();
    EXPECT_FLOAT_EQ(w.slider->value, 1.0f);
    EXPECT_FLOAT_EQ(w.Fill(), 1.0f);
    EXPECT_FLOAT_EQ(w.KnobX(), 200.0f);
    w.world.Release(640, 500);
    w.world.Step();
    EXPECT_FLOAT_EQ(w.slider->value, 0.75f);
    EXPECT_EQ(w.changes, 3);
    EXPECT_EQ(w.releases, 1);
    EXPECT_FLOAT_EQ(w.released, 0.75f);
}

TEST(Slider, APressElsewhereOrOnALockedSliderChangesNothing) {
    SliderWorld w;
    w.world.Press(540, 900);
    w.world.Step();
    w.world.Move(700, 500);
    w.world.Step();
    w.world.Release(700, 500);
    w.world.Step();
    w.slider->interactable = false;
    w.world.Press(440, 500);
    w.world.Step();
    w.world.Release(440, 500);
    w.world.Step();
    EXPECT_FLOAT_EQ(w.slider->value, 0.5f);
    EXPECT_EQ(w.changes + w.releases, 0);
}

}  // namespace
