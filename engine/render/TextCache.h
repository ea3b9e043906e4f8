#pragma once
#include <SDL.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include <glm/vec2.hpp>

#include "engine/render/TextAlignment.h"
#include "engine/render/TextureAtlas.h"

typedef struct _TTF_Font TTF_Font;

namespace engine {

// Rasterised texts of one renderer, kept per owner (a label) and re-rendered only when the owner's
// text, pixel size, outline or alignment changes. Glyphs are white; colour and alpha come from
// texture modulation at draw time. Entries not used for a few seconds of frames are dropped.
// The font is DejaVu Sans Bold, found through fontconfig.
//
// Every text is rasterised whole by SDL_ttf (its kerning and anti-aliasing as they are) and packed
// into a shared atlas, so all texts draw from a few textures. When the atlas is full it is emptied
// and the texts still in use are rasterised again as they are drawn.
class TextCache {
public:
    // The fonts opened so far, by pixel size, and the count of texts rasterised: one of the engine's
    // services. Its fonts close with it.
    struct State {
        State() = default;
        ~State();
        State(const State&) = delete;
        State& operator=(const State&) = delete;
        std::unordered_map<int, TTF_Font*> fonts;
        int totalRenders = 0;
    };
    struct Entry {
        std::string text;
        int pixelSize = 0;
        int outlinePixels = 0;
        TextAlignment alignment = TextAlignment::Center;
        TextureRegion fill;
        TextureRegion outline;           // the glyphs widened by outlinePixels, drawn beneath the fill
        glm::vec2 size{0.0f};            // fill size in pixels
        glm::vec2 outlineSize{0.0f};
        std::uint64_t lastUsed = 0;
        bool attempted = false;          // rasterised (or tried) for these settings
        SDL_Texture* owned[2] = {nullptr, nullptr};  // a text too big for the atlas has its own textures
    };

    // `beforeRelease` runs before texels handed out go away (the renderer sends what it collected
    // and forgets what it made of them): with null before the atlas is emptied, with a texture
    // before that own texture is destroyed. With a `host`, the texts take a band of its first page;
    // without one (or without room) they have pages of their own. With a `shrink` above 1 (the
    // output that many times smaller than the canvas) texts are rasterised at the output's size;
    // sizes, pixel sizes and outlines stay in canvas pixels, rounded to whole output pixels.
    TextCache(SDL_Renderer* renderer, std::function<void(SDL_Texture*)> beforeRelease = {},
              TextureAtlas* host = nullptr, int shrink = 1);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // The texture of `text` for `owner`; null for an empty text or when no font is available.
    // `renderCount` is the owner's counter, raised on every rasterisation.
    const Entry* Get(const void* owner, int& renderCount, const std::string& text, int pixelSize, int outlinePixels,
                     TextAlignment alignment);
    void EndFrame();
    int Size() const { return static_cast<int>(entries.size()); }

    // Every rasterisation in the run, over all caches.
    static int TotalRenders();
    // The font file (empty when fontconfig finds none); looked up once.
    static const std::string& FontPath();
    static void CloseFonts();

private:
    static TTF_Font* Font(int pixelSize);
    bool Rasterise(Entry& e);
    bool Pack(SDL_Surface* surface, TextureRegion& out, glm::vec2& size, SDL_Texture*& owned);
    void Release(Entry& e);

    SDL_Renderer* sdl;
    std::function<void(SDL_Texture*)> beforeRelease;
    std::unique_ptr<TextureAtlas> atlas;
    int shrink = 1;
    bool cleared = false;  // the atlas was emptied while rasterising the current text
    std::unordered_map<const void*, Entry> entries;
    std::uint64_t frame = 0;
};

}  // namespace engine
