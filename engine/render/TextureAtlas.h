#pragma once
#include <SDL.h>

#include <memory>
#include <vector>

namespace engine {

// A part of a texture: the texture and the texel-exact rectangle of it, as texture coordinates
// ((u0,v0) top left, (u1,v1) bottom right, v running down the image as in SDL). Null texture:
// nothing (or a plain colour where the caller allows one).
struct TextureRegion {
    SDL_Texture* texture = nullptr;
    float u0 = 0.0f, v0 = 0.0f, u1 = 1.0f, v1 = 1.0f;
    int width = 0, height = 0;  // texels
    SDL_Rect texels{};          // the same rectangle in texels of the texture (for SDL_RenderCopy)
    bool opaque = false;        // no texel of it is transparent at all

    explicit operator bool() const { return texture != nullptr; }
    // Coordinates within the region (0..1 across it) -> coordinates of the texture.
    float U(float u) const { return u0 + (u1 - u0) * u; }
    float V(float v) const { return v0 + (v1 - v0) * v; }
};

// Pictures packed into shared square textures ("pages", skyline packing by stb_rect_pack), so that
// many sprites or texts are drawn from one texture in one call. A picture is copied in once; a new
// page opens when one is full, up to `maxPages`. Each picture keeps a clear border of kPadding
// texels so that filtering never reaches its neighbours. An atlas can also live in a rectangle
// reserved in another atlas's page (the texts share the sprites' first page that way, so a sprite
// and its label need no change of texture).
class TextureAtlas {
public:
    static constexpr int kPadding = 2;

    // `access`: how SDL may use the pages (SDL_TEXTUREACCESS_TARGET to draw into them).
    TextureAtlas(SDL_Renderer* renderer, int pageSize, int maxPages, int access = SDL_TEXTUREACCESS_STATIC);
    // One page: `area` of a texture owned by someone else.
    TextureAtlas(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect& area);
    ~TextureAtlas();
    TextureAtlas(const TextureAtlas&) = delete;
    TextureAtlas& operator=(const TextureAtlas&) = delete;

    // Copies the surface in (any format; it is converted). False, with `out` empty, when it is
    // bigger than a page, has no room on the pages made and is too big for a new one (pages after
    // the first are half as wide), every page is full, or SDL fails.
    bool Add(SDL_Surface* surface, TextureRegion& out);
    // An empty rectangle of w x h texels (for another atlas); false when nothing has room.
    bool Reserve(int w, int h, SDL_Texture*& texture, SDL_Rect& area);
    // Forgets every picture (the pages stay, to be filled again; texels outside them are left alone).
    void Clear();
    // The region of `area` in a square texture of `textureSize` texels (not known to be opaque).
    static TextureRegion RegionOf(SDL_Texture* texture, int textureSize, const SDL_Rect& area);
    // Whether a picture of w x h texels could have room (on an empty page).
    bool Fits(int w, int h) const;
    int PageCount() const { return static_cast<int>(pages.size()); }
    int PageSize() const { return pageSize; }

private:
    struct Page;
    Page* Allocate(int w, int h, int& x, int& y);
    bool Place(Page& page, int w, int h, int& x, int& y);
    void InitPage(Page& page);

    SDL_Renderer* sdl;
    int pageSize;
    int maxPages;
    int access = SDL_TEXTUREACCESS_STATIC;
    bool borrowed = false;  // the one page is an area of another atlas's texture
    std::vector<std::unique_ptr<Page>> pages;
};

}  // namespace engine
