#pragma once
#include <SDL.h>

#include <functional>
#include <memory>
#include <vector>

#include "engine/render/TextureAtlas.h"

namespace engine {

// Pictures kept at the pixel size they are drawn at, for SDL's software renderer. There a copy
// that is scaled goes the slow way: stretched into a surface made for it, then blended texel by
// texel; a copy of exactly its own size is blended at once. A picture met at the same size twice
// (in one frame or two running) is stretched once into a page of this cache, by SDL itself (the
// same filter), and copied from there 1 to 1 from then on, with its tint and alpha applied by the
// copy (as SDL applies them after its stretch, so a fading or tinted picture keeps its entry).
// Sizes met only once (a squash, a pop) are left to the ordinary copy. The pages are streaming
// textures, so that their texels can be read for copying them straight into a surface.
//
// The cache holds at most `maxPages` pages; when they are full it forgets everything and fills
// again. Nothing is allocated after construction except while a picture is drawn in.
class PictureCache {
public:
    // The picture wanted: texels of a texture, drawn w x h output pixels.
    struct Key {
        SDL_Texture* texture = nullptr;
        SDL_Rect texels{};
        int w = 0, h = 0;
        bool operator==(const Key& o) const {
            return texture == o.texture && texels.x == o.texels.x && texels.y == o.texels.y && texels.w == o.texels.w &&
                   texels.h == o.texels.h && w == o.w && h == o.h;
        }
    };

    // `beforeDraw` runs before a picture is drawn in (the caller's pending triangles must reach SDL
    // first: drawing in switches SDL's target).
    PictureCache(SDL_Renderer* renderer, int pageSize, int maxPages, std::function<void()> beforeDraw);
    ~PictureCache();
    PictureCache(const PictureCache&) = delete;
    PictureCache& operator=(const PictureCache&) = delete;

    // The cached picture for `key`, drawing it in when this is the second time it is met; empty
    // when it is not (yet) cached.
    TextureRegion Find(const Key& key);
    // Called once a frame: how long ago a picture was met is counted in frames.
    void NextFrame();
    // Forgets every picture (the pages stay).
    void Clear();
    // Forgets the pictures made from `texture` (before it is destroyed).
    void Forget(SDL_Texture* texture);
    int PageCount() const { return atlas.PageCount(); }
    int PageSize() const { return atlas.PageSize(); }

private:
    struct Entry {
        Key key;
        TextureRegion region;  // empty: met, not drawn in
        Uint32 lastFrame = 0;
        bool used = false;
    };
    static constexpr int kCapacity = 4096;  // a power of two
    Entry* Slot(const Key& key);
    bool DrawIn(const Key& key, TextureRegion& out);
    void DropStale();
    template <class Keep>
    void Rebuild(Keep&& keep);

    SDL_Renderer* sdl;
    TextureAtlas atlas;
    std::function<void()> beforeDraw;
    std::vector<Entry> table;
    std::vector<Entry> spare;  // for rebuilding the table without allocating
    int count = 0;
    Uint32 frame = 1;
};

}  // namespace engine
