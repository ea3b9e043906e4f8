#pragma once
#include <SDL.h>

#include <cstdint>
#include <string>
#include <unordered_map>

#include <glm/vec2.hpp>

#include "engine/render/TextAlignment.h"

typedef struct _TTF_Font TTF_Font;

namespace engine {

// Rasterised texts of one renderer, kept per owner (a label) and re-rendered only when the owner's
// text, pixel size, outline or alignment changes. Glyphs are white; colour and alpha come from
// texture modulation at draw time. Entries not used for a few seconds of frames are dropped.
// The font is DejaVu Sans Bold, found through fontconfig.
class TextCache {
public:
    struct Entry {
        std::string text;
        int pixelSize = 0;
        int outlinePixels = 0;
        TextAlignment alignment = TextAlignment::Center;
        SDL_Texture* fill = nullptr;
        SDL_Texture* outline = nullptr;  // the glyphs widened by outlinePixels, drawn beneath the fill
        glm::vec2 size{0.0f};            // fill texture size in pixels
        glm::vec2 outlineSize{0.0f};
        std::uint64_t lastUsed = 0;
        bool attempted = false;          // rasterised (or tried) for these settings
    };

    explicit TextCache(SDL_Renderer* renderer);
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
    void Release(Entry& e);

    SDL_Renderer* sdl;
    std::unordered_map<const void*, Entry> entries;
    std::uint64_t frame = 0;
};

}  // namespace engine
