// A picture copied by BlendCopy matches SDL's own blit of it texel for texel, in every mode the
// software renderer copies pictures in.
#include <gtest/gtest.h>

#include "engine/render/BlendCopy.h"

namespace {

// The pitch is the length of a row in bytes and may include padding, so the row is found in bytes
// first and only then indexed in 32-bit texels.
Uint32& At(SDL_Surface* s, int x, int y) { return reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch)[x]; }

// Rows wholly opaque, wholly clear and mixed (so the four-at-a-time paths all run), 37 wide.
SDL_Surface* Picture() {
    // 37 is nine groups of four and one over, so the texels left after the groups are tested too.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 37, 11, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x) {
            // Rows 0, 4 and 8 are opaque, rows 1, 5 and 9 clear. The others vary along the row: at
            // x 3, y 2 the alpha is (111 + 182) % 256 = 37.
            const int a = y % 4 == 0 ? 255 : y % 4 == 1 ? 0 : (x * 37 + y * 91) % 256;
            At(s, x, y) = SDL_MapRGBA(s->format, static_cast<Uint8>(x * 7), static_cast<Uint8>(250 - y * 13),
                                      static_cast<Uint8>(x * y), static_cast<Uint8>(a));
        }
    return s;
}

// Larger than the picture, so that an inside placement leaves a margin. The alpha runs from 200
// down to 24, which makes the result depend on the destination's alpha where the format has one.
SDL_Surface* Backdrop(Uint32 format) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 45, 15, 32, format);
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x)
            At(s, x, y) = SDL_MapRGBA(s->format, static_cast<Uint8>(255 - x * 5), static_cast<Uint8>(y * 17),
                                      static_cast<Uint8>(x * 3 + y), static_cast<Uint8>(200 - x * 4));
    return s;
}

TEST(BlendCopy, MatchesSdlsBlit) {
    // Unchanged, alpha only, colour only, both with an alpha close to nothing, and all zero.
    const SDL_Color modulations[] = {{255, 255, 255, 255}, {255, 255, 255, 140}, {200, 60, 90, 255}, {13, 200, 77, 3}, {0, 0, 0, 0}};
    // On the 45 by 15 backdrop, the second place cuts off the picture's first 5 columns and 3
    // rows, and the third leaves 25 columns and 6 rows.
    const SDL_Point places[] = {{3, 2}, {-5, -3}, {20, 9}};  // inside; over the top left; over the bottom right
    SDL_Surface* picture = Picture();
    const engine::Texels texels{static_cast<const Uint32*>(picture->pixels), picture->pitch, picture->w, picture->h};
    for (Uint32 format : {SDL_PIXELFORMAT_RGB888, SDL_PIXELFORMAT_ARGB8888})
        for (SDL_BlendMode blend : {SDL_BLENDMODE_BLEND, SDL_BLENDMODE_NONE})
            for (const SDL_Color& m : modulations)
                for (const SDL_Point& at : places) {
                    SDL_Surface* ours = Backdrop(format);
                    SDL_Surface* sdls = Backdrop(format);
                    ASSERT_TRUE(engine::BlendCopy(texels, ours, at.x, at.y, m, blend));
                    // SDL takes the mode and modulation from the source surface, where they stay
                    // set, so all three are set again each time round. BlendCopy gets them as
                    // arguments.
                    SDL_SetSurfaceBlendMode(picture, blend);
                    SDL_SetSurfaceColorMod(picture, m.r, m.g, m.b);
                    SDL_SetSurfaceAlphaMod(picture, m.a);
                    // SDL writes the clipped rectangle back into this one, so it cannot be shared
                    // between rounds.
                    SDL_Rect to{at.x, at.y, picture->w, picture->h};
                    ASSERT_EQ(SDL_BlitSurface(picture, nullptr, sdls, &to), 0);
                    // The whole surface is compared, so a texel written outside the picture fails
                    // as well.
                    for (int y = 0; y < ours->h; ++y)
                        for (int x = 0; x < ours->w; ++x)
                            ASSERT_EQ(At(ours, x, y), At(sdls, x, y))
                                << SDL_GetPixelFormatName(format) << (blend == SDL_BLENDMODE_BLEND ? " blended" : " unblended")
                                << " modulated " << int(m.r) << "," << int(m.g) << "," << int(m.b) << "," << int(m.a)
                                << " placed at " << at.x << "," << at.y << ": texel " << x << "," << y;
                    SDL_FreeSurface(ours);
                    SDL_FreeSurface(sdls);
                }
    SDL_FreeSurface(picture);
}

TEST(BlendCopy, RefusesOtherFormatsAndModes) {
    SDL_Surface* picture = Picture();
    const engine::Texels texels{static_cast<const Uint32*>(picture->pixels), picture->pitch, picture->w, picture->h};
    SDL_Surface* abgr = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_ABGR8888);
    EXPECT_FALSE(engine::BlendCopy(texels, abgr, 0, 0, SDL_Color{255, 255, 255, 255}, SDL_BLENDMODE_BLEND));
    SDL_Surface* argb = Backdrop(SDL_PIXELFORMAT_ARGB8888);
    EXPECT_FALSE(engine::BlendCopy(texels, argb, 0, 0, SDL_Color{255, 255, 255, 255}, SDL_BLENDMODE_ADD));
    // False means the format or mode is not handled. A picture wholly outside the surface is
    // handled, with nothing drawn, and gives true.
    EXPECT_TRUE(engine::BlendCopy(texels, argb, 100, 100, SDL_Color{255, 255, 255, 255}, SDL_BLENDMODE_BLEND)) << "outside: nothing to do";
    SDL_FreeSurface(argb);
    SDL_FreeSurface(abgr);
    SDL_FreeSurface(picture);
}

}  // namespace
