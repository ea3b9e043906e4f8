#include "engine/render/TextCache.h"

#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <cstdlib>
#include <filesystem>

#include "engine/core/Log.h"

namespace engine {
namespace {
int totalRenders = 0;
constexpr std::uint64_t kEvictAfterFrames = 300;
constexpr int kMinPixels = 4;
constexpr int kMaxPixels = 512;

std::unordered_map<int, TTF_Font*>& Fonts() {
    static std::unordered_map<int, TTF_Font*> fonts;
    return fonts;
}

std::string FindFont() {
    std::string path;
    if (FcInit()) {
        FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("DejaVu Sans:style=Bold"));
        if (pattern) {
            FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
            FcDefaultSubstitute(pattern);
            FcResult result = FcResultNoMatch;
            FcPattern* match = FcFontMatch(nullptr, pattern, &result);
            FcChar8* file = nullptr;
            if (match && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file)
                path = reinterpret_cast<const char*>(file);
            if (match) FcPatternDestroy(match);
            FcPatternDestroy(pattern);
        }
        FcFini();  // only the file name is needed, once
    }
    const char* fallback = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    std::error_code ec;
    if ((path.empty() || !std::filesystem::exists(path, ec)) && std::filesystem::exists(fallback, ec)) path = fallback;
    if (path.empty()) Log::Error("no font found: install fonts-dejavu-core (DejaVu Sans Bold); texts are not drawn");
    return path;
}

SDL_Texture* ToTexture(SDL_Renderer* sdl, SDL_Surface* surface, glm::vec2& size) {
    if (!surface) return nullptr;
    SDL_Texture* t = SDL_CreateTextureFromSurface(sdl, surface);
    size = glm::vec2(static_cast<float>(surface->w), static_cast<float>(surface->h));
    SDL_FreeSurface(surface);
    if (t) {
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    }
    return t;
}
}  // namespace

TextCache::TextCache(SDL_Renderer* renderer) : sdl(renderer) {}

TextCache::~TextCache() {
    for (auto& [owner, e] : entries) Release(e);
}

const std::string& TextCache::FontPath() {
    static const std::string path = FindFont();
    return path;
}

TTF_Font* TextCache::Font(int pixelSize) {
    auto& fonts = Fonts();
    auto it = fonts.find(pixelSize);
    if (it != fonts.end()) return it->second;
    static const bool closeAtExit = [] { return std::atexit(&TextCache::CloseFonts) == 0; }();
    (void)closeAtExit;
    TTF_Font* font = nullptr;
    if (!FontPath().empty() && (TTF_WasInit() || TTF_Init() == 0)) {
        font = TTF_OpenFont(FontPath().c_str(), pixelSize);
        if (!font) Log::Error(std::string("cannot open the font ") + FontPath() + ": " + TTF_GetError());
    }
    fonts.emplace(pixelSize, font);
    return font;
}

void TextCache::CloseFonts() {
    for (auto& [size, font] : Fonts())
        if (font) TTF_CloseFont(font);
    Fonts().clear();
}

int TextCache::TotalRenders() { return totalRenders; }

void TextCache::Release(Entry& e) {
    if (e.fill) SDL_DestroyTexture(e.fill);
    if (e.outline) SDL_DestroyTexture(e.outline);
    e.fill = e.outline = nullptr;
}

bool TextCache::Rasterise(Entry& e) {
    TTF_Font* font = Font(e.pixelSize);
    if (!font) return false;
    const SDL_Color white{255, 255, 255, 255};
    const bool lines = e.text.find('\n') != std::string::npos;
    const int align = e.alignment == TextAlignment::Left    ? TTF_WRAPPED_ALIGN_LEFT
                      : e.alignment == TextAlignment::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                            : TTF_WRAPPED_ALIGN_CENTER;
    auto render = [&]() -> SDL_Surface* {
        if (!lines) return TTF_RenderUTF8_Blended(font, e.text.c_str(), white);
        TTF_SetFontWrappedAlign(font, align);
        return TTF_RenderUTF8_Blended_Wrapped(font, e.text.c_str(), white, 0);
    };
    e.fill = ToTexture(sdl, render(), e.size);
    if (!e.fill) {
        Log::Warning(std::string("cannot draw the text \"") + e.text + "\": " + TTF_GetError());
        return false;
    }
    if (e.outlinePixels > 0) {
        TTF_SetFontOutline(font, e.outlinePixels);
        e.outline = ToTexture(sdl, render(), e.outlineSize);
        TTF_SetFontOutline(font, 0);
    }
    return true;
}

const TextCache::Entry* TextCache::Get(const void* owner, int& renderCount, const std::string& text, int pixelSize,
                                       int outlinePixels, TextAlignment alignment) {
    if (text.empty()) return nullptr;
    pixelSize = pixelSize < kMinPixels ? kMinPixels : pixelSize > kMaxPixels ? kMaxPixels : pixelSize;
    outlinePixels = outlinePixels < 0 ? 0 : outlinePixels > pixelSize / 2 ? pixelSize / 2 : outlinePixels;
    Entry& e = entries[owner];
    e.lastUsed = frame;
    if (e.attempted && e.text == text && e.pixelSize == pixelSize && e.outlinePixels == outlinePixels &&
        e.alignment == alignment)
        return e.fill ? &e : nullptr;
    Release(e);
    e.text = text;
    e.pixelSize = pixelSize;
    e.outlinePixels = outlinePixels;
    e.alignment = alignment;
    e.attempted = true;
    if (!Rasterise(e)) return nullptr;
    ++renderCount;
    ++totalRenders;
    return &e;
}

void TextCache::EndFrame() {
    ++frame;
    if (frame % 60 != 0) return;
    for (auto it = entries.begin(); it != entries.end();) {
        if (it->second.lastUsed + kEvictAfterFrames < frame) {
            Release(it->second);
            it = entries.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
