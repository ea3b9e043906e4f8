// The contact sheet: each scene's first frame scaled into a grid, in the order given, names below.
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <cstring>

#include "engine/render/ContactSheet.h"
#include "engine/render/Renderer.h"
#include "support/TempFolder.h"
#include "support/TestWorld.h"

namespace {

// One image of 1080 x 1920 centred at (540, 960) covers the whole canvas, so the middle of a
// thumbnail must show this colour. The colour is pasted into the JSON unescaped, so it must not
// contain quotes.
nlohmann::json Filled(const char* colour) {
    return nlohmann::json::parse(std::string(R"({"entities": [{"id": "canvas", "components": [{"type": "Canvas"}],
        "children": [{"id": "fill", "position": [540, 960], "components": [
            {"type": "UIImage", "color": ")") + colour + R"(", "size": [1080, 1920]}]}]}]})");
}

// Rows are stepped by pitch because a surface may pad them, and BytesPerPixel bytes are copied, so
// a PNG loaded as 24 or 32 bits reads alike. The coordinates are not checked, and the alpha of the
// result stays 0.
SDL_Color At(SDL_Surface* s, int x, int y) {
    Uint32 pixel = 0;
    SDL_LockSurface(s);
    const auto* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
    std::memcpy(&pixel, row + x * s->format->BytesPerPixel, s->format->BytesPerPixel);
    SDL_UnlockSurface(s);
    SDL_Color c{};
    SDL_GetRGB(pixel, s->format, &c.r, &c.g, &c.b);
    return c;
}

TEST(ContactSheet, PutsEachScenesFirstFrameInTheGridInOrder) {
    std::string error;
    ASSERT_TRUE(engine::Renderer::InitLibraries(error)) << error;
    test::TestWorld world;
    const int red = world.AddSceneJson("Red", Filled("#ff0000"));
    const int blue = world.AddSceneJson("Blue", Filled("#0000ff"));
    test::TempFolder folder;
    const std::string file = (folder.path / "sheet.png").string();

    // Blue goes first although red was added first, so the sheet must follow the list and not the
    // order of adding.
    ASSERT_TRUE(engine::ContactSheet::Write(world.Engine(), {blue, red}, file, error)) << error;
    SDL_Surface* sheet = IMG_Load(file.c_str());
    ASSERT_TRUE(sheet) << IMG_GetError();
    using S = engine::ContactSheet;
    // One gap before each of the two columns and one after the last.
    EXPECT_EQ(sheet->w, S::kGap + 2 * (S::kThumbWidth + S::kGap));
    EXPECT_EQ(sheet->h, S::kGap + S::kThumbHeight + S::kLabelHeight + S::kGap);
    const int y = S::kGap + S::kThumbHeight / 2;
    const SDL_Color first = At(sheet, S::kGap + S::kThumbWidth / 2, y);
    // The second thumbnail starts at two gaps plus one width; half a width more gives its middle,
    // hence 3/2.
    const SDL_Color second = At(sheet, 2 * S::kGap + S::kThumbWidth * 3 / 2, y);
    EXPECT_TRUE(first.b > 200 && first.r < 50) << int(first.r) << " " << int(first.b);
    EXPECT_TRUE(second.r > 200 && second.b < 50) << int(second.r) << " " << int(second.b);
    SDL_FreeSurface(sheet);

    // An empty list and a folder that was never created must both fail, the latter with the file
    // named in the error.
    EXPECT_FALSE(engine::ContactSheet::Write(world.Engine(), {}, file, error));
    EXPECT_FALSE(engine::ContactSheet::Write(world.Engine(), {red}, (folder.path / "no" / "sheet.png").string(), error));
    EXPECT_NE(error.find("sheet.png"), std::string::npos);
}

}  // namespace
