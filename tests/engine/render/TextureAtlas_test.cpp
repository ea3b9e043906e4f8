// Packing pictures into shared pages: no overlaps, texel-exact places, full pages and reserved bands.
#include "engine/render/TextureAtlas.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Owns a 64 x 64 target and the software renderer that draws into it. Members are initialised in
// declaration order, so target has to stay above sdl, and the destructor goes the other way
// because the renderer still refers to the surface. Tests declare it before their atlases, which
// are therefore destroyed while the renderer is alive.
struct SoftwareRenderer {
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(target);
    ~SoftwareRenderer() {
        SDL_DestroyRenderer(sdl);
        SDL_FreeSurface(target);
    }
};

struct Picture {
    SDL_Surface* surface;
    Picture(int w, int h) : surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ABGR8888)) {}
    ~Picture() { SDL_FreeSurface(surface); }
};

// Turns a region's 0 to 1 coordinates back into texels. pageSize must be the side of the page the
// region lies on: 20 texels are 20/256 on a first page but 20/128 on a later one. With
// power-of-two sides these fractions are exact in a float, so the casts cut nothing off.
SDL_Rect Texels(const engine::TextureRegion& r, int pageSize) {
    const float s = static_cast<float>(pageSize);
    return {static_cast<int>(r.u0 * s), static_cast<int>(r.v0 * s), static_cast<int>((r.u1 - r.u0) * s),
            static_cast<int>((r.v1 - r.v0) * s)};
}

// Apart by at least the padding on every side (two paddings between neighbours).
bool ApartWithPadding(const SDL_Rect& a, const SDL_Rect& b) {
    // A gap of this size along one axis is enough, so neighbours in a row may share the same y
    // range.
    const int p = 2 * engine::TextureAtlas::kPadding;
    return a.x + a.w + p <= b.x || b.x + b.w + p <= a.x || a.y + a.h + p <= b.y || b.y + b.h + p <= a.y;
}

TEST(TextureAtlas, PacksPicturesApartOnAPageAndOpensAnotherWhenFull) {
    SoftwareRenderer r;
    ASSERT_NE(r.sdl, nullptr) << SDL_GetError();
    engine::TextureAtlas atlas(r.sdl, 256, 2);
    std::vector<SDL_Rect> placed;
    SDL_Texture* first = nullptr;
    for (int i = 0; i < 12; ++i) {
        Picture p(30 + 7 * i, 20 + 5 * (i % 4));  // 12 pictures fill a bit over half of one page
        engine::TextureRegion region;
        ASSERT_TRUE(atlas.Add(p.surface, region)) << i;
        if (!first) first = region.texture;
        EXPECT_EQ(region.texture, first);
        const SDL_Rect t = Texels(region, 256);
        EXPECT_EQ(t.w, p.surface->w);
        EXPECT_EQ(t.h, p.surface->h);
        EXPECT_EQ(region.width, p.surface->w);
        EXPECT_GE(t.x, engine::TextureAtlas::kPadding);
        EXPECT_LE(t.x + t.w + engine::TextureAtlas::kPadding, 256);
        for (const SDL_Rect& other : placed) EXPECT_TRUE(ApartWithPadding(t, other)) << i;
        placed.push_back(t);
    }
    // With padding it takes 124 x 124. The later page is 128 x 128, so one copy leaves strips of 4
    // texels and the next copy is refused.
    Picture big(120, 120);  // too tall for what is left of the first page; fits a later (half) page
    engine::TextureRegion second, third;
    ASSERT_TRUE(atlas.Add(big.surface, second));
    EXPECT_NE(second.texture, first);
    EXPECT_EQ(atlas.PageCount(), 2);
    EXPECT_FALSE(atlas.Add(big.surface, third)) << "both pages are full";
    EXPECT_FALSE(third);
    // 253 plus 2 texels of padding on either side is 257, one more than the page.
    Picture huge(253, 10);
    EXPECT_FALSE(atlas.Fits(huge.surface->w, 10)) << "no room for its padding";

    atlas.Clear();
    ASSERT_TRUE(atlas.Add(big.surface, third));
    EXPECT_EQ(third.texture, first);
}

TEST(TextureAtlas, ALaterPageIsHalfAsWideAndTakesOnlyWhatFits) {
    SoftwareRenderer r;
    engine::TextureAtlas atlas(r.sdl, 256, 3);
    const auto side = [](const engine::TextureRegion& region) {
        int w = 0;
        SDL_QueryTexture(region.texture, nullptr, nullptr, &w, nullptr);
        return w;
    };
    // The first picture takes 254 of 256 texels with its padding, which forces the small one onto
    // a new page. The 200 needs 204 and a later page has 128, so it is refused although a third
    // page is still allowed.
    Picture whole(250, 250), small(20, 20), big(200, 200);
    engine::TextureRegion first, second, third;
    ASSERT_TRUE(atlas.Add(whole.surface, first));
    ASSERT_TRUE(atlas.Add(small.surface, second));
    EXPECT_EQ(side(first), 256);
    EXPECT_EQ(side(second), 128);
    EXPECT_EQ(Texels(second, 128).w, 20) << "texture coordinates of the smaller page";
    EXPECT_FALSE(atlas.Add(big.surface, third)) << "too big for a later page: left to a texture of its own";
    EXPECT_EQ(atlas.PageCount(), 2);
}

TEST(TextureAtlas, AnAtlasInAReservedBandStaysInsideIt) {
    SoftwareRenderer r;
    engine::TextureAtlas host(r.sdl, 512, 1);
    SDL_Texture* page = nullptr;
    SDL_Rect band{};
    ASSERT_TRUE(host.Reserve(512, 128, page, band));
    engine::TextureAtlas texts(r.sdl, page, band);
    EXPECT_FALSE(texts.Fits(100, 130));
    EXPECT_TRUE(texts.Fits(508, 124));
    // The second round must fit just as many, which shows that Clear gives the whole band back.
    // Two rows use 88 of its 128 texels, and the 40 left are too few for another 44.
    for (int round = 0; round < 2; ++round) {
        int added = 0;
        for (;; ++added) {
            Picture p(60, 40);
            engine::TextureRegion region;
            if (!texts.Add(p.surface, region)) break;
            EXPECT_EQ(region.texture, page);
            const SDL_Rect t = Texels(region, 512);
            EXPECT_TRUE(t.x >= band.x && t.y >= band.y && t.x + t.w <= band.x + band.w && t.y + t.h <= band.y + band.h);
        }
        EXPECT_EQ(added, 8 * 2) << "8 across, 2 down";  // 64 x 44 each with padding
        texts.Clear();
    }
    // The sprites go on around the band.
    Picture sprite(500, 300);
    engine::TextureRegion region;
    ASSERT_TRUE(host.Add(sprite.surface, region));
    // Touching the band's lower edge is enough, since the texts keep their own padding inside it.
    EXPECT_TRUE(ApartWithPadding(Texels(region, 512), band) || Texels(region, 512).y >= band.y + band.h);
}

}  // namespace
