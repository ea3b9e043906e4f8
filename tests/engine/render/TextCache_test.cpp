// Texts are rasterised once per change, not once per frame.
#include "engine/render/TextCache.h"
#include "engine/render/TextLabel.h"
#include "engine/ui/UIText.h"
#include "tests/engine/render/OffscreenWorld.h"

namespace {

using nlohmann::json;

TEST(TextCache, ALabelIsRasterisedAgainOnlyWhenItsTextChanges) {
    if (engine::TextCache::FontPath().empty()) GTEST_SKIP() << "no font installed";
    test::OffscreenWorld w;
    w.Load({{"entities",
             {{{"id", "camera"}, {"components", {{{"type", "Camera"}}}}},
              {{"id", "label"}, {"components", {{{"type", "TextLabel"}, {"text", "30"}, {"outline", 0.05}}}}},
              {{"id", "canvas"},
               {"components", {{{"type", "Canvas"}}}},
               {"children", {{{"id", "money"}, {"position", {540, 200}}, {"components", {{{"type", "UIText"}, {"text", "100"}}}}}}}}}}});
    auto* label = w.Get("label").GetComponent<engine::TextLabel>();
    auto* money = w.Get("money").GetComponent<engine::UIText>();
    w.world.Step(5);
    EXPECT_EQ(label->RenderCount(), 1);
    EXPECT_EQ(money->RenderCount(), 1);

    // Colour, alpha and scale are applied at draw time.
    label->color = glm::vec4(1, 0, 0, 0.5f);
    w.Get("label").GetNode().SetLocalScale(glm::vec3(0.8f, 1.2f, 1.0f));
    money->color = glm::vec4(0, 1, 0, 1);
    w.world.Step(5);
    EXPECT_EQ(label->RenderCount(), 1);
    EXPECT_EQ(money->RenderCount(), 1);

    label->SetText("29.5");
    money->SetText("90");
    w.world.Step(5);
    EXPECT_EQ(label->RenderCount(), 2);
    EXPECT_EQ(money->RenderCount(), 2);

    // A size change re-renders too (it changes the glyphs); setting the same text does not.
    label->SetText("29.5");
    money->fontSize = 60;
    w.world.Step(2);
    EXPECT_EQ(label->RenderCount(), 2);
    EXPECT_EQ(money->RenderCount(), 3);

    // An empty text draws nothing; the texture of the earlier text is kept for its return.
    label->SetText("");
    w.world.Step(2);
    label->SetText("29.5");
    w.world.Step(2);
    EXPECT_EQ(label->RenderCount(), 2);
}

TEST(TextCache, TextsShowOnTheCanvas) {
    if (engine::TextCache::FontPath().empty()) GTEST_SKIP() << "no font installed";
    test::OffscreenWorld w;
    w.Load({{"entities",
             {{{"id", "camera"}, {"components", {{{"type", "Camera"}, {"backgroundColor", "#000000"}}}}},
              {{"id", "label"}, {"components", {{{"type", "TextLabel"}, {"text", "MMMM"}, {"fontSize", 1.0}}}}}}}});
    w.world.Step();
    // Somewhere along the middle row of the label there are white glyph pixels.
    float brightest = 0.0f;
    for (int x = 400; x < 680; ++x) brightest = std::max(brightest, w.Pixel(x, 960).r);
    EXPECT_GT(brightest, 0.9f);
}

TEST(TextCache, ALabelWiderThanItsLimitIsDrawnSmallerToFit) {
    if (engine::TextCache::FontPath().empty()) GTEST_SKIP() << "no font installed";
    // Lit columns of the middle row: the width of what reached the canvas.
    auto litWidth = [](test::OffscreenWorld& w) {
        int first = -1, last = -1;
        for (int x = 0; x < 1080; ++x)
            if (w.Pixel(x, 960).r > 0.5f) {
                if (first < 0) first = x;
                last = x;
            }
        return first < 0 ? 0 : last - first + 1;
    };
    auto scene = [](double maxWidth) {
        return json{{"entities",
                     {{{"id", "camera"}, {"components", {{{"type", "Camera"}, {"backgroundColor", "#000000"}}}}},
                      {{"id", "label"},
                       {"components", {{{"type", "TextLabel"}, {"text", "22.92446"}, {"fontSize", 1.0}, {"maxWidth", maxWidth}}}}}}}};
    };
    test::OffscreenWorld free;
    free.Load(scene(0.0));
    free.world.Step();
    test::OffscreenWorld fitted;
    fitted.Load(scene(2.0));
    fitted.world.Step();
    EXPECT_GT(litWidth(free), 300);                 // about 4 world units unlimited
    EXPECT_LE(litWidth(fitted), 200);               // 2 world units = 200 canvas pixels
    EXPECT_GT(litWidth(fitted), 150);
}

// Two huge texts that do not fit the text atlas together: the second empties it and takes the
// first one's place, and the first, already queued in the same frame from those texels, must
// still reach the canvas as itself (the second has nothing on the first one's middle row).
TEST(TextCache, WhenTheAtlasFillsUpTheTextsAlreadyQueuedStillShow) {
    if (engine::TextCache::FontPath().empty()) GTEST_SKIP() << "no font installed";
    test::OffscreenWorld w;
    auto text = [](const char* id, int y, const char* content, const char* color) {
        return json{{"id", id},
                    {"position", {540, y}},
                    {"components", {{{"type", "UIText"}, {"text", content}, {"fontSize", 256}, {"color", color},
                                     {"alignment", "Left"}, {"size", {1080, 600}}}}}};
    };
    w.Load({{"entities",
             {{{"id", "camera"}, {"components", {{{"type", "Camera"}, {"backgroundColor", "#000000"}}}}},
              {{"id", "canvas"}, {"components", {{{"type", "Canvas"}}}},
               {"children", {text("a", 1400, "MMMMMM", "#ff0000"), text("b", 500, "______", "#00ff00")}}}}}});
    auto lit = [&w](int y0, int y1, int channel) {
        float best = 0.0f;
        for (int y = y0; y <= y1; y += 8)
            for (int x = 0; x < 1080; x += 2) best = std::max(best, w.Pixel(x, y)[channel]);
        return best;
    };
    for (int frame = 0; frame < 3; ++frame) {
        w.world.Step();
        EXPECT_GT(lit(1400, 1400, 0), 0.9f) << frame;
        EXPECT_GT(lit(200, 800, 1), 0.9f) << frame;
    }
    // They take turns in the atlas: each is rasterised again every frame.
    EXPECT_EQ(w.Get("a").GetComponent<engine::UIText>()->RenderCount(), 3);
}

}  // namespace
