// What reaches the canvas: sort order, camera and node placement, materials, UI over the world,
// group alpha, fill bars, and the PNG file.
#include <SDL_image.h>

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Sprites.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UIImage.h"
#include "tests/engine/render/OffscreenWorld.h"

namespace {

using nlohmann::json;
const glm::vec4 kBlack{0, 0, 0, 1}, kRed{1, 0, 0, 1}, kBlue{0, 0, 1, 1}, kGreen{0, 1, 0, 1};

json Camera(glm::vec2 at = {0, 0}) {
    return {{"id", "camera"}, {"position", {at.x, at.y}}, {"components", {{{"type", "Camera"}, {"backgroundColor", "#000000"}}}}};
}
json Dot(const char* id, glm::vec2 at, const char* color, int order, json extra = json::object()) {
    json sr = {{"type", "SpriteRenderer"}, {"sprite", "fx/dot"}, {"size", {2, 2}}, {"color", color}, {"sortingOrder", order}};
    sr.update(extra);
    return {{"id", id}, {"position", {at.x, at.y}}, {"components", {sr}}};
}

TEST(Renderer, SortsBySortingOrderThenCreationOrder) {
    test::OffscreenWorld w;
    w.Load({{"entities", {Camera(), Dot("red", {0, 0}, "#ff0000", 1), Dot("blue", {0, 0}, "#0000ff", 0)}}});
    w.world.Step();
    EXPECT_TRUE(test::Near(w.Pixel(540, 960), kRed));
    w.Get("red").GetComponent<engine::SpriteRenderer>()->sortingOrder = 0;
    w.world.Step();
    EXPECT_TRUE(test::Near(w.Pixel(540, 960), kBlue));  // equal order: the later one on top
}

TEST(Renderer, PlacesSpritesThroughTheCameraAndTheNode) {
    test::OffscreenWorld w;
    json bar = Dot("bar", {2, 1}, "#ff0000", 0, {{"size", {4, 0.5}}});
    bar["rotation"] = 90;
    w.Load({{"entities", {Camera({2, 1}), bar}}});
    w.world.Step();
    // The camera looks at (2,1), so the bar is centred on the canvas; turned upright it is 400 px tall.
    EXPECT_TRUE(test::Near(w.Pixel(540, 960 + 100), kRed));
    EXPECT_TRUE(test::Near(w.Pixel(540, 960 - 100), kRed));
    EXPECT_TRUE(test::Near(w.Pixel(540, 960 + 220), kBlack));
    EXPECT_TRUE(test::Near(w.Pixel(540 + 60, 960), kBlack));
    // Halving the node's scale halves the bar.
    w.Get("bar").GetNode().SetLocalScale(glm::vec3(0.5f));
    w.world.Step();
    EXPECT_TRUE(test::Near(w.Pixel(540, 960 + 50), kRed));
    EXPECT_TRUE(test::Near(w.Pixel(540, 960 + 120), kBlack));
}

TEST(Renderer, HighlightGlowsBeyondTheSpriteAndBrightensIt) {
    test::OffscreenWorld w;
    w.Load({{"entities", {Camera(), Dot("dot", {0, 0}, "#808080", 0)}}});
    w.world.Step();
    const glm::vec4 normalCentre = w.Pixel(540, 960);
    EXPECT_TRUE(test::Near(w.Pixel(540 + 104, 960), kBlack));
    w.Get("dot").GetComponent<engine::SpriteRenderer>()->material = engine::SpriteMaterial::Highlight;
    w.world.Step();
    EXPECT_GT(w.Pixel(540 + 104, 960).r, 0.2f);  // the glow just outside the edge (black without it)
    EXPECT_GT(w.Pixel(540, 960).r, normalCentre.r + 0.2f);
}

TEST(Renderer, DrawsTheUiOverTheWorldWithGroupAlphaAndFill) {
    test::OffscreenWorld w;
    json canvas = {
        {"id", "canvas"},
        {"components", {{{"type", "Canvas"}}}},
        {"children",
         {{{"id", "box"}, {"position", {540, 960}}, {"components", {{{"type", "UIImage"}, {"color", "#00ff00"}, {"size", {100, 100}}}}}},
          {{"id", "bar"},
           {"position", {540, 300}},
           {"components", {{{"type", "UIImage"}, {"color", "#00ff00"}, {"size", {400, 100}}, {"fillAmount", 0.5}}}}},
          {{"id", "group"},
           {"position", {200, 1500}},
           {"components", {{{"type", "CanvasGroup"}, {"alpha", 0.0}}}},
           {"children", {{{"id", "hidden"}, {"components", {{{"type", "UIImage"}, {"color", "#00ff00"}, {"size", {100, 100}}}}}}}}}}}};
    w.Load({{"entities", {Camera(), Dot("red", {0, 0}, "#ff0000", 100), canvas}}});
    w.world.Step();
    EXPECT_TRUE(test::Near(w.Pixel(540, 960), kGreen));
    EXPECT_TRUE(test::Near(w.Pixel(400, 300), kGreen));
    EXPECT_TRUE(test::Near(w.Pixel(700, 300), kBlack));
    EXPECT_TRUE(test::Near(w.Pixel(200, 1500), kBlack));
    w.Get("group").GetComponent<engine::CanvasGroup>()->alpha = 0.5f;
    w.world.Step();
    EXPECT_TRUE(test::Near(w.Pixel(200, 1500), {0, 0.5f, 0, 1}, 0.03f));
}

// The software renderer mis-maps a big texture across a big triangle: large pictures (panels,
// backgrounds) must still cover their whole rectangle, and a translucent one must show no seams
// where it is cut into pieces.
TEST(Renderer, LargePicturesAreWholeAndSeamless) {
    test::OffscreenWorld w;
    json canvas = {{"id", "canvas"},
                   {"components", {{{"type", "Canvas"}}}},
                   {"children", {{{"id", "panel"}, {"position", {540, 960}},
                                  {"components", {{{"type", "UIImage"}, {"sprite", "ui/panel"}}}}}}}};
    w.Load({{"entities", {Camera(), canvas}}});
    w.world.Step();
    // ui/panel is 900 x 1100 with a plain cream middle (inside its rim and above its bottom lip).
    const glm::vec4 cream = w.Pixel(540, 960);
    EXPECT_GT(cream.r, 0.9f);
    for (int y = 520; y <= 1440; y += 40)
        for (int x = 160; x <= 920; x += 40) ASSERT_TRUE(test::Near(w.Pixel(x, y), cream, 0.03f)) << x << ", " << y;

    w.Get("panel").GetComponent<engine::UIImage>()->sprite.clear();
    w.Get("panel").GetComponent<engine::UIImage>()->color = {1.0f, 1.0f, 1.0f, 0.5f};
    w.Get("panel").GetComponent<engine::UIImage>()->size = {1080.0f, 1920.0f};
    w.world.Step();
    const glm::vec4 veiled{0.5f, 0.5f, 0.5f, 1.0f};
    for (int y = 0; y < 1920; y += 3) ASSERT_TRUE(test::Near(w.Pixel(100, y), veiled, 0.03f)) << y;
    for (int x = 0; x < 1080; x += 3) ASSERT_TRUE(test::Near(w.Pixel(x, 700), veiled, 0.03f)) << x;
}

TEST(Renderer, AMissingSpriteWarnsOnceAndDrawsNothing) {
    test::OffscreenWorld w;
    engine::LogCapture log;
    w.Load({{"entities", {Camera(), Dot("ghost", {0, 0}, "#ff0000", 0, {{"sprite", "fx/no_such_sprite"}})}}});
    w.world.Step(3);
    EXPECT_TRUE(test::Near(w.Pixel(540, 960), kBlack));
    EXPECT_EQ(log.Count("sprite \"fx/no_such_sprite\" not found"), 1);
    // Names never reach outside the art folder.
    EXPECT_FALSE(engine::Sprites::Exists("../art/fx/dot"));
    EXPECT_FALSE(engine::Sprites::Exists("/etc/passwd"));
    EXPECT_EQ(log.Count("is not a name under art/"), 2);
}

TEST(Renderer, WritesTheCanvasAsAPng) {
    test::OffscreenWorld w;
    w.Load({{"entities", {Camera(), Dot("red", {0, 0}, "#ff0000", 0)}}});
    w.world.Step();
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "bubble_render_test.png";
    std::string error;
    ASSERT_TRUE(w.renderer->SavePng(file.string(), error)) << error;
    SDL_Surface* png = IMG_Load(file.string().c_str());
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(png->w, 1080);
    EXPECT_EQ(png->h, 1920);
    SDL_FreeSurface(png);
    std::filesystem::remove(file);

    EXPECT_FALSE(w.renderer->SavePng("/no/such/folder/shot.png", error));
    EXPECT_NE(error.find("/no/such/folder/shot.png"), std::string::npos) << error;
}

}  // namespace

namespace {

// Sprites, their labels and a HUD of images and texts all come from the first atlas page, so a
// frame of them is one draw call however many there are; a plain-coloured rectangle between them
// breaks the run (another texture) and a highlight's additive pass another (another blend mode).
// (The batching of a GPU renderer: the software renderer's picture cache is off.)
TEST(Renderer, AFrameIsOneDrawCallPerRunOfTextureAndBlend) {
    test::OffscreenWorld w;
    w.renderer->SetPictureCache(false);
    json entities = {Camera()};
    for (int i = 0; i < 30; ++i) {
        entities.push_back(Dot(("u" + std::to_string(i)).c_str(), {-4.0f + 0.3f * (i % 10), -3.0f + (i / 10)}, "#ffffff", 1));
        entities.push_back({{"id", "hp" + std::to_string(i)},
                            {"position", {-4.0f + 0.3f * (i % 10), -3.5f + (i / 10)}},
                            {"components", {{{"type", "TextLabel"}, {"text", std::to_string(10 + i)}, {"sortingOrder", 2}}}}});
    }
    json slots = json::array();
    for (int i = 0; i < 4; ++i)
        slots.push_back({{"id", "slot" + std::to_string(i)},
                         {"position", {180 + 240 * i, 150}},
                         {"components", {{{"type", "UIImage"}, {"sprite", "ui/slot_frame"}}}},
                         {"children", {{{"id", "price" + std::to_string(i)}, {"components", {{{"type", "UIText"}, {"text", "120"}}}}}}}});
    entities.push_back({{"id", "canvas"}, {"components", {{{"type", "Canvas"}}}}, {"children", slots}});
    w.Load({{"entities", entities}});
    w.world.Step();
    EXPECT_EQ(w.renderer->LastFrameCounts().drawCalls, 1);
    EXPECT_EQ(w.renderer->LastFrameCounts().textureSwitches, 0);

    // A plain rectangle on the first slot: atlas, plain colour, atlas again.
    w.Get("slot0").GetComponent<engine::UIImage>()->sprite.clear();
    w.world.Step();
    EXPECT_EQ(w.renderer->LastFrameCounts().drawCalls, 3);
    EXPECT_EQ(w.renderer->LastFrameCounts().textureSwitches, 2);

    // One highlighted unit: its glow and body stay in the run, its additive pass is a run of its own.
    w.Get("slot0").GetComponent<engine::UIImage>()->sprite = "ui/slot_frame";
    w.Get("u29").GetComponent<engine::SpriteRenderer>()->material = engine::SpriteMaterial::Highlight;
    w.world.Step();
    EXPECT_EQ(w.renderer->LastFrameCounts().drawCalls, 3);
    EXPECT_EQ(w.renderer->LastFrameCounts().textureSwitches, 0);
}

// SDL copies an unrotated quad from whole texels; a quad showing less than one texel of its picture
// (a bar filled 0.1 %) must not turn into a solid block of its tint.
TEST(Renderer, ABarFilledLessThanATexelIsNotABlockOfColour) {
    test::OffscreenWorld w;
    json canvas = {{"id", "canvas"},
                   {"components", {{{"type", "Canvas"}}}},
                   {"children", {{{"id", "bar"}, {"position", {4100, 960}},
                                  {"components", {{{"type", "UIImage"}, {"sprite", "fx/dot"}, {"color", "#ff0000"},
                                                   {"size", {8000, 400}}, {"fillAmount", 0.001}}}}}}}};
    w.Load({{"entities", {Camera(), canvas}}});
    w.world.Step();
    // The bar covers canvas x 100..108 and shows the dot's transparent left edge there.
    for (int x = 100; x < 108; ++x) ASSERT_TRUE(test::Near(w.Pixel(x, 960), kBlack)) << x;
}

// A picture without transparent texels is copied unblended while its tint is opaque; a translucent
// tint must still blend it with what is beneath.
TEST(Renderer, AnOpaquePictureWithATranslucentTintStillBlends) {
    test::OffscreenWorld w;
    json canvas = {{"id", "canvas"},
                   {"components", {{{"type", "Canvas"}}}},
                   {"children", {{{"id", "bg"}, {"position", {540, 960}},
                                  {"components", {{{"type", "UIImage"}, {"sprite", "backgrounds/battle"}}}}}}}};
    w.Load({{"entities", {Camera(), Dot("red", {0, 0}, "#ff0000", 0), canvas}}});
    w.world.Step();
    const glm::vec4 full = w.Pixel(540, 960);
    EXPECT_LT(full.r, 0.9f) << "the background covers the red dot";
    w.Get("bg").GetComponent<engine::UIImage>()->color.a = 0.5f;
    w.world.Step();
    EXPECT_TRUE(test::Near(w.Pixel(540, 960), {0.5f + full.r * 0.5f, full.g * 0.5f, full.b * 0.5f, 1.0f}, 0.03f));
}

// On the software renderer a scaled picture met twice is kept at its drawn size and copied 1 to 1
// with its tint and alpha applied by the copy, as SDL applies them after stretching: fading (a new
// alpha each frame) it keeps its entry, and it looks as SDL draws it, met once or kept, wherever it
// moves.
TEST(Renderer, APictureKeptAtItsDrawnSizeLooksAsSdlDrawsIt) {
    const auto row = [](test::OffscreenWorld& w) {
        std::vector<glm::vec4> pixels;
        for (int x = 540 - 80; x <= 540 + 80; x += 4) pixels.push_back(w.Pixel(x, 960));
        return pixels;
    };
    const json dot = Dot("dot", {0, 0}, "#ff8040c0", 0, {{"size", {1.37, 1.37}}});
    const auto fade = [](test::OffscreenWorld& w, float alpha) {
        w.Get("dot").GetComponent<engine::SpriteRenderer>()->color.a = alpha;
        w.world.Step();
    };
    test::OffscreenWorld plain;
    plain.renderer->SetPictureCache(false);
    plain.Load({{"entities", {Camera(), dot}}});
    fade(plain, 0.5f);
    const std::vector<glm::vec4> once = row(plain);
    fade(plain, 0.75f);
    const std::vector<glm::vec4> expected = row(plain);

    test::OffscreenWorld w;
    w.Load({{"entities", {Camera(), dot}}});
    fade(w, 0.5f);
    EXPECT_EQ(w.renderer->Pictures()->PageCount(), 0) << "met once: stretched for this once";
    const std::vector<glm::vec4> first = row(w);
    for (size_t i = 0; i < once.size(); ++i) EXPECT_TRUE(test::Near(first[i], once[i], 0.5f / 255.0f)) << i;
    fade(w, 0.6f);
    ASSERT_EQ(w.renderer->Pictures()->PageCount(), 1) << "met twice, fading: kept";
    fade(w, 0.75f);
    const std::vector<glm::vec4> cached = row(w);
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_TRUE(test::Near(cached[i], expected[i], 0.5f / 255.0f)) << i;
    // Moved by a fraction of a pixel it keeps its size: the same picture, whole pixels.
    w.Get("dot").GetNode().SetLocalPosition(glm::vec3(0.003f, 0.0f, 0.0f));
    w.world.Step();
    EXPECT_TRUE(test::Near(w.Pixel(540, 960), expected[expected.size() / 2], 0.5f / 255.0f));
}

// Where pictures cannot be copied straight (here the canvas at half the output's size, as in a
// letterboxed window), SDL copies a kept picture 1 to 1 and applies its tint and alpha itself.
TEST(Renderer, AKeptPictureCopiedBySdlIsTintedBySdl) {
    // 68 output pixels across: a whole size, which SDL's truncation and the cache's rounding agree on.
    const json dot = Dot("dot", {0, 0}, "#ff8040c0", 0, {{"size", {1.36, 1.36}}});
    std::vector<glm::vec4> rows[2];
    for (int cached = 0; cached < 2; ++cached) {
        test::OffscreenWorld w;
        w.renderer->SetPictureCache(cached == 1);
        SDL_RenderSetScale(w.renderer->Sdl(), 0.5f, 0.5f);
        w.Load({{"entities", {Camera(), dot}}});
        for (float alpha : {0.5f, 0.6f, 0.75f}) {
            w.Get("dot").GetComponent<engine::SpriteRenderer>()->color.a = alpha;
            w.world.Step();
        }
        if (cached == 1) {
            EXPECT_EQ(w.renderer->Pictures()->PageCount(), 1);
        }
        // The half-sized canvas is the surface's top left quarter: its centre is at (270, 480).
        for (int x = 270 - 40; x <= 270 + 40; x += 2) rows[cached].push_back(w.Pixel(x, 1920 - 1 - 480));
    }
    for (size_t i = 0; i < rows[0].size(); ++i) EXPECT_TRUE(test::Near(rows[1][i], rows[0][i], 0.5f / 255.0f)) << i;
}

// The clear is left out only when an opaque picture covers every pixel; moved off one edge, the
// strip it leaves shows the camera's colour, not the last frame's.
TEST(Renderer, TheClearIsLeftOutOnlyUnderAWholeOpaquePicture) {
    test::OffscreenWorld w;
    json bg = {{"id", "bg"}, {"components", {{{"type", "SpriteRenderer"}, {"sprite", "backgrounds/battle"}, {"size", {10.8, 19.2}}}}}};
    w.Load({{"entities", {Camera(), bg, Dot("dot", {-5.3f, 0}, "#ff0000", 1, {{"size", {0.4, 0.4}}})}}});
    w.world.Step();
    ASSERT_TRUE(test::Near(w.Pixel(2, 960), kRed)) << "the dot at the left edge";
    const glm::vec4 under = w.Pixel(2, 1500);
    w.Get("dot").SetActive(false);
    w.Get("bg").GetNode().SetLocalPosition(glm::vec3(0.1f, 0.0f, 0.0f));
    w.world.Step();
    EXPECT_TRUE(test::Near(w.Pixel(2, 960), kBlack)) << "the strip left bare is cleared";
    EXPECT_TRUE(test::Near(w.Pixel(12, 1500), under, 0.02f)) << "the background, ten pixels on";
}

// A size met only once (a squash, a pop) is left to SDL; a texture that goes takes its pictures along.
TEST(Renderer, PicturesMetOnceOrFromAGoneTextureAreNotKept) {
    test::OffscreenWorld w;
    w.Load({{"entities", {Camera(), Dot("dot", {0, 0}, "#ffffff", 0)}}});
    for (int i = 0; i < 5; ++i) {
        w.Get("dot").GetNode().SetLocalScale(glm::vec3(1.0f + 0.05f * static_cast<float>(i)));
        w.world.Step();
    }
    EXPECT_EQ(w.renderer->Pictures()->PageCount(), 0);

    SDL_Renderer* sdl = w.renderer->Sdl();
    SDL_Texture* texture = SDL_CreateTexture(sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 64, 64);
    ASSERT_TRUE(texture);
    engine::PictureCache cache(sdl, 512, 1, {});
    const engine::PictureCache::Key key{texture, SDL_Rect{0, 0, 64, 64}, 32, 32};
    EXPECT_FALSE(cache.Find(key));
    EXPECT_TRUE(cache.Find(key)) << "the second meeting draws it in";
    cache.Forget(texture);
    EXPECT_FALSE(cache.Find(key)) << "forgotten: met for the first time again";
    SDL_DestroyTexture(texture);
}

// A scene's pictures go with it: after the next load only what the new scene draws is loaded.
TEST(Renderer, AScenesPicturesAreReleasedWithIt) {
    test::OffscreenWorld w;
    json bg = {{"id", "bg"}, {"components", {{{"type", "SpriteRenderer"}, {"sprite", "backgrounds/battle"}, {"size", {10.8, 19.2}}}}}};
    w.Load({{"entities", {Camera(), bg, Dot("dot", {0, 0}, "#ff0000", 1)}}});
    w.world.Step();
    EXPECT_EQ(w.renderer->LoadedSprites(), 2);
    w.world.AddSceneJson("Next", {{"entities", {Camera(), Dot("dot", {0, 0}, "#0000ff", 1)}}});
    w.world.Load("Next");
    w.world.Step();
    EXPECT_EQ(w.renderer->LoadedSprites(), 1);
    EXPECT_TRUE(test::Near(w.Pixel(540, 960), kBlue)) << "the dot is loaded again";
}

// Drawn at half the canvas's size (a 540 x 960 window), a big picture is kept at half its size and
// copied 1 to 1: it looks as SDL's filtered copy of the whole picture does, with the picture cache
// or without.
TEST(Renderer, ABigPictureAtHalfTheCanvasLooksAsSdlScalesIt) {
    std::vector<glm::vec4> sdlRow;
    {
        SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(target);
        SDL_Surface* picture = IMG_Load(engine::Sprites::PathOf("backgrounds/battle").string().c_str());
        ASSERT_TRUE(target && sdl && picture) << SDL_GetError();
        SDL_Texture* t = SDL_CreateTextureFromSurface(sdl, picture);
        SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
        SDL_RenderCopy(sdl, t, nullptr, nullptr);
        SDL_RenderFlush(sdl);
        for (int x = 10; x < 530; x += 37) {
            Uint8 r, g, b, a;
            SDL_GetRGBA(static_cast<const Uint32*>(target->pixels)[480 * target->pitch / 4 + x], target->format, &r, &g, &b, &a);
            sdlRow.push_back(glm::vec4(r, g, b, a) / 255.0f);
        }
        SDL_DestroyTexture(t);
        SDL_FreeSurface(picture);
        SDL_DestroyRenderer(sdl);
        SDL_FreeSurface(target);
    }
    json bg = {{"id", "bg"}, {"components", {{{"type", "SpriteRenderer"}, {"sprite", "backgrounds/battle"}, {"size", {10.8, 19.2}}}}}};
    for (int cached = 0; cached < 2; ++cached) {
        test::OffscreenWorld w;
        w.renderer->SetPictureCache(cached == 1);
        SDL_RenderSetScale(w.renderer->Sdl(), 0.5f, 0.5f);
        w.Load({{"entities", {Camera(), bg}}});
        w.world.Step();
        w.world.Step();
        EXPECT_EQ(w.renderer->Sprite("backgrounds/battle").width, 540);
        // The half-sized canvas is the surface's top left quarter.
        for (int i = 0, x = 10; x < 530; ++i, x += 37)
            EXPECT_TRUE(test::Near(w.Pixel(x, 1920 - 1 - 480), sdlRow[static_cast<size_t>(i)], 3.0f / 255.0f)) << cached << " " << x;
    }
}

// At half the canvas's size sprites and texts are kept at half their size too (a quarter of the
// memory), and are still drawn where and as big as at full size.
TEST(Renderer, AtHalfTheCanvasSpritesAndTextsAreKeptAtHalfTheirSize) {
    test::OffscreenWorld w;
    SDL_RenderSetScale(w.renderer->Sdl(), 0.5f, 0.5f);
    w.Load({{"entities", {Camera(), Dot("dot", {0, 0}, "#ff0000", 1)}}});
    w.world.Step();
    glm::vec2 pixels(0.0f);
    ASSERT_TRUE(engine::Sprites::PixelSize("fx/dot", pixels));
    EXPECT_EQ(w.renderer->Sprite("fx/dot").width, (static_cast<int>(pixels.x) + 1) / 2);
    // The 2-unit dot at the canvas's centre is 200 canvas pixels across: 100 output pixels.
    EXPECT_TRUE(test::Near(w.Pixel(270, 1919 - 480), kRed));
    EXPECT_TRUE(test::Near(w.Pixel(270 + 25, 1919 - 480), kRed));
    EXPECT_TRUE(test::Near(w.Pixel(270 + 60, 1919 - 480), kBlack));

    int halfCount = 0, fullCount = 0;
    const engine::TextCache::Entry* half = w.renderer->Text().Get(&halfCount, halfCount, "Bubble", 41, 3, engine::TextAlignment::Center);
    ASSERT_NE(half, nullptr);
    EXPECT_EQ(half->pixelSize, 42) << "whole output pixels, in canvas pixels";
    EXPECT_EQ(half->outlinePixels, 4);
    EXPECT_EQ(half->size.x, 2.0f * static_cast<float>(half->fill.width));
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
    {
        engine::TextCache full(sdl);
        const engine::TextCache::Entry* e = full.Get(&fullCount, fullCount, "Bubble", 42, 4, engine::TextAlignment::Center);
        ASSERT_NE(e, nullptr);
        EXPECT_NEAR(half->size.x, e->size.x, 4.0f);
        EXPECT_NEAR(half->size.y, e->size.y, 4.0f);
        EXPECT_NEAR(half->outlineSize.x, e->outlineSize.x, 4.0f);
    }
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
    int again = halfCount;
    w.renderer->Text().Get(&halfCount, halfCount, "Bubble", 41, 3, engine::TextAlignment::Center);
    EXPECT_EQ(halfCount, again) << "the same request finds its text";
}

// A picture with a texture of its own is sampled nearest where each texel covers one output pixel
// (the same result, less work on an emulated GPU), linearly where it is scaled. The GPU's path: the
// software renderer's own copies are turned off.
TEST(Renderer, APictureOfItsOwnDrawnTexelForPixelIsSampledNearest) {
    for (const float width : {10.8f, 5.4f}) {
        test::OffscreenWorld w;
        w.renderer->SetPictureCache(false);
        json bg = {{"id", "bg"}, {"components", {{{"type", "SpriteRenderer"}, {"sprite", "backgrounds/battle"}, {"size", {width, 19.2}}}}}};
        w.Load({{"entities", {Camera(), bg}}});
        w.world.Step();
        SDL_ScaleMode mode = SDL_ScaleModeBest;
        ASSERT_EQ(SDL_GetTextureScaleMode(w.renderer->Sprite("backgrounds/battle").texture, &mode), 0);
        EXPECT_EQ(mode, width == 10.8f ? SDL_ScaleModeNearest : SDL_ScaleModeLinear) << width;
    }
}

}  // namespace
