/*
 * Packs pictures into large textures and hands out regions of them. Add and Reserve both get their
 * place from Allocate, which tries the existing pages in order and opens another only when none
 * has room; Add then copies the texels and computes texture coordinates. The atlas either owns its
 * pages or borrows one rectangle of a texture, and a borrowed atlas neither grows nor destroys
 * that texture. Single pictures cannot be removed: Clear resets all pages at once, after which
 * earlier regions must no longer be drawn.
 */
#include "engine/render/TextureAtlas.h"

#include <stb/stb_rect_pack.h>

#include <algorithm>

namespace engine {

// Held by pointer and never moved, because the packer keeps addresses of its own members and of
// `nodes`.
struct TextureAtlas::Page {
    SDL_Texture* texture = nullptr;
    SDL_Rect area{};     // the part of the texture this page packs into
    int textureSize = 0;  // the texture's width and height
    stbrp_context packer{};
    // One node per texel of width, so the packer need not round widths up. Resizing this after
    // InitPage would leave the packer with dangling addresses.
    std::vector<stbrp_node> nodes;
};

// No texture is made here; the first Allocate opens the first page.
TextureAtlas::TextureAtlas(SDL_Renderer* renderer, int pageSize, int maxPages, int access)
    : sdl(renderer), pageSize(pageSize), maxPages(maxPages), access(access) {}

// Wipes the area at once, so the caller must already have it to itself. The texture is taken to be
// square: only its width is queried, and both coordinates are divided by it.
TextureAtlas::TextureAtlas(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect& area)
    : sdl(renderer), pageSize(std::max(area.w, area.h)), maxPages(1), borrowed(true) {
    auto p = std::make_unique<Page>();
    p->texture = texture;
    p->area = area;
    SDL_QueryTexture(texture, nullptr, nullptr, &p->textureSize, nullptr);
    p->nodes.resize(static_cast<size_t>(area.w));
    InitPage(*p);
    pages.push_back(std::move(p));
}

TextureAtlas::~TextureAtlas() {
    if (borrowed) return;
    for (auto& p : pages)
        if (p->texture) SDL_DestroyTexture(p->texture);
}

// Used for new pages and for emptying old ones. The wipe matters when a page is reused: Add writes
// only the picture, so old texels would otherwise remain in its border and show through filtering.
// One row of zeros is enough for the whole area.
void TextureAtlas::InitPage(Page& page) {
    // Every texel of the area transparent, a row at a time.
    const std::vector<Uint32> zeros(static_cast<size_t>(page.area.w), 0u);
    for (int y = 0; y < page.area.h; ++y) {
        const SDL_Rect row{page.area.x, page.area.y + y, page.area.w, 1};
        SDL_UpdateTexture(page.texture, &row, zeros.data(), page.area.w * 4);
    }
    stbrp_init_target(&page.packer, page.area.w, page.area.h, page.nodes.data(), page.area.w);
}

bool TextureAtlas::Place(Page& page, int w, int h, int& x, int& y) {
    stbrp_rect r{};
    r.w = w;
    r.h = h;
    // Packing one rectangle at a time keeps the earlier ones in place, as the context carries the
    // skyline between calls.
    stbrp_pack_rects(&page.packer, &r, 1);
    if (!r.was_packed) return false;
    // The packer counts from the area's corner: in an area starting at y 1536, a result of 10 is
    // texel row 1546.
    x = page.area.x + r.x;
    y = page.area.y + r.y;
    return true;
}

// Gives the page and the corner in texels of its texture, or null when there is no room.
TextureAtlas::Page* TextureAtlas::Allocate(int w, int h, int& x, int& y) {
    for (auto& p : pages)
        if (w <= p->area.w && h <= p->area.h && Place(*p, w, h, x, y)) return p.get();
    if (borrowed || static_cast<int>(pages.size()) >= maxPages || w > pageSize || h > pageSize) return nullptr;
    // The first page is whole; what overflows it is usually a few pictures, so a later page is half
    // as wide (a quarter of the memory), and a picture too big for that is left to its caller (a
    // texture of its own is its own size).
    const int size = pages.empty() ? pageSize : std::max(pageSize / 2, 1);
    if (w > size || h > size) return nullptr;
    auto p = std::make_unique<Page>();
    p->texture = SDL_CreateTexture(sdl, SDL_PIXELFORMAT_ARGB8888, access, size, size);
    if (!p->texture) return nullptr;
    SDL_SetTextureBlendMode(p->texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(p->texture, SDL_ScaleModeLinear);
    p->area = SDL_Rect{0, 0, size, size};
    p->textureSize = size;
    p->nodes.resize(static_cast<size_t>(size));
    InitPage(*p);
    if (!Place(*p, w, h, x, y)) return nullptr;
    pages.push_back(std::move(p));
    return pages.back().get();
}

// Adds no border, since the atlas placed in the rectangle pads its own pictures. The claim lasts
// until this atlas is cleared; after that the same texels can be handed out again.
bool TextureAtlas::Reserve(int w, int h, SDL_Texture*& texture, SDL_Rect& area) {
    int x = 0, y = 0;
    Page* page = Allocate(w, h, x, y);
    if (!page) return false;
    texture = page->texture;
    area = SDL_Rect{x, y, w, h};
    return true;
}

bool TextureAtlas::Add(SDL_Surface* surface, TextureRegion& out) {
    out = TextureRegion{};
    if (!surface || surface->w <= 0 || surface->h <= 0) return false;
    int x = 0, y = 0;
    // A picture of 100 x 30 takes 104 x 34 and starts 2 texels in from the corner.
    Page* page = Allocate(surface->w + 2 * kPadding, surface->h + 2 * kPadding, x, y);
    if (!page) return false;
    SDL_Surface* argb = surface->format->format == SDL_PIXELFORMAT_ARGB8888
                            ? surface
                            : SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!argb) return false;
    const SDL_Rect dst{x + kPadding, y + kPadding, surface->w, surface->h};
    // Some surfaces, such as run-length encoded ones, have readable pixels only while locked, so
    // both the upload and the scan below come before the unlock.
    const bool locked = SDL_MUSTLOCK(argb) && SDL_LockSurface(argb) == 0;
    const int status = SDL_UpdateTexture(page->texture, &dst, argb->pixels, argb->pitch);
    bool opaque = true;
    // Stops at the first texel whose alpha, the top byte in ARGB8888, is below 255. Rows are
    // stepped by pitch because they may be longer than the visible width.
    for (int row = 0; row < argb->h && opaque; ++row) {
        const auto* texel = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) + row * argb->pitch);
        for (int col = 0; col < argb->w && opaque; ++col) opaque = (texel[col] >> 24) == 0xffu;
    }
    if (locked) SDL_UnlockSurface(argb);
    // Only the converted copy is freed; the surface passed in stays the caller's.
    if (argb != surface) SDL_FreeSurface(argb);
    if (status != 0) return false;
    out = RegionOf(page->texture, page->textureSize, dst);
    // Set afterwards, as RegionOf leaves it false.
    out.opaque = opaque;
    return true;
}

// In a texture of 2048, an area at x 512 and 256 wide gives u0 = 0.25 and u1 = 0.375.
TextureRegion TextureAtlas::RegionOf(SDL_Texture* texture, int textureSize, const SDL_Rect& area) {
    const float size = static_cast<float>(textureSize);
    TextureRegion r;
    r.texture = texture;
    r.u0 = static_cast<float>(area.x) / size;
    r.v0 = static_cast<float>(area.y) / size;
    r.u1 = static_cast<float>(area.x + area.w) / size;
    r.v1 = static_cast<float>(area.y + area.h) / size;
    r.width = area.w;
    r.height = area.h;
    r.texels = area;
    return r;
}

bool TextureAtlas::Fits(int w, int h) const {
    // A borrowed area need not be square, so its real sides count: in a band of 2048 x 512 a
    // picture may be 508 high at most, although pageSize is 2048.
    const int maxW = borrowed ? pages[0]->area.w : pageSize, maxH = borrowed ? pages[0]->area.h : pageSize;
    return w + 2 * kPadding <= maxW && h + 2 * kPadding <= maxH;
}

// The textures stay, so old regions still point at valid textures whose texels are now blank or
// another picture's. TextCache::Pack therefore resets all its entries right after this call.
void TextureAtlas::Clear() {
    for (auto& p : pages) InitPage(*p);
}

}  // namespace engine
