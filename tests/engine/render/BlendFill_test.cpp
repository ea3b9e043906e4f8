// A rectangle blended into a surface by BlendFill matches SDL's software renderer texel for texel.
#include <gtest/gtest.h>

#include "engine/render/BlendFill.h"

namespace {

// Every texel's neighbours differ, so a fill shifted by one shows up. The alpha falls from 255 at
// the left to 147 at x 36; x * y goes past 255 and wraps in the cast.
SDL_Surface* Gradient(Uint32 format) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 37, 11, 32, format);
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x)
            reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch)[x] =
                SDL_MapRGBA(s->format, static_cast<Uint8>(x * 7), static_cast<Uint8>(y * 23), static_cast<Uint8>(x * y), static_cast<Uint8>(255 - x * 3));
    return s;
}

TEST(BlendFill, MatchesSdlsSoftwareFill) {
    // A middling alpha, opaque, the smallest alpha that is not clear, and wholly clear.
    const SDL_Color colours[] = {{13, 10, 26, 140}, {255, 255, 255, 255}, {200, 60, 90, 1}, {0, 0, 0, 0}};
    for (Uint32 format : {SDL_PIXELFORMAT_RGB888, SDL_PIXELFORMAT_ARGB8888})
        for (const SDL_Color& c : colours) {
            SDL_Surface* ours = Gradient(format);
            SDL_Surface* sdls = Gradient(format);
            // It ends at x 33 and y 10 on a surface of 37 by 11, so there is a border on every
            // side that must stay as it was.
            const SDL_Rect rect{3, 2, 30, 8};  // not a multiple of four wide, inside the surface
            ASSERT_TRUE(engine::BlendFill(ours, rect, c));
            SDL_Renderer* r = SDL_CreateSoftwareRenderer(sdls);
            SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
            SDL_SetRenderDrawColor(r, c.r, c.g, c.b, c.a);
            SDL_RenderFillRect(r, &rect);
            // The renderer may hold drawing commands back in a batch; without the flush the
            // surface could be read before the fill reaches it.
            SDL_RenderFlush(r);
            for (int y = 0; y < ours->h; ++y)
                for (int x = 0; x < ours->w; ++x)
                    ASSERT_EQ(reinterpret_cast<Uint32*>(static_cast<Uint8*>(ours->pixels) + y * ours->pitch)[x],
                              reinterpret_cast<Uint32*>(static_cast<Uint8*>(sdls->pixels) + y * sdls->pitch)[x])
                        << SDL_GetPixelFormatName(format) << " alpha " << int(c.a) << " at " << x << "," << y;
            // The renderer draws into sdls, so it goes before the surface does.
            SDL_DestroyRenderer(r);
            SDL_FreeSurface(ours);
            SDL_FreeSurface(sdls);
        }
}

TEST(BlendFill, ClipsToTheSurfaceAndRefusesOtherFormats) {
    SDL_Surface* s = Gradient(SDL_PIXELFORMAT_ARGB8888);
    const Uint32 corner = *static_cast<Uint32*>(s->pixels);
    // Clipped to 7 columns from x 30 and 6 rows from y 5. The corner at 0,0 must keep its value,
    // and the last texel at 36,10 becomes opaque red, 0xffff0000 in ARGB order.
    EXPECT_TRUE(engine::BlendFill(s, SDL_Rect{30, 5, 100, 100}, SDL_Color{255, 0, 0, 255}));
    EXPECT_EQ(*static_cast<Uint32*>(s->pixels), corner);
    EXPECT_EQ(reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + 10 * s->pitch)[36], 0xffff0000u);
    SDL_FreeSurface(s);
    SDL_Surface* abgr = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_ABGR8888);
    EXPECT_FALSE(engine::BlendFill(abgr, SDL_Rect{0, 0, 4, 4}, SDL_Color{1, 2, 3, 4}));
    SDL_FreeSurface(abgr);
}

}  // namespace
