#include "engine/render/TextureAtlas.h"

#include <stb/stb_rect_pack.h>

namespace engine {

struct TextureAtlas::Page {
    SDL_Texture* texture = nullptr;
    stbrp_context packer{};
    std::vector<stbrp_node> nodes;
};

TextureAtlas::TextureAtlas(SDL_Renderer* renderer, int pageSize, int maxPages)
    : sdl(renderer), pageSize(pageSize), maxPages(maxPages) {}

TextureAtlas::~TextureAtlas() {
    for (auto& p : pages)
        if (p->texture) SDL_DestroyTexture(p->texture);
}

namespace {
// Makes every texel of a texture transparent, a row at a time.
void Wipe(SDL_Texture* texture, int size) {
    const std::vector<Uint32> zeros(static_cast<size_t>(size), 0u);
    for (int y = 0; y < size; ++y) {
        const SDL_Rect row{0, y, size, 1};
        SDL_UpdateTexture(texture, &row, zeros.data(), size * 4);
    }
}
}  // namespace

bool TextureAtlas::Place(Page& page, int w, int h, int& x, int& y) {
    stbrp_rect r{};
    r.w = w;
    r.h = h;
    stbrp_pack_rects(&page.packer, &r, 1);
    if (!r.was_packed) return false;
    x = r.x;
    y = r.y;
    return true;
}

bool TextureAtlas::Add(SDL_Surface* surface, TextureRegion& out) {
    out = TextureRegion{};
    if (!surface || surface->w <= 0 || surface->h <= 0) return false;
    const int w = surface->w + 2 * kPadding, h = surface->h + 2 * kPadding;
    if (w > pageSize || h > pageSize) return false;
    Page* page = nullptr;
    int x = 0, y = 0;
    for (auto& p : pages)
        if (Place(*p, w, h, x, y)) {
            page = p.get();
            break;
        }
    if (!page) {
        if (static_cast<int>(pages.size()) >= maxPages) return false;
        auto p = std::make_unique<Page>();
        p->texture = SDL_CreateTexture(sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, pageSize, pageSize);
        if (!p->texture) return false;
        SDL_SetTextureBlendMode(p->texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(p->texture, SDL_ScaleModeLinear);
        Wipe(p->texture, pageSize);
        p->nodes.resize(static_cast<size_t>(pageSize));
        stbrp_init_target(&p->packer, pageSize, pageSize, p->nodes.data(), pageSize);
        if (!Place(*p, w, h, x, y)) return false;
        page = p.get();
        pages.push_back(std::move(p));
    }
    SDL_Surface* argb = surface->format->format == SDL_PIXELFORMAT_ARGB8888
                            ? surface
                            : SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!argb) return false;
    const SDL_Rect dst{x + kPadding, y + kPadding, surface->w, surface->h};
    const bool locked = SDL_MUSTLOCK(argb) && SDL_LockSurface(argb) == 0;
    const int status = SDL_UpdateTexture(page->texture, &dst, argb->pixels, argb->pitch);
    if (locked) SDL_UnlockSurface(argb);
    if (argb != surface) SDL_FreeSurface(argb);
    if (status != 0) return false;
    const float size = static_cast<float>(pageSize);
    out.texture = page->texture;
    out.u0 = static_cast<float>(dst.x) / size;
    out.v0 = static_cast<float>(dst.y) / size;
    out.u1 = static_cast<float>(dst.x + dst.w) / size;
    out.v1 = static_cast<float>(dst.y + dst.h) / size;
    out.width = dst.w;
    out.height = dst.h;
    return true;
}

void TextureAtlas::Clear() {
    for (auto& p : pages) {
        Wipe(p->texture, pageSize);
        stbrp_init_target(&p->packer, pageSize, pageSize, p->nodes.data(), pageSize);
    }
}

}  // namespace engine
