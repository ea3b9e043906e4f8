#include "engine/render/PictureCache.h"

#include <utility>

namespace engine {
namespace {
size_t Hash(const PictureCache::Key& k) {
    size_t h = reinterpret_cast<size_t>(k.texture) * 0x9E3779B97F4A7C15ull;
    for (int v : {k.texels.x, k.texels.y, k.texels.w, k.texels.h, k.w, k.h})
        h = (h ^ static_cast<size_t>(static_cast<unsigned>(v))) * 0x100000001B3ull;
    return h ^ (h >> 29);
}
}  // namespace

PictureCache::PictureCache(SDL_Renderer* renderer, int pageSize, int maxPages, std::function<void()> beforeDraw)
    : sdl(renderer),
      atlas(renderer, pageSize, maxPages, SDL_TEXTUREACCESS_STREAMING),
      beforeDraw(std::move(beforeDraw)),
      table(kCapacity),
      spare(kCapacity) {}

PictureCache::~PictureCache() = default;

PictureCache::Entry* PictureCache::Slot(const Key& key) {
    for (size_t i = Hash(key) & (kCapacity - 1);; i = (i + 1) & (kCapacity - 1))
        if (!table[i].used || table[i].key == key) return &table[i];
}

TextureRegion PictureCache::Find(const Key& key) {
    Entry* e = Slot(key);
    if (e->used) {
        if (!e->region && e->lastFrame + 1 >= frame && !DrawIn(key, e->region)) return {};
        e->lastFrame = frame;
        return e->region;
    }
    // Met for the first time: remembered, drawn the ordinary way.
    if (count >= kCapacity / 2) {
        DropStale();
        e = Slot(key);
    }
    *e = Entry{key, TextureRegion{}, frame, true};
    ++count;
    return {};
}

bool PictureCache::DrawIn(const Key& key, TextureRegion& out) {
    if (beforeDraw) beforeDraw();
    SDL_Texture* page = nullptr;
    SDL_Rect area{};
    if (!atlas.Reserve(key.w, key.h, page, area)) {
        // Every page is full: start again (this picture is drawn in when it is next met twice).
        Clear();
        return false;
    }
    // SDL stretches the picture into a texture of its size (a streaming page cannot be drawn
    // into), unblended and untinted, and its texels are read into the page.
    SDL_Texture* scratch = SDL_CreateTexture(sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, key.w, key.h);
    if (!scratch) return false;
    SDL_Texture* target = SDL_GetRenderTarget(sdl);
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    Uint8 r = 255, g = 255, b = 255, a = 255;
    SDL_GetTextureBlendMode(key.texture, &blend);
    SDL_GetTextureColorMod(key.texture, &r, &g, &b);
    SDL_GetTextureAlphaMod(key.texture, &a);
    SDL_SetTextureBlendMode(key.texture, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(key.texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(key.texture, 255);
    int status = SDL_SetRenderTarget(sdl, scratch);
    if (status == 0) status = SDL_RenderCopy(sdl, key.texture, &key.texels, nullptr);
    void* pixels = nullptr;
    int pitch = 0;
    if (status == 0) status = SDL_LockTexture(page, &area, &pixels, &pitch);
    if (status == 0) {
        status = SDL_RenderReadPixels(sdl, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels, pitch);
        SDL_UnlockTexture(page);
    }
    SDL_SetTextureBlendMode(key.texture, blend);
    SDL_SetTextureColorMod(key.texture, r, g, b);
    SDL_SetTextureAlphaMod(key.texture, a);
    SDL_SetRenderTarget(sdl, target);
    SDL_DestroyTexture(scratch);
    if (status != 0) return false;
    out = TextureAtlas::RegionOf(page, atlas.PageSize(), area);
    return true;
}

void PictureCache::NextFrame() { ++frame; }

template <class Keep>
void PictureCache::Rebuild(Keep&& keep) {
    spare.assign(kCapacity, Entry{});
    std::swap(table, spare);
    count = 0;
    for (const Entry& e : spare)
        if (e.used && keep(e)) {
            *Slot(e.key) = e;
            ++count;
        }
}

void PictureCache::DropStale() {
    // Keeps what is drawn in and what was met in this frame or the last; the rest was met once.
    Rebuild([this](const Entry& e) { return e.region || e.lastFrame + 1 >= frame; });
    if (count >= kCapacity / 2) Clear();
}

void PictureCache::Forget(SDL_Texture* texture) {
    Rebuild([texture](const Entry& e) { return e.key.texture != texture; });
}

void PictureCache::Clear() {
    table.assign(kCapacity, Entry{});
    count = 0;
    atlas.Clear();
}

}  // namespace engine
