/*
 * Turns strings into white textures and keeps them per owner, so an unchanged text costs one map
 * lookup. Get normalises the sizes, compares them with the owner's entry and calls Rasterise on a
 * difference; Rasterise renders fill and outline with SDL_ttf and hands each surface to Pack,
 * which places it in the atlas or in a texture of its own. A full atlas is emptied, which marks
 * every entry for another rasterisation. EndFrame has to be called once per frame, as eviction
 * counts those calls. Opened fonts and the total count live in a service shared by all caches.
 */
#include "engine/render/TextCache.h"

#include <SDL_ttf.h>
#ifndef BUBBLE_NO_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/core/Service.h"

namespace engine {
namespace {
constexpr std::uint64_t kEvictAfterFrames = 300;
constexpr int kMinPixels = 4;
constexpr int kMaxPixels = 512;

// Keyed by the size really opened, which is the output size when a cache shrinks.
std::unordered_map<int, TTF_Font*>& Fonts() { return Service<TextCache::State>::Get().fonts; }

// Asks fontconfig first, then tries a fixed path. An empty result means neither gave a file name.
std::string FindFont() {
    std::string path;
#ifndef BUBBLE_NO_FONTCONFIG  // the browser build ships the font at the fallback path
    if (FcInit()) {
        FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("DejaVu Sans:style=Bold"));
        if (pattern) {
            FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
            FcDefaultSubstitute(pattern);
            FcResult result = FcResultNoMatch;
            FcPattern* match = FcFontMatch(nullptr, pattern, &result);
            FcChar8* file = nullptr;
            // `file` points into `match`, so the name is copied before the pattern is destroyed.
            if (match && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file)
                path = reinterpret_cast<const char*>(file);
            if (match) FcPatternDestroy(match);
            FcPatternDestroy(pattern);
        }
        FcFini();  // only the file name is needed, once
    }
#endif
    const char* fallback = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    std::error_code ec;
    // The fallback replaces a missing or stale answer only if it exists itself. The error_code
    // overloads keep a file system error from throwing.
    if ((path.empty() || !std::filesystem::exists(path, ec)) && std::filesystem::exists(fallback, ec)) path = fallback;
    if (path.empty()) Log::Error("no font found: install fonts-dejavu-core (DejaVu Sans Bold); texts are not drawn");
    return path;
}

// Texts of their own: two pages of 2048 x 2048 texels. In a host atlas: a band a quarter of its
// page high (2048 x 512 texels hold about two hundred and fifty labels with outlines; a battle
// shows about a hundred).
constexpr int kTextPage = 2048;
constexpr int kTextPages = 2;
constexpr int kBandShare = 4;
}  // namespace

// The band spans the host page's full width and a quarter of its height. Its texture still belongs
// to the host, so the host has to live as long as these texts are drawn. `shrink` is raised to at
// least 1 because it is used as a divisor.
TextCache::TextCache(SDL_Renderer* renderer, std::function<void(SDL_Texture*)> beforeRelease, TextureAtlas* host,
                     int shrink)
    : sdl(renderer), beforeRelease(std::move(beforeRelease)), shrink(std::max(shrink, 1)) {
    SDL_Texture* page = nullptr;
    SDL_Rect band{};
    if (host && host->Reserve(host->PageSize(), host->PageSize() / kBandShare, page, band))
        atlas = std::make_unique<TextureAtlas>(renderer, page, band);
    else
        atlas = std::make_unique<TextureAtlas>(renderer, kTextPage, kTextPages);
}

// Release may call beforeRelease, so whatever the callback uses must still be alive here.
TextCache::~TextCache() {
    for (auto& [owner, e] : entries) Release(e);
}

const std::string& TextCache::FontPath() {
    static const std::string path = FindFont();
    return path;
}

// Opens each size once and shares the font between texts. A failed open is stored as null, so it
// is neither retried nor logged again for that size until CloseFonts empties the map.
TTF_Font* TextCache::Font(int pixelSize) {
    auto& fonts = Fonts();
    auto it = fonts.find(pixelSize);
    if (it != fonts.end()) return it->second;
    // A function-local static, so the exit handler is registered once, on the first font that is
    // not yet in the map.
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

TextCache::State::~State() {
    for (auto& [size, font] : fonts)
        if (font) TTF_CloseFont(font);
}

void TextCache::CloseFonts() {
    for (auto& [size, font] : Fonts())
        if (font) TTF_CloseFont(font);
    // Emptying the map keeps State's destructor from closing the same fonts a second time, and
    // lets a later Font call open them anew.
    Fonts().clear();
}

int TextCache::TotalRenders() { return Service<TextCache::State>::Get().totalRenders; }

// Destroys only the entry's own textures. Texels packed in the atlas stay taken until the atlas is
// emptied, since the packer cannot give back a single place.
void TextCache::Release(Entry& e) {
    for (SDL_Texture*& t : e.owned) {
        if (!t) continue;
        if (beforeRelease) beforeRelease(t);
        SDL_DestroyTexture(t);
        t = nullptr;
    }
    e.fill = e.outline = TextureRegion{};
}

// Takes over the surface and frees it on every path; a null surface, from a failed render, just
// gives false. `size` is the surface's size, before any scaling by `shrink`.
bool TextCache::Pack(SDL_Surface* surface, TextureRegion& out, glm::vec2& size, SDL_Texture*& owned) {
    if (!surface) return false;
    size = glm::vec2(static_cast<float>(surface->w), static_cast<float>(surface->h));
    bool ok = false;
    // A picture too big even for an empty atlas gets its own texture; emptying the atlas for it
    // would cost every other text its place and still fail.
    if (!atlas->Fits(surface->w, surface->h)) {
        owned = SDL_CreateTextureFromSurface(sdl, surface);
        if (owned) {
            SDL_SetTextureBlendMode(owned, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(owned, SDL_ScaleModeLinear);
            out = TextureRegion{owned, 0.0f, 0.0f, 1.0f, 1.0f, surface->w, surface->h,
                                SDL_Rect{0, 0, surface->w, surface->h}};
            ok = true;
        }
    } else {
        ok = atlas->Add(surface, out);
        if (!ok) {
            // Full: empty it. Every text loses its place and is rasterised again when next drawn.
            if (beforeRelease) beforeRelease(nullptr);
            atlas->Clear();
            for (auto& [owner, other] : entries) {
                // The entry being rasterised is in this map too, so its finished fill is lost when
                // the outline causes the emptying. Textures in `owned` are left alive here; the
                // next Release of that entry destroys them.
                other.fill = other.outline = TextureRegion{};
                other.attempted = false;
            }
            // Tells Rasterise that regions it got earlier in this pass are gone.
            cleared = true;
            ok = atlas->Add(surface, out);
        }
    }
    SDL_FreeSurface(surface);
    return ok;
}

bool TextCache::Rasterise(Entry& e) {
    // With a shrink above 1, Get has made both sizes multiples of it, so these divisions leave no
    // remainder.
    TTF_Font* font = Font(e.pixelSize / shrink);
    if (!font) return false;
    const SDL_Color white{255, 255, 255, 255};
    const bool lines = e.text.find('\n') != std::string::npos;
    const int align = e.alignment == TextAlignment::Left    ? TTF_WRAPPED_ALIGN_LEFT
                      : e.alignment == TextAlignment::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                            : TTF_WRAPPED_ALIGN_CENTER;
    // The wrapped call with width 0 breaks only at newlines; a single line needs neither wrapping
    // nor alignment. The alignment is set before each wrapped render because the font is shared.
    auto render = [&]() -> SDL_Surface* {
        if (!lines) return TTF_RenderUTF8_Blended(font, e.text.c_str(), white);
        TTF_SetFontWrappedAlign(font, align);
        return TTF_RenderUTF8_Blended_Wrapped(font, e.text.c_str(), white, 0);
    };
    // Twice at most: when the atlas was emptied for the outline, the fill lost its place too.
    for (int attempt = 0; attempt < 2; ++attempt) {
        // Drops what the first pass left, including a texture of its own, before both pictures are
        // made again.
        if (attempt > 0) Release(e);
        cleared = false;
        if (!Pack(render(), e.fill, e.size, e.owned[0])) {
            Log::Warning(std::string("cannot draw the text \"") + e.text + "\": " + TTF_GetError());
            return false;
        }
        // The outline's result is not checked: if it fails, its region stays empty and the fill is
        // still used.
        if (e.outlinePixels > 0) {
            TTF_SetFontOutline(font, e.outlinePixels / shrink);
            Pack(render(), e.outline, e.outlineSize, e.owned[1]);
            // The outline width is state of the shared font; left set, the next text of this size
            // would get a thickened fill.
            TTF_SetFontOutline(font, 0);
        }
        if (!cleared) break;
    }
    // Back to canvas pixels, after the loop because Pack writes raw surface sizes in each pass.
    // With shrink 3, a surface 100 wide counts as 300.
    e.size *= static_cast<float>(shrink);
    e.outlineSize *= static_cast<float>(shrink);
    return true;
}

// The pointer is good until EndFrame drops the entry, but its regions can be emptied by a later
// Get that fills the atlas, so draw with them before asking for the next text.
const TextCache::Entry* TextCache::Get(const void* owner, int& renderCount, const std::string& text, int pixelSize,
                                       int outlinePixels, TextAlignment alignment) {
    if (text.empty()) return nullptr;
    pixelSize = pixelSize < kMinPixels ? kMinPixels : pixelSize > kMaxPixels ? kMaxPixels : pixelSize;
    // At most half the glyph size: at 40 pixels, an outline of 30 becomes 20.
    outlinePixels = outlinePixels < 0 ? 0 : outlinePixels > pixelSize / 2 ? pixelSize / 2 : outlinePixels;
    if (shrink > 1) {
        // Whole output pixels, as the text is rasterised; an outline stays at least one.
        const auto output = [this](int canvas) { return std::max(1, (canvas + shrink / 2) / shrink) * shrink; };
        // With shrink 3, a size of 40 becomes (40 + 1) / 3 = 13 output pixels, kept as 39; an
        // outline of 1 becomes 3.
        pixelSize = output(pixelSize);
        outlinePixels = outlinePixels > 0 ? output(outlinePixels) : 0;
    }
    Entry& e = entries[owner];
    e.lastUsed = frame;
    // Compared after clamping and rounding, so sizes that end up equal share the result. A failed
    // attempt counts as a match and gives null without another try until a setting changes or the
    // atlas is emptied.
    if (e.attempted && e.text == text && e.pixelSize == pixelSize && e.outlinePixels == outlinePixels &&
        e.alignment == alignment)
        return e.fill ? &e : nullptr;
    Release(e);
    e.text = text;
    e.pixelSize = pixelSize;
    e.outlinePixels = outlinePixels;
    e.alignment = alignment;
    const bool drawn = Rasterise(e);
    // Set after Rasterise, because emptying the atlas during it resets this flag on the current
    // entry too.
    e.attempted = true;
    if (!drawn) return nullptr;
    ++renderCount;
    ++Service<TextCache::State>::Get().totalRenders;
    return &e;
}

void TextCache::EndFrame() {
    ++frame;
    // Old entries are looked for on every 60th frame only. One last used at frame 10 is past its
    // limit from frame 311 and goes at frame 360.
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
