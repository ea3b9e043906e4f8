#include "engine/render/Renderer.h"

#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/platform/Storage.h"
#include "engine/render/BlendCopy.h"
#include "engine/render/BlendFill.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderable.h"
#include "engine/render/Sprites.h"

namespace engine {
namespace {
// Clamps first, because a value outside 0 to 1 would wrap in the cast to 8 bits. 0.5 becomes 128.
Uint8 Channel(float v) {
    v = v < 0.0f ? 0.0f : v > 1.0f ? 1.0f : v;
    return static_cast<Uint8>(std::lround(v * 255.0f));
}

SDL_BlendMode ToSdl(Renderer::Blend blend) {
    return blend == Renderer::Blend::Additive ? SDL_BLENDMODE_ADD
           : blend == Renderer::Blend::Opaque ? SDL_BLENDMODE_NONE
                                              : SDL_BLENDMODE_BLEND;
}

// Corners of a rectangle [x0,x1] x [y0,y1] in a node's local space, carried to canvas pixels.
template <class ToCanvas>
CanvasQuad Corners(const glm::mat4& m, float x0, float y0, float x1, float y1, ToCanvas&& toCanvas) {
    // The order is (x0,y0), (x1,y0), (x1,y1), (x0,y1): bottom left, bottom right, top right, top
    // left when the node is not turned. IsUpright and DrawQuad rely on it. The final 1 makes the
    // matrix's translation apply.
    const glm::vec4 local[4] = {{x0, y0, 0, 1}, {x1, y0, 0, 1}, {x1, y1, 0, 1}, {x0, y1, 0, 1}};
    CanvasQuad q;
    for (int i = 0; i < 4; ++i) q.corner[i] = toCanvas(glm::vec3(m * local[i]));
    return q;
}

// Separable box blur of an alpha plane, radius r, in place.
void BoxBlur(std::vector<float>& a, int w, int h, int r, std::vector<float>& tmp) {
    // Rows are blurred from a into tmp, then columns from tmp back into a. A running sum adds the
    // value entering the window and drops the one leaving it, so the cost per pixel does not grow
    // with r. Positions past an edge repeat the edge value, so the weights still add up to 1; w
    // and h must be at least 1.
    tmp.assign(a.size(), 0.0f);
    const float inv = 1.0f / static_cast<float>(2 * r + 1);
    for (int y = 0; y < h; ++y) {
        float sum = 0.0f;
        for (int x = -r; x <= r; ++x) sum += a[static_cast<size_t>(y * w + std::clamp(x, 0, w - 1))];
        for (int x = 0; x < w; ++x) {
            tmp[static_cast<size_t>(y * w + x)] = sum * inv;
            sum += a[static_cast<size_t>(y * w + std::min(x + r + 1, w - 1))] -
                   a[static_cast<size_t>(y * w + std::max(x - r, 0))];
        }
    }
    for (int x = 0; x < w; ++x) {
        float sum = 0.0f;
        for (int y = -r; y <= r; ++y) sum += tmp[static_cast<size_t>(std::clamp(y, 0, h - 1) * w + x)];
        for (int y = 0; y < h; ++y) {
            a[static_cast<size_t>(y * w + x)] = sum * inv;
            sum += tmp[static_cast<size_t>(std::min(y + r + 1, h - 1) * w + x)] -
                   tmp[static_cast<size_t>(std::max(y - r, 0) * w + x)];
        }
    }
}
}  // namespace

bool Renderer::InitLibraries(std::string& error) {
    static bool done = false;
    // Only a full success is remembered, so a call after a failure tries again.
    if (done) return true;
    if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0) {
        error = std::string("SDL_image cannot read PNG files: ") + IMG_GetError();
        return false;
    }
    if (!TTF_WasInit() && TTF_Init() != 0) {
        error = std::string("SDL_ttf did not start: ") + TTF_GetError();
        return false;
    }
    done = true;
    return true;
}

namespace {
// Atlas pages of 2048 x 2048 texels (16 MB each, in memory and, with OpenGL, in the driver's), or
// the largest texture the renderer takes; the first page also holds the texts. A sprite bigger than a
// quarter of a page (the backgrounds) keeps a texture of its own, of its own size.
constexpr int kAtlasPage = 2048;
constexpr int kAtlasPages = 4;
// Pages of pictures at their drawn size (software renderer): what one frame shows fits in one.
constexpr int kPicturePages = 2;

int AtlasPageSize(SDL_Renderer* sdl) {
    SDL_RendererInfo info{};
    int size = kAtlasPage;
    if (SDL_GetRendererInfo(sdl, &info) == 0) {
        if (info.max_texture_width > 0) size = std::min(size, info.max_texture_width);
        if (info.max_texture_height > 0) size = std::min(size, info.max_texture_height);
    }
    return size;
}
Renderer::UiWalker uiWalker = nullptr;

bool IsSoftware(SDL_Renderer* sdl) {
    SDL_RendererInfo info{};
    return SDL_GetRendererInfo(sdl, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

// A texture of the picture, ARGB8888, `shrink` times smaller each way (each texel the mean of a
// block of shrink x shrink, as a linear filter takes it at that scale), and whether no texel of it
// is transparent at all (so it can be copied unblended). Converted a band of rows at a time, so that
// a full-screen picture never has a second whole copy beside the decoded file and the texture.
SDL_Texture* TextureOf(SDL_Renderer* sdl, SDL_Surface* picture, int shrink, int access, bool& opaque) {
    opaque = false;
    SDL_Surface* direct = picture->format->palette ? SDL_ConvertSurfaceFormat(picture, SDL_PIXELFORMAT_ARGB8888, 0) : picture;
    if (!direct) return nullptr;
    const int k = std::max(1, shrink), w = direct->w / k, h = direct->h / k;
    SDL_Texture* t = w > 0 && h > 0 ? SDL_CreateTexture(sdl, SDL_PIXELFORMAT_ARGB8888, access, w, h) : nullptr;
    constexpr int kBand = 32;  // rows of the texture at a time
    std::vector<Uint32> source(static_cast<size_t>(direct->w) * kBand * k);
    std::vector<Uint32> band(k > 1 ? static_cast<size_t>(w) * kBand : 0);
    const bool locked = t && SDL_MUSTLOCK(direct) && SDL_LockSurface(direct) == 0;
    opaque = true;
    for (int y = 0; t && y < h; y += kBand) {
        const SDL_Rect rows{0, y, w, std::min(kBand, h - y)};
        const auto* from = static_cast<const Uint8*>(direct->pixels) + static_cast<ptrdiff_t>(y) * k * direct->pitch;
        const bool converted = SDL_ConvertPixels(direct->w, rows.h * k, direct->format->format, from, direct->pitch,
                                                 SDL_PIXELFORMAT_ARGB8888, source.data(), direct->w * 4) == 0;
        Uint32* texels = source.data();
        if (converted && k > 1) {
            texels = band.data();
            const unsigned n = static_cast<unsigned>(k * k);
            for (int row = 0; row < rows.h; ++row)
                for (int col = 0; col < w; ++col) {
                    unsigned sum[4] = {0, 0, 0, 0};
                    for (int dy = 0; dy < k; ++dy)
                        for (int dx = 0; dx < k; ++dx) {
                            const Uint32 p = source[static_cast<size_t>(row * k + dy) * direct->w + col * k + dx];
                            for (int c = 0; c < 4; ++c) sum[c] += (p >> (8 * c)) & 0xffu;
                        }
                    Uint32 out = 0;
                    for (int c = 0; c < 4; ++c) out |= ((sum[c] + n / 2) / n) << (8 * c);
                    band[static_cast<size_t>(row) * w + col] = out;
                }
        }
        if (!converted || SDL_UpdateTexture(t, &rows, texels, (k > 1 ? w : direct->w) * 4) != 0) {
            SDL_DestroyTexture(t);
            t = nullptr;
            break;
        }
        for (int row = 0; opaque && row < rows.h; ++row)
            for (int col = 0; opaque && col < w; ++col)
                opaque = (texels[static_cast<size_t>(row) * (k > 1 ? w : direct->w) + col] >> 24) == 0xffu;
    }
    if (locked) SDL_UnlockSurface(direct);
    if (direct != picture) SDL_FreeSurface(direct);
    return t;
}
// The picture `shrink` times smaller each way (each texel the mean of its block; blocks at the right
// and bottom edges may be partial), ARGB8888; null when SDL fails.
SDL_Surface* ShrunkCopy(SDL_Surface* picture, int shrink) {
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(picture, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!argb) return nullptr;
    const int k = shrink, w = (argb->w + k - 1) / k, h = (argb->h + k - 1) / k;
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (out) {
        SDL_LockSurface(argb);
        SDL_LockSurface(out);
        for (int y = 0; y < h; ++y) {
            auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(out->pixels) + static_cast<ptrdiff_t>(y) * out->pitch);
            for (int x = 0; x < w; ++x) {
                unsigned sum[4] = {0, 0, 0, 0}, n = 0;
                for (int sy = y * k; sy < std::min(y * k + k, argb->h); ++sy) {
                    const auto* from = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) +
                                                                       static_cast<ptrdiff_t>(sy) * argb->pitch);
                    for (int sx = x * k; sx < std::min(x * k + k, argb->w); ++sx, ++n)
                        for (int c = 0; c < 4; ++c) sum[c] += (from[sx] >> (8 * c)) & 0xffu;
                }
                Uint32 texel = 0;
                for (int c = 0; c < 4; ++c) texel |= ((sum[c] + n / 2) / n) << (8 * c);
                row[x] = texel;
            }
        }
        SDL_UnlockSurface(out);
        SDL_UnlockSurface(argb);
    }
    SDL_FreeSurface(argb);
    return out;
}

// How many times smaller than the canvas the output is, when that is a whole number (540 x 960 is
// 2); otherwise 1.
int OutputShrink(SDL_Renderer* sdl) {
    float x = 1.0f, y = 1.0f;
    SDL_RenderGetScale(sdl, &x, &y);
    if (x <= 0.0f || y <= 0.0f) return 1;
    const float inverse = 1.0f / x;
    return x == y && inverse >= 2.0f && inverse == std::floor(inverse) ? static_cast<int>(inverse) : 1;
}
}  // namespace

void Renderer::SetUiWalker(UiWalker walker) { uiWalker = walker; }

Renderer::Renderer(SDL_Renderer* renderer) : sdl(renderer) {
    shrinkLarge = OutputShrink(sdl);
    // SDL's software renderer keeps a texture's texels in a surface; a streaming texture lends them
    // out, so that pictures can be copied straight into the surface drawn into (CopyDirect).
    if (IsSoftware(sdl)) textureAccess = SDL_TEXTUREACCESS_STREAMING;
    MakeAtlas();
    drawList.reserve(1024);
    scratchVertices.reserve(4096);
    scratchIndices.reserve(6144);
    batchVertices.reserve(16384);
    batchIndices.reserve(24576);
    SetPictureCache(true);
}

void Renderer::MakeAtlas() {
    // Pictures are kept at the output's size (see Sprite), so pages shrink with it.
    atlas = std::make_unique<TextureAtlas>(sdl, std::max(AtlasPageSize(sdl) / shrinkLarge, 256), kAtlasPages,
                                           textureAccess);
    text = std::make_unique<TextCache>(sdl, [this](SDL_Texture* gone) { ForgetTexels(gone); }, atlas.get(),
                                       shrinkLarge);
}

void Renderer::ReleasePictures() {
    Flush();
    const bool cached = pictures != nullptr;
    pictures.reset();
    text.reset();
    atlas.reset();
    for (SDL_Texture* t : ownTextures) SDL_DestroyTexture(t);
    ownTextures.clear();
    sprites.clear();
    glows.clear();
    MakeAtlas();
    SetPictureCache(cached);
}

void Renderer::ForgetTexels(SDL_Texture* texture) {
    Flush();
    if (!pictures) return;
    if (texture)
        pictures->Forget(texture);
    else
        pictures->Clear();
}

void Renderer::SetPictureCache(bool on) {
    Flush();
    pictures.reset();
    if (!on || !IsSoftware(sdl)) return;
    // Pages big enough for the widest picture drawn (the canvas at the output's size), 2048 at most.
    int w = kWidth, h = kHeight;
    if (SDL_GetRendererOutputSize(sdl, &w, &h) != 0) w = kWidth, h = kHeight;
    int page = 512;
    while (page < std::max(w, h) && page < kAtlasPage) page *= 2;
    page = std::min(page, AtlasPageSize(sdl));
    pictures = std::make_unique<PictureCache>(sdl, page, kPicturePages, [this] { Flush(); });
}

Renderer::~Renderer() {
    pictures.reset();
    text.reset();
    atlas.reset();
    for (SDL_Texture* t : ownTextures) SDL_DestroyTexture(t);
    if (ownsRenderer && sdl) SDL_DestroyRenderer(sdl);
    if (surface) SDL_FreeSurface(surface);
}

std::unique_ptr<Renderer> Renderer::CreateOffscreen(std::string& error) {
    if (!InitLibraries(error)) return nullptr;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) {
        error = std::string("cannot make a 1080x1920 surface: ") + SDL_GetError();
        return nullptr;
    }
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
    if (!sdl) {
        error = std::string("cannot make a software renderer: ") + SDL_GetError();
        SDL_FreeSurface(surface);
        return nullptr;
    }
    auto r = std::make_unique<Renderer>(sdl);
    // From here the object owns both the surface and the SDL renderer, and its destructor frees
    // them. A set surface is also what allows SavePng and PixelAt to work.
    r->surface = surface;
    r->ownsRenderer = true;
    return r;
}

glm::vec2 Renderer::WorldToCanvas(const glm::vec3& world) const {
    // The camera's position lands in the middle of the canvas. At 100 pixels per unit, a point one
    // unit right of it maps to (640, 960) on the 1080 x 1920 canvas. World z has no effect.
    return {(world.x - viewCentre.x) * pixelsPerUnit + kWidth * 0.5f,
            (world.y - viewCentre.y) * pixelsPerUnit + kHeight * 0.5f};
}

CanvasQuad Renderer::WorldQuad(const glm::mat4& m, float x0, float y0, float x1, float y1) const {
    return Corners(m, x0, y0, x1, y1, [this](const glm::vec3& p) { return WorldToCanvas(p); });
}

CanvasQuad Renderer::UiQuad(const glm::mat4& m, float x0, float y0, float x1, float y1) {
    return Corners(m, x0, y0, x1, y1, [](const glm::vec3& p) { return glm::vec2(p.x, p.y); });
}

SDL_Vertex Renderer::Vertex(glm::vec2 canvas, const glm::vec4& color, float u, float v) const {
    SDL_Vertex out;
    // SDL counts y down from the top, so canvas y = 0 becomes 1920, the bottom edge.
    out.position = SDL_FPoint{canvas.x, static_cast<float>(kHeight) - canvas.y};
    out.color = SDL_Color{Channel(color.r), Channel(color.g), Channel(color.b), Channel(color.a)};
    out.tex_coord = SDL_FPoint{u, v};
    return out;
}

TextureRegion Renderer::Sprite(const std::string& sprite) {
    if (sprite.empty()) return {};
    auto it = sprites.find(sprite);
    if (it != sprites.end()) return it->second;
    TextureRegion region;
    if (Sprites::Exists(sprite)) {
        SDL_Surface* loaded = IMG_Load(Sprites::PathOf(sprite).string().c_str());
        if (!loaded) {
            Log::Warning("sprite \"" + sprite + "\" cannot be loaded: " + IMG_GetError());
        } else {
            // Drawn at a whole fraction of the canvas (540 x 960 is a half), a picture is kept at
            // that size: a quarter of the memory, and big ones are copied 1 to 1.
            const int shrink = shrinkLarge;
            const int page = atlas->PageSize();
            const bool large = static_cast<long long>(loaded->w / shrink) * (loaded->h / shrink) >
                               static_cast<long long>(page) * page / 4;
            SDL_Surface* small = !large && shrink > 1 ? ShrunkCopy(loaded, shrink) : nullptr;
            const bool packed = !large && atlas->Add(small ? small : loaded, region);
            if (small) SDL_FreeSurface(small);
            if (!packed) {
                bool opaque = false;
                SDL_Texture* t = TextureOf(sdl, loaded, shrink, textureAccess, opaque);
                if (t) {
                    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
                    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
                    ownTextures.push_back(t);
                    const int w = loaded->w / shrink, h = loaded->h / shrink;
                    region = TextureRegion{t, 0.0f, 0.0f, 1.0f, 1.0f, w, h, SDL_Rect{0, 0, w, h}, opaque};
                } else {
                    Log::Warning("sprite \"" + sprite + "\" cannot be loaded: " + SDL_GetError());
                }
            }
            SDL_FreeSurface(loaded);
        }
    }
    sprites.emplace(sprite, region);
    return region;
}

TextureRegion Renderer::Glow(const std::string& sprite, float& paddingPixels) {
    auto it = glows.find(sprite);
    if (it != glows.end()) {
        paddingPixels = it->second.padding;
        return it->second.region;
    }
    // Stays empty with padding 0 if a later step fails, and is cached like that, so the work is
    // not tried again for this sprite.
    GlowEntry entry{TextureRegion{}, 0.0f};
    SDL_Surface* loaded = Sprites::Exists(sprite) ? IMG_Load(Sprites::PathOf(sprite).string().c_str()) : nullptr;
    SDL_Surface* src = loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
    if (loaded) SDL_FreeSurface(loaded);
    if (src) {
        // The border is a quarter of the longer side, at least 8 pixels, to give the blur room. A
        // 100 x 60 sprite gets 25 on each side and a 150 x 110 glow.
        const int pad = std::max(8, static_cast<int>(0.25f * static_cast<float>(std::max(src->w, src->h))));
        const int w = src->w + 2 * pad, h = src->h + 2 * pad;
        std::vector<float> alpha(static_cast<size_t>(w * h), 0.0f), tmp;
        SDL_LockSurface(src);
        for (int y = 0; y < src->h; ++y) {
            // Rows are found through pitch, since a surface may have unused bytes after a row's
            // last pixel. In ARGB8888 the alpha is the top 8 bits, hence the shift by 24.
            const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(src->pixels) + y * src->pitch);
            for (int x = 0; x < src->w; ++x)
                alpha[static_cast<size_t>((y + pad) * w + x + pad)] = static_cast<float>(row[x] >> 24) / 255.0f;
        }
        SDL_UnlockSurface(src);
        // Two box passes give a softer falloff than one. Together they reach at most four fifths
        // of the border: 2 x 10 = 20 of 25 pixels in the example, so the glow fades out before the
        // picture's edge.
        BoxBlur(alpha, w, h, pad * 2 / 5, tmp);
        BoxBlur(alpha, w, h, pad * 2 / 5, tmp);
        SDL_Surface* glow = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        if (glow) {
            SDL_LockSurface(glow);
            for (int y = 0; y < h; ++y) {
                auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(glow->pixels) + y * glow->pitch);
                for (int x = 0; x < w; ++x) {
                    // Tripling makes up for the blur thinning the alpha out: 0.2 becomes 0.6, and
                    // anything from a third up is fully opaque. The colour is plain white, so the
                    // vertex colour alone decides the tint.
                    float a = std::min(1.0f, alpha[static_cast<size_t>(y * w + x)] * 3.0f);
                    row[x] = (static_cast<Uint32>(std::lround(a * 255.0f)) << 24) | 0x00ffffffu;
                }
            }
            SDL_UnlockSurface(glow);
            // The padding is reported only with a usable region; callers need it to enlarge the
            // quad around the sprite.
            if (atlas->Add(glow, entry.region)) entry.padding = static_cast<float>(pad);
            SDL_FreeSurface(glow);
        }
        SDL_FreeSurface(src);
    }
    glows.emplace(sprite, entry);
    paddingPixels = entry.padding;
    return entry.region;
}

void Renderer::SetBlend(SDL_Texture* texture, Blend blend) {
    // Geometry without a texture takes its blend mode from the renderer's draw state instead of
    // from a texture.
    if (texture)
        SDL_SetTextureBlendMode(texture, ToSdl(blend));
    else
        SDL_SetRenderDrawBlendMode(sdl, ToSdl(blend));
}

namespace {
// SDL's software renderer (offscreen screenshots) maps a large texture wrongly across a triangle
// several hundred pixels big, tearing big panels apart (a huge one can crash it). Turned quads are
// drawn as a grid of pieces at most this many canvas pixels across (up to 8 x 8 pieces, on the
// stack: nothing is allocated). Unrotated quads are copied as rectangles and need no pieces.
constexpr float kMaxPiece = 256.0f;
constexpr int kMaxPieces = 8;

// Unrotated and unmirrored on the canvas: SDL copies such a quad as one rectangle.
bool IsUpright(const CanvasQuad& q) {
    // The comparisons are exact, so the slightest turn sends a quad down the triangle path. The
    // last two also reject mirrored quads and those without width or height.
    return q.corner[0].y == q.corner[1].y && q.corner[3].y == q.corner[2].y && q.corner[0].x == q.corner[3].x &&
           q.corner[1].x == q.corner[2].x && q.corner[1].x > q.corner[0].x && q.corner[3].y > q.corner[0].y;
}
}  // namespace

void Renderer::DrawQuad(const TextureRegion& region, const CanvasQuad& quad, const glm::vec4& color, Blend blend,
                        const UvRect& uv) {
    if (color.a <= 0.0f) return;
    int nx = 1, ny = 1;
    const CanvasQuad& q = quad;
    // SDL copies a rectangle from whole texels: one less than a texel across (a nearly empty fill
    // bar) would come out as a plain block of colour, so such a quad is filled as triangles.
    const bool sliver = region && (std::abs(uv.u1 - uv.u0) * static_cast<float>(region.width) < 1.0f ||
                                   std::abs(uv.v1 - uv.v0) * static_cast<float>(region.height) < 1.0f);
    const bool copy = IsUpright(quad) && !sliver;
    // Copied straight into the surface when it can be (the clear is settled there, from the pixels
    // it covers); otherwise SDL draws it.
    if (copy && pictures && blend != Blend::Additive &&
        (region ? DrawCached(region, quad, color, uv) : FillDirect(quad, color)))
        return;
    if (clearPending) SettleClear(copy && region.opaque && color.a >= 1.0f && blend != Blend::Additive && quad.corner[0].x <= 0.0f &&
                                  quad.corner[0].y <= 0.0f && quad.corner[2].x >= kWidth && quad.corner[2].y >= kHeight);
    if (!copy) {
        const float w =
            std::max(glm::length(quad.corner[1] - quad.corner[0]), glm::length(quad.corner[2] - quad.corner[3]));
        const float h =
            std::max(glm::length(quad.corner[3] - quad.corner[0]), glm::length(quad.corner[2] - quad.corner[1]));
        nx = std::clamp(static_cast<int>(std::ceil(w / kMaxPiece)), 1, kMaxPieces);
        ny = std::clamp(static_cast<int>(std::ceil(h / kMaxPiece)), 1, kMaxPieces);
    }
    // Rows from the top of the picture down, each from its left. A piece to be copied is (top left,
    // top right, bottom right), (top left, bottom right, bottom left), the order SDL's software
    // renderer takes for a rectangle; otherwise (top left, top right, bottom left), (top right,
    // bottom right, bottom left), which it fills as triangles.
    SDL_Vertex v[(kMaxPieces + 1) * (kMaxPieces + 1)];
    int idx[kMaxPieces * kMaxPieces * 6];
    for (int j = 0; j <= ny; ++j) {
        const float t = static_cast<float>(j) / static_cast<float>(ny);
        const glm::vec2 left = glm::mix(q.corner[3], q.corner[0], t);
        const glm::vec2 right = glm::mix(q.corner[2], q.corner[1], t);
        const float tv = region.V(uv.v1 + (uv.v0 - uv.v1) * t);
        for (int i = 0; i <= nx; ++i) {
            const float s = static_cast<float>(i) / static_cast<float>(nx);
            v[j * (nx + 1) + i] = Vertex(glm::mix(left, right, s), color, region.U(uv.u0 + (uv.u1 - uv.u0) * s), tv);
        }
    }
    int n = 0;
    for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i) {
            const int a = j * (nx + 1) + i, b = a + 1, c = a + nx + 2, d = a + nx + 1;
            if (copy)
                for (int corner : {a, b, c, a, c, d}) idx[n++] = corner;
            else
                for (int corner : {a, b, d, b, c, d}) idx[n++] = corner;
        }
    if (blend == Blend::Alpha && region.opaque && color.a >= 1.0f) blend = Blend::Opaque;
    if (copy) ChooseFilter(region, quad, uv);
    Emit(region.texture, blend, v, (nx + 1) * (ny + 1), idx, n);
}

void Renderer::ChooseFilter(const TextureRegion& region, const CanvasQuad& quad, const UvRect& uv) {
    // Only a picture with a texture of its own (a background): atlas pages are shared.
    if (!region.texture || std::find(ownTextures.begin(), ownTextures.end(), region.texture) == ownTextures.end())
        return;
    // Each texel on exactly one output pixel (a whole-canvas picture kept at the output's size):
    // the nearest texel is what the linear filter gives there too, for a fraction of the work on a
    // GPU that is emulated.
    const auto whole = [](float v) { return std::abs(v - std::round(v)) < 1e-3f; };
    const float x0 = quad.corner[3].x * outputScaleX, x1 = quad.corner[1].x * outputScaleX;
    const float y0 = quad.corner[3].y * outputScaleY, y1 = quad.corner[1].y * outputScaleY;
    const float texelsW = std::abs(uv.u1 - uv.u0) * static_cast<float>(region.width);
    const float texelsH = std::abs(uv.v1 - uv.v0) * static_cast<float>(region.height);
    const bool exact = whole(x0) && whole(y0) && std::abs(x1 - x0 - texelsW) < 1e-3f && std::abs(y0 - y1 - texelsH) < 1e-3f;
    const SDL_ScaleMode want = exact ? SDL_ScaleModeNearest : SDL_ScaleModeLinear;
    SDL_ScaleMode now = SDL_ScaleModeLinear;
    if (SDL_GetTextureScaleMode(region.texture, &now) != 0 || now == want) return;
    // The filter is the texture's, set at once: what was drawn with it before must be sent first.
    Flush();
    SDL_RenderFlush(sdl);
    SDL_SetTextureScaleMode(region.texture, want);
}

bool Renderer::DrawCached(const TextureRegion& region, const CanvasQuad& quad, const glm::vec4& color,
                          const UvRect& uv) {
    // The texels SDL's software renderer takes for a copy from its top left and bottom right
    // corners (its own arithmetic, in its order), and the output pixels it covers.
    const SDL_Vertex tl = Vertex(quad.corner[3], color, region.U(uv.u0), region.V(uv.v1));
    const SDL_Vertex br = Vertex(quad.corner[1], color, region.U(uv.u1), region.V(uv.v0));
    if (br.tex_coord.x <= tl.tex_coord.x || br.tex_coord.y <= tl.tex_coord.y) return false;  // mirrored
    int texW = 0, texH = 0;
    SDL_QueryTexture(region.texture, nullptr, nullptr, &texW, &texH);
    SDL_Rect texels;
    texels.x = static_cast<int>(tl.tex_coord.x * static_cast<float>(texW));
    texels.y = static_cast<int>(tl.tex_coord.y * static_cast<float>(texH));
    texels.w = static_cast<int>(br.tex_coord.x * static_cast<float>(texW) - static_cast<float>(texels.x));
    texels.h = static_cast<int>(br.tex_coord.y * static_cast<float>(texH) - static_cast<float>(texels.y));
    // The size is rounded from the quad's size alone, so that a picture moving by fractions of a
    // pixel keeps its size (and its place in the cache).
    const int w = static_cast<int>(std::lround((br.position.x - tl.position.x) * outputScaleX));
    const int h = static_cast<int>(std::lround((br.position.y - tl.position.y) * outputScaleY));
    const int x = static_cast<int>(tl.position.x * outputScaleX), y = static_cast<int>(tl.position.y * outputScaleY);
    if (texels.w <= 0 || texels.h <= 0 || w <= 0 || h <= 0) return false;
    // The tint and alpha are applied by the copy, as SDL applies them after stretching.
    const SDL_Color tint = tl.color;
    const bool opaque = region.opaque && tint.a == 255;
    const bool sameSize = w == texels.w && h == texels.h;
    const TextureRegion cached = sameSize || w > pictures->PageSize() || h > pictures->PageSize()
                                     ? TextureRegion{}
                                     : pictures->Find(PictureCache::Key{region.texture, texels, w, h});
    // Already the size it is drawn at, or a size met once: copied as it is, stretched for this once
    // (by SDL when it cannot be copied straight).
    if (!cached) return CopyDirect(region.texture, texels, x, y, w, h, tint, opaque);
    if (CopyDirect(cached.texture, cached.texels, x, y, w, h, tint, opaque)) return true;
    // Corners that SDL turns back into exactly these output pixels (half a pixel inside each edge).
    const auto place = [](int pixel, float scale) { return (static_cast<float>(pixel) + (pixel >= 0 ? 0.5f : -0.5f)) / scale; };
    const float x0 = place(x, outputScaleX), y0 = place(y, outputScaleY);
    const float x1 = x0 + (static_cast<float>(w) + 0.5f) / outputScaleX;
    const float y1 = y0 + (static_cast<float>(h) + 0.5f) / outputScaleY;
    const SDL_Vertex v[4] = {{{x0, y0}, tint, {cached.u0, cached.v0}},
                             {{x1, y0}, tint, {cached.u1, cached.v0}},
                             {{x1, y1}, tint, {cached.u1, cached.v1}},
                             {{x0, y1}, tint, {cached.u0, cached.v1}}};
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    Emit(cached.texture, opaque ? Blend::Opaque : Blend::Alpha, v, 4, idx, 6);
    return true;
}

bool Renderer::CopyDirect(SDL_Texture* texture, const SDL_Rect& texels, int x, int y, int w, int h, SDL_Color tint,
                          bool opaque) {
    if (!fillTarget) return false;
    // Only a streaming texture lends its texels (the software renderer's own, at no cost); a
    // stretch is SDL's linear one, so only for a texture SDL would filter so.
    const bool stretched = w != texels.w || h != texels.h;
    int access = SDL_TEXTUREACCESS_STATIC;
    SDL_ScaleMode filter = SDL_ScaleModeNearest;
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_QueryTexture(texture, nullptr, &access, nullptr, nullptr) != 0 || access != SDL_TEXTUREACCESS_STREAMING ||
        (stretched && (SDL_GetTextureScaleMode(texture, &filter) != 0 || filter != SDL_ScaleModeLinear)) ||
        SDL_LockTexture(texture, &texels, &pixels, &pitch) != 0)
        return false;
    Texels from{static_cast<const Uint32*>(pixels), pitch, texels.w, texels.h};
    SDL_Surface* scaled = nullptr;
    if (stretched) {
        // As SDL does before blending a scaled copy: stretched into a picture of its own.
        SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(pixels, texels.w, texels.h, 32, pitch, SDL_PIXELFORMAT_ARGB8888);
        scaled = source ? SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888) : nullptr;
        const bool done = scaled && SDL_SoftStretchLinear(source, nullptr, scaled, nullptr) == 0;
        SDL_FreeSurface(source);
        if (!done) {
            SDL_FreeSurface(scaled);
            SDL_UnlockTexture(texture);
            return false;
        }
        from = Texels{static_cast<const Uint32*>(scaled->pixels), scaled->pitch, w, h};
    }
    // A picture covering every output pixel, opaquely, leaves nothing of the clear to see.
    if (clearPending) SettleClear(opaque && x <= 0 && y <= 0 && x + w >= fillTarget->w && y + h >= fillTarget->h);
    Flush();
    SDL_RenderFlush(sdl);
    const bool done = BlendCopy(from, fillTarget, x, y, tint, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_FreeSurface(scaled);
    SDL_UnlockTexture(texture);
    return done;
}

bool Renderer::FillDirect(const CanvasQuad& quad, const glm::vec4& color) {
    if (!fillTarget) return false;
    if (clearPending) SettleClear(false);
    // The output rectangle as SDL's software renderer makes it of a filled quad.
    const SDL_Vertex tl = Vertex(quad.corner[3], color, 0.0f, 0.0f);
    const SDL_Vertex br = Vertex(quad.corner[1], color, 0.0f, 0.0f);
    const float w = br.position.x - tl.position.x, h = br.position.y - tl.position.y;
    if (w == 0.0f || h == 0.0f) return true;
    const SDL_Rect rect{static_cast<int>(tl.position.x * outputScaleX), static_cast<int>(tl.position.y * outputScaleY),
                        std::max(static_cast<int>(w * outputScaleX), 1), std::max(static_cast<int>(h * outputScaleY), 1)};
    Flush();
    SDL_RenderFlush(sdl);
    return BlendFill(fillTarget, rect, tl.color);
}

void Renderer::SettleClear(bool coveredWhole) {
    clearPending = false;
    // An opaque picture over the whole canvas, drawn first, leaves nothing of the clear to see.
    if (coveredWhole && wholeOutput) return;
    Flush();
    SDL_RenderClear(sdl);
}

void Renderer::DrawScratch(SDL_Texture* texture, Blend blend) {
    if (!scratchVertices.empty() && !scratchIndices.empty())
        Emit(texture, blend, scratchVertices.data(), static_cast<int>(scratchVertices.size()), scratchIndices.data(),
             static_cast<int>(scratchIndices.size()));
    // Cleared even when nothing was sent, so leftovers never reach the next caller. The capacity
    // stays for reuse.
    scratchVertices.clear();
    scratchIndices.clear();
}

void Renderer::Emit(SDL_Texture* texture, Blend blend, const SDL_Vertex* v, int vertexCount, const int* idx,
                    int indexCount) {
    if (vertexCount <= 0 || indexCount <= 0) return;
    if (clearPending) SettleClear(false);
    if (!batchVertices.empty() && (texture != batchTexture || blend != batchBlend)) Flush();
    batchTexture = texture;
    batchBlend = blend;
    const int base = static_cast<int>(batchVertices.size());
    batchVertices.insert(batchVertices.end(), v, v + vertexCount);
    for (int i = 0; i < indexCount; ++i) batchIndices.push_back(base + idx[i]);
}

// Must run before anything is drawn directly through the SDL renderer, or the waiting triangles
// would land on top of it.
void Renderer::Flush() {
    if (batchVertices.empty()) return;
    SetBlend(batchTexture, batchBlend);
    Submit(batchTexture, batchVertices.data(), static_cast<int>(batchVertices.size()), batchIndices.data(),
           static_cast<int>(batchIndices.size()));
    // The blend mode stays on the texture or the renderer after the call, so it is put back to
    // alpha for whoever uses it next.
    if (batchBlend != Blend::Alpha) SetBlend(batchTexture, Blend::Alpha);
    batchVertices.clear();
    batchIndices.clear();
}

void Renderer::Submit(SDL_Texture* texture, const SDL_Vertex* v, int vertexCount, const int* idx, int indexCount) {
    // The first call of a frame is not a switch: textures A, B, A count as 3 draw calls and 2
    // switches.
    if (counts.drawCalls > 0 && texture != lastTexture) ++counts.textureSwitches;
    ++counts.drawCalls;
    lastTexture = texture;
    SDL_RenderGeometry(sdl, texture, v, vertexCount, idx, indexCount);
}

void Renderer::DrawFrame() {
    counts = DrawCounts{};
    fillTarget = nullptr;
    wholeOutput = false;
    SDL_RenderGetScale(sdl, &outputScaleX, &outputScaleY);
    if (outputScaleX <= 0.0f || outputScaleY <= 0.0f) outputScaleX = outputScaleY = 1.0f;
    // Pictures are kept at the output's size when that is the canvas's by a whole fraction; when
    // the output changes they are loaded again.
    const int shrink = OutputShrink(sdl);
    if (shrink != shrinkLarge) {
        shrinkLarge = shrink;
        ReleasePictures();
    }
    // The canvas fills the output exactly (no bars beside it), at its top left: an opaque picture
    // over the whole canvas then leaves nothing of a clear to see.
    SDL_Rect viewport{};
    int outW = 0, outH = 0;
    SDL_RenderGetViewport(sdl, &viewport);
    wholeOutput = SDL_GetRendererOutputSize(sdl, &outW, &outH) == 0 && viewport.x == 0 && viewport.y == 0 &&
                  static_cast<int>(std::lround(kWidth * outputScaleX)) == outW &&
                  static_cast<int>(std::lround(kHeight * outputScaleY)) == outH && !SDL_RenderIsClipEnabled(sdl);
    if (pictures) {
        pictures->NextFrame();
        // Plain translucent rectangles are blended straight into the surface SDL draws into.
        if (wholeOutput) fillTarget = surface ? surface : SDL_GetWindowSurface(SDL_RenderGetWindow(sdl));
    }
    Camera* cam = Camera::Main();
    viewCentre = cam ? cam->GetNode().Position() : glm::vec3(0.0f);
    pixelsPerUnit = cam ? cam->PixelsPerUnit() : kHeight * 0.5f / 9.6f;
    const glm::vec4 bg = cam ? cam->backgroundColor : glm::vec4(0, 0, 0, 1);
    SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(sdl, Channel(bg.r), Channel(bg.g), Channel(bg.b), 255);
    clearPending = true;  // cleared before the first thing drawn, unless that covers the canvas
    DrawWorld();
    DrawUi();
    if (clearPending) SettleClear(false);
    Flush();
    text->EndFrame();
    lastCounts = counts;
}

void Renderer::DrawWorld() {
    const auto& active = Renderable::Active();
    // Sorting works on a copy, which leaves the registry's own order alone and keeps the loop
    // valid if a Draw enables or disables something. The copy holds plain pointers, so no
    // renderable may be destroyed while the list is drawn.
    drawList.assign(active.begin(), active.end());
    std::sort(drawList.begin(), drawList.end(), [](const Renderable* a, const Renderable* b) {
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        // Creation order settles equal sorting orders; std::sort does not keep ties in place, so
        // without it overlapping sprites could swap between frames.
        return a->CreationOrder() < b->CreationOrder();
    });
    for (Renderable* r : drawList) r->Draw(*this, 1.0f);
}

void Renderer::DrawUi() {
    if (uiWalker) uiWalker(*this);
}

void Renderer::Present() {
    if (!measurePresent) {
        SDL_RenderPresent(sdl);
        return;
    }
    SDL_RenderFlush(sdl);
    if (glFinish) glFinish();
    const Uint64 start = SDL_GetPerformanceCounter();
    SDL_RenderPresent(sdl);
    lastPresentMs = static_cast<double>(SDL_GetPerformanceCounter() - start) * 1000.0 /
                    static_cast<double>(SDL_GetPerformanceFrequency());
}

void Renderer::SetMeasurePresent(bool on) {
    measurePresent = on;
    glFinish = nullptr;
    SDL_RendererInfo info{};
    if (on && SDL_GetRendererInfo(sdl, &info) == 0 && info.name && std::string_view(info.name).starts_with("opengl"))
        glFinish = reinterpret_cast<void (*)()>(SDL_GL_GetProcAddress("glFinish"));
}

bool Renderer::SavePng(const std::string& path, std::string& error) const {
    if (!surface) {
        error = "only an offscreen renderer writes PNG files";
        return false;
    }
    SDL_RenderFlush(sdl);
    // Written beside the file and renamed over it: an existing file is replaced whole or not at all.
    std::string why;
    const bool ok = Storage::ReplaceFile(path, [this](const std::filesystem::path& temp, std::string& e) {
        if (IMG_SavePNG(surface, temp.c_str()) == 0) return true;
        e = IMG_GetError();
        return false;
    }, why);
    if (!ok) error = "cannot write " + path + ": " + why;
    return ok;
}

glm::vec4 Renderer::PixelAt(int x, int y) const {
    // A renderer without a surface and a position off the canvas both give transparent black. y
    // counts from the bottom as elsewhere on the canvas, so y = 0 reads the surface's last row,
    // 1919.
    if (!surface || x < 0 || y < 0 || x >= kWidth || y >= kHeight) return glm::vec4(0.0f);
    SDL_RenderFlush(sdl);
    SDL_LockSurface(surface);
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) +
                                                      (kHeight - 1 - y) * surface->pitch);
    Uint8 r, g, b, a;
    SDL_GetRGBA(row[x], surface->format, &r, &g, &b, &a);
    SDL_UnlockSurface(surface);
    return glm::vec4(r, g, b, a) / 255.0f;
}

}  // namespace engine
