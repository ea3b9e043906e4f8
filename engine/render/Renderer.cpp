#include "engine/render/Renderer.h"

#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderable.h"
#include "engine/render/Sprites.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "engine/ui/UITree.h"

namespace engine {
namespace {
Uint8 Channel(float v) {
    v = v < 0.0f ? 0.0f : v > 1.0f ? 1.0f : v;
    return static_cast<Uint8>(std::lround(v * 255.0f));
}

SDL_BlendMode ToSdl(Renderer::Blend blend) {
    return blend == Renderer::Blend::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
}

// Corners of a rectangle [x0,x1] x [y0,y1] in a node's local space, carried to canvas pixels.
template <class ToCanvas>
CanvasQuad Corners(const glm::mat4& m, float x0, float y0, float x1, float y1, ToCanvas&& toCanvas) {
    const glm::vec4 local[4] = {{x0, y0, 0, 1}, {x1, y0, 0, 1}, {x1, y1, 0, 1}, {x0, y1, 0, 1}};
    CanvasQuad q;
    for (int i = 0; i < 4; ++i) q.corner[i] = toCanvas(glm::vec3(m * local[i]));
    return q;
}

// Separable box blur of an alpha plane, radius r, in place.
void BoxBlur(std::vector<float>& a, int w, int h, int r, std::vector<float>& tmp) {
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

Renderer::Renderer(SDL_Renderer* renderer) : sdl(renderer), text(std::make_unique<TextCache>(renderer)) {
    drawList.reserve(1024);
    vertices.reserve(4096);
    indices.reserve(6144);
}

Renderer::~Renderer() {
    text.reset();
    for (auto& [name, t] : textures)
        if (t) SDL_DestroyTexture(t);
    for (auto& [name, g] : glows)
        if (g.texture) SDL_DestroyTexture(g.texture);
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
    r->surface = surface;
    r->ownsRenderer = true;
    return r;
}

glm::vec2 Renderer::WorldToCanvas(const glm::vec3& world) const {
    return {(world.x - viewCentre.x) * pixelsPerUnit + kWidth * 0.5f,
            (world.y - viewCentre.y) * pixelsPerUnit + kHeight * 0.5f};
}

CanvasQuad Renderer::WorldQuad(const glm::mat4& m, float x0, float y0, float x1, float y1) const {
    return Corners(m, x0, y0, x1, y1, [this](const glm::vec3& p) { return WorldToCanvas(p); });
}

SDL_Vertex Renderer::Vertex(glm::vec2 canvas, const glm::vec4& color, float u, float v) const {
    SDL_Vertex out;
    out.position = SDL_FPoint{canvas.x, static_cast<float>(kHeight) - canvas.y};
    out.color = SDL_Color{Channel(color.r), Channel(color.g), Channel(color.b), Channel(color.a)};
    out.tex_coord = SDL_FPoint{u, v};
    return out;
}

SDL_Texture* Renderer::Texture(const std::string& sprite) {
    if (sprite.empty()) return nullptr;
    auto it = textures.find(sprite);
    if (it != textures.end()) return it->second;
    SDL_Texture* t = nullptr;
    if (Sprites::Exists(sprite)) {
        t = IMG_LoadTexture(sdl, Sprites::PathOf(sprite).string().c_str());
        if (!t) {
            Log::Warning("sprite \"" + sprite + "\" cannot be loaded: " + IMG_GetError());
        } else {
            SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
        }
    }
    textures.emplace(sprite, t);
    return t;
}

SDL_Texture* Renderer::GlowTexture(const std::string& sprite, float& paddingPixels) {
    auto it = glows.find(sprite);
    if (it != glows.end()) {
        paddingPixels = it->second.padding;
        return it->second.texture;
    }
    GlowEntry entry{nullptr, 0.0f};
    SDL_Surface* loaded = Sprites::Exists(sprite) ? IMG_Load(Sprites::PathOf(sprite).string().c_str()) : nullptr;
    SDL_Surface* src = loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
    if (loaded) SDL_FreeSurface(loaded);
    if (src) {
        const int pad = std::max(8, static_cast<int>(0.25f * static_cast<float>(std::max(src->w, src->h))));
        const int w = src->w + 2 * pad, h = src->h + 2 * pad;
        std::vector<float> alpha(static_cast<size_t>(w * h), 0.0f), tmp;
        SDL_LockSurface(src);
        for (int y = 0; y < src->h; ++y) {
            const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(src->pixels) + y * src->pitch);
            for (int x = 0; x < src->w; ++x)
                alpha[static_cast<size_t>((y + pad) * w + x + pad)] = static_cast<float>(row[x] >> 24) / 255.0f;
        }
        SDL_UnlockSurface(src);
        BoxBlur(alpha, w, h, pad * 2 / 5, tmp);
        BoxBlur(alpha, w, h, pad * 2 / 5, tmp);
        SDL_Surface* glow = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        if (glow) {
            SDL_LockSurface(glow);
            for (int y = 0; y < h; ++y) {
                auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(glow->pixels) + y * glow->pitch);
                for (int x = 0; x < w; ++x) {
                    float a = std::min(1.0f, alpha[static_cast<size_t>(y * w + x)] * 3.0f);
                    row[x] = (static_cast<Uint32>(std::lround(a * 255.0f)) << 24) | 0x00ffffffu;
                }
            }
            SDL_UnlockSurface(glow);
            entry.texture = SDL_CreateTextureFromSurface(sdl, glow);
            if (entry.texture) {
                SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
                SDL_SetTextureScaleMode(entry.texture, SDL_ScaleModeLinear);
            }
            entry.padding = static_cast<float>(pad);
            SDL_FreeSurface(glow);
        }
        SDL_FreeSurface(src);
    }
    glows.emplace(sprite, entry);
    paddingPixels = entry.padding;
    return entry.texture;
}

void Renderer::SetBlend(SDL_Texture* texture, Blend blend) {
    if (texture)
        SDL_SetTextureBlendMode(texture, ToSdl(blend));
    else
        SDL_SetRenderDrawBlendMode(sdl, ToSdl(blend));
}

namespace {
// SDL's software renderer (offscreen screenshots) maps a large texture wrongly across a triangle
// several hundred pixels big, tearing big panels apart. Quads are drawn as a grid of pieces at most
// this many canvas pixels across (up to 8 x 8 pieces, on the stack: nothing is allocated).
constexpr float kMaxPiece = 256.0f;
constexpr int kMaxPieces = 8;
}  // namespace

void Renderer::DrawQuad(SDL_Texture* texture, const CanvasQuad& quad, const glm::vec4& color, Blend blend,
                        const UvRect& uv) {
    if (color.a <= 0.0f) return;
    SetBlend(texture, blend);
    const float w = std::max(glm::length(quad.corner[1] - quad.corner[0]), glm::length(quad.corner[2] - quad.corner[3]));
    const float h = std::max(glm::length(quad.corner[3] - quad.corner[0]), glm::length(quad.corner[2] - quad.corner[1]));
    const int nx = std::clamp(static_cast<int>(std::ceil(w / kMaxPiece)), 1, kMaxPieces);
    const int ny = std::clamp(static_cast<int>(std::ceil(h / kMaxPiece)), 1, kMaxPieces);
    SDL_Vertex v[(kMaxPieces + 1) * (kMaxPieces + 1)];
    int idx[kMaxPieces * kMaxPieces * 6];
    for (int j = 0; j <= ny; ++j) {
        const float t = static_cast<float>(j) / static_cast<float>(ny);
        const glm::vec2 left = glm::mix(quad.corner[0], quad.corner[3], t);
        const glm::vec2 right = glm::mix(quad.corner[1], quad.corner[2], t);
        for (int i = 0; i <= nx; ++i) {
            const float s = static_cast<float>(i) / static_cast<float>(nx);
            v[j * (nx + 1) + i] = Vertex(glm::mix(left, right, s), color, uv.u0 + (uv.u1 - uv.u0) * s,
                                         uv.v0 + (uv.v1 - uv.v0) * t);
        }
    }
    int n = 0;
    for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i) {
            const int a = j * (nx + 1) + i, b = a + 1, c = a + nx + 2, d = a + nx + 1;
            for (int corner : {a, b, c, a, c, d}) idx[n++] = corner;
        }
    Submit(texture, v, (nx + 1) * (ny + 1), idx, n);
    if (blend != Blend::Alpha) SetBlend(texture, Blend::Alpha);
}

void Renderer::DrawScratch(SDL_Texture* texture, Blend blend) {
    if (!vertices.empty() && !indices.empty()) {
        SetBlend(texture, blend);
        Submit(texture, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
               static_cast<int>(indices.size()));
        if (blend != Blend::Alpha) SetBlend(texture, Blend::Alpha);
    }
    vertices.clear();
    indices.clear();
}

void Renderer::Submit(SDL_Texture* texture, const SDL_Vertex* v, int vertexCount, const int* idx, int indexCount) {
    if (counts.drawCalls > 0 && texture != lastTexture) ++counts.textureSwitches;
    ++counts.drawCalls;
    lastTexture = texture;
    SDL_RenderGeometry(sdl, texture, v, vertexCount, idx, indexCount);
}

void Renderer::DrawFrame() {
    counts = DrawCounts{};
    Camera* cam = Camera::Main();
    viewCentre = cam ? cam->GetNode().Position() : glm::vec3(0.0f);
    pixelsPerUnit = cam ? cam->PixelsPerUnit() : kHeight * 0.5f / 9.6f;
    const glm::vec4 bg = cam ? cam->backgroundColor : glm::vec4(0, 0, 0, 1);
    SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(sdl, Channel(bg.r), Channel(bg.g), Channel(bg.b), 255);
    SDL_RenderClear(sdl);
    DrawWorld();
    DrawUi();
    text->EndFrame();
    lastCounts = counts;
}

void Renderer::DrawWorld() {
    const auto& active = Renderable::Active();
    drawList.assign(active.begin(), active.end());
    std::sort(drawList.begin(), drawList.end(), [](const Renderable* a, const Renderable* b) {
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return a->CreationOrder() < b->CreationOrder();
    });
    for (Renderable* r : drawList) r->Draw(*this);
}

void Renderer::DrawUi() {
    auto toCanvas = [](const glm::vec3& p) { return glm::vec2(p.x, p.y); };
    UITree::Walk([&](const UIVisit& v) {
        UIImage* image = nullptr;
        UIText* label = nullptr;
        Button* button = nullptr;
        for (const auto& c : v.entity.Components()) {
            if (!c->IsEnabled()) continue;
            if (!image) image = dynamic_cast<UIImage*>(c.get());
            if (!label) label = dynamic_cast<UIText*>(c.get());
            if (!button) button = dynamic_cast<Button*>(c.get());
        }
        if (v.alpha <= 0.0f) return;
        const glm::mat4 m = v.entity.GetNode().LocalToWorld();
        if (image) {
            glm::vec4 color = image->color * (button ? button->StateTint() : glm::vec4(1.0f));
            color.a *= v.alpha;
            const glm::vec2 size = image->RectSize();
            const float fill = std::clamp(image->fillAmount, 0.0f, 1.0f);
            SDL_Texture* tex = Texture(image->sprite);
            if (color.a > 0.0f && fill > 0.0f && (tex || image->sprite.empty())) {
                const float x0 = -size.x * 0.5f, x1 = x0 + size.x * fill;
                UvRect uv;
                uv.u1 = fill;
                DrawQuad(tex, Corners(m, x0, -size.y * 0.5f, x1, size.y * 0.5f, toCanvas), color, Blend::Alpha, uv);
            }
        }
        if (label && !label->text.empty()) {
            const int px = static_cast<int>(std::lround(label->fontSize));
            const int outline = static_cast<int>(std::lround(label->outline));
            const TextCache::Entry* e =
                text->Get(label, label->MutableRenderCount(), label->text, px, outline, label->alignment);
            if (!e) return;
            glm::vec4 color = label->color;
            color.a *= v.alpha;
            // The text's box: aligned inside the label's rectangle, or at the node without one.
            const float half = label->size.x * 0.5f;
            float x0 = label->alignment == TextAlignment::Left    ? -half
                       : label->alignment == TextAlignment::Right ? half - e->size.x
                                                                  : -e->size.x * 0.5f;
            const float y0 = -e->size.y * 0.5f;
            if (e->outline) {
                glm::vec4 oc = label->outlineColor;
                oc.a *= color.a;
                const float o = static_cast<float>(e->outlinePixels);
                DrawQuad(e->outline, Corners(m, x0 - o, y0 - o, x0 - o + e->outlineSize.x, y0 - o + e->outlineSize.y, toCanvas),
                         oc);
            }
            DrawQuad(e->fill, Corners(m, x0, y0, x0 + e->size.x, y0 + e->size.y, toCanvas), color);
        }
    });
}

void Renderer::Present() { SDL_RenderPresent(sdl); }

bool Renderer::SavePng(const std::string& path, std::string& error) const {
    if (!surface) {
        error = "only an offscreen renderer writes PNG files";
        return false;
    }
    SDL_RenderFlush(sdl);
    if (IMG_SavePNG(surface, path.c_str()) != 0) {
        error = "cannot write " + path + ": " + IMG_GetError();
        return false;
    }
    return true;
}

glm::vec4 Renderer::PixelAt(int x, int y) const {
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
