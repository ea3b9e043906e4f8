#pragma once
#include <SDL.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/render/PictureCache.h"
#include "engine/render/TextCache.h"
#include "engine/render/TextureAtlas.h"

namespace engine {

class Camera;
class Renderable;

// Four corners in canvas pixels: bottom left, bottom right, top right, top left.
struct CanvasQuad {
    glm::vec2 corner[4];
};
// The part of a texture drawn on a quad: (u0,v0) at its bottom left, (u1,v1) at its top right
// (v runs down the image, as in SDL).
struct UvRect {
    float u0 = 0.0f, v0 = 1.0f, u1 = 1.0f, v1 = 0.0f;
};

// Draws a frame into an SDL renderer: the world through Camera::Main() (sorted renderables),
// then the UI (drawn by the walker the UI layer installs). It always draws the 1080 x 1920 logical
// canvas; a window letterboxes it with SDL's logical size, an offscreen renderer draws into a
// surface of that size. Canvas coordinates handed to the draw calls have the origin at the bottom
// left and y up.
//
// Drawing is batched: sprites and texts live in shared texture atlases, and the draw calls of a
// frame only collect triangles, in order; one SDL_RenderGeometry goes out per run of the same
// texture and blend mode. Unrotated quads are emitted top left first, the order in which SDL's
// software renderer recognises a rectangle and copies it instead of filling two triangles.
class Renderer {
public:
    static constexpr int kWidth = 1080;
    static constexpr int kHeight = 1920;

    // Opaque: the picture has no transparent texel and the tint no alpha, so it is copied unblended
    // (chosen by DrawQuad itself; the result is the same as Alpha's, only cheaper).
    enum class Blend { Alpha, Additive, Opaque };

    // Uses a renderer it does not own (the window's).
    explicit Renderer(SDL_Renderer* renderer);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // A software renderer drawing into a 1080 x 1920 surface; needs no window and no display.
    // Gives null (and the reason in `error`) when SDL cannot make one.
    static std::unique_ptr<Renderer> CreateOffscreen(std::string& error);
    // SDL_image and SDL_ttf, once per run; safe to call again.
    static bool InitLibraries(std::string& error);

    void DrawFrame();
    void Present();
    // While on, Present first finishes the frame's drawing (SDL's queue flushed and, on OpenGL,
    // glFinish) and then times the present alone, so that the wait for the display in it can be
    // told apart from the work (`--frame-stats`). Off by default: nothing waits.
    void SetMeasurePresent(bool on);
    double LastPresentMilliseconds() const { return lastPresentMs; }
    // Writes the offscreen surface as a PNG. False (with the reason) for a window renderer or a failed write.
    bool SavePng(const std::string& path, std::string& error) const;
    // The colour of a canvas pixel of the offscreen surface (x right, y up), for tests.
    glm::vec4 PixelAt(int x, int y) const;

    // The view of this frame: world position -> canvas pixels, and pixels per world unit.
    glm::vec2 WorldToCanvas(const glm::vec3& world) const;
    float PixelsPerUnit() const { return pixelsPerUnit; }
    // The rectangle [x0,x1] x [y0,y1] of a node's local space (world units) in canvas pixels.
    CanvasQuad WorldQuad(const glm::mat4& localToWorld, float x0, float y0, float x1, float y1) const;
    // The same for a UI node, whose world space is the canvas.
    static CanvasQuad UiQuad(const glm::mat4& localToCanvas, float x0, float y0, float x1, float y1);

    // A sprite's place in the atlas (loaded once; empty when the sprite is missing). Sprites too
    // big for an atlas page (the backgrounds) get a texture of their own.
    TextureRegion Sprite(const std::string& sprite);
    // Lets go of every sprite, glow and kept picture (their textures are destroyed; a sprite is
    // loaded again when next asked for). Texts are rasterised again when next drawn.
    void ReleasePictures();
    int LoadedSprites() const { return static_cast<int>(sprites.size()); }
    // A white, blurred and widened silhouette of the sprite for the highlight glow, with the
    // padding (in source pixels) it adds on each side.
    TextureRegion Glow(const std::string& sprite, float& paddingPixels);

    // Draw calls (canvas pixels); `uv` is the part of the region drawn. An empty region draws a plain colour.
    void DrawQuad(const TextureRegion& region, const CanvasQuad& quad, const glm::vec4& color,
                  Blend blend = Blend::Alpha, const UvRect& uv = UvRect{});
    // Geometry in SDL's coordinates (y down); callers fill the scratch buffers (texture
    // coordinates mapped with TextureRegion::U and V) and hand them over with DrawScratch.
    std::vector<SDL_Vertex>& ScratchVertices() { return scratchVertices; }
    std::vector<int>& ScratchIndices() { return scratchIndices; }
    void DrawScratch(SDL_Texture* texture, Blend blend = Blend::Alpha);
    SDL_Vertex Vertex(glm::vec2 canvas, const glm::vec4& color, float u, float v) const;
    // Sends the collected triangles to SDL now (the frame's end does it anyway).
    void Flush();
    // On SDL's software renderer unrotated pictures are kept at the size and tint they are drawn
    // with and copied 1 to 1 (PictureCache); on by default there, never elsewhere. Off, every copy
    // is left to SDL (tests of batching turn it off).
    void SetPictureCache(bool on);
    const PictureCache* Pictures() const { return pictures.get(); }

    // The UI layer draws itself through this, after the world (the renderer knows no UI types).
    using UiWalker = void (*)(Renderer&);
    static void SetUiWalker(UiWalker walker);

    // What the last drawn frame cost: SDL_RenderGeometry calls, and how many of them used another
    // texture than the call before (a plain colour counts as a texture of its own).
    struct DrawCounts {
        int drawCalls = 0;
        int textureSwitches = 0;
    };
    const DrawCounts& LastFrameCounts() const { return lastCounts; }

    TextCache& Text() { return *text; }
    SDL_Surface* Surface() const { return surface; }  // the offscreen surface; null for a window renderer
    SDL_Renderer* Sdl() const { return sdl; }

private:
    struct GlowEntry {
        TextureRegion region;
        float padding;
    };
    void DrawWorld();
    void DrawUi();
    void SetBlend(SDL_Texture* texture, Blend blend);
    void MakeAtlas();  // the sprites' atlas and the texts' band in it
    // Texels handed out go away (a texture, or with null the text atlas's band).
    void ForgetTexels(SDL_Texture* texture);
    bool FillDirect(const CanvasQuad& quad, const glm::vec4& color);
    void SettleClear(bool coveredWhole);
    bool DrawCached(const TextureRegion& region, const CanvasQuad& quad, const glm::vec4& color, const UvRect& uv);
    // A picture of its own drawn texel for output pixel is sampled nearest, otherwise linearly.
    void ChooseFilter(const TextureRegion& region, const CanvasQuad& quad, const UvRect& uv);
    // Copies texels of a streaming texture straight into the surface SDL draws into, w x h output
    // pixels at (x, y) (stretched first when that is another size), as SDL would copy them; false
    // (nothing done) when there is no such surface or the texture is not streaming.
    bool CopyDirect(SDL_Texture* texture, const SDL_Rect& texels, int x, int y, int w, int h, SDL_Color tint, bool opaque);
    void Emit(SDL_Texture* texture, Blend blend, const SDL_Vertex* v, int vertexCount, const int* idx, int indexCount);
    void Submit(SDL_Texture* texture, const SDL_Vertex* v, int vertexCount, const int* idx, int indexCount);

    SDL_Renderer* sdl;
    SDL_Surface* surface = nullptr;  // offscreen only
    bool ownsRenderer = false;
    std::unique_ptr<TextureAtlas> atlas;  // sprites and glows, kept until ReleasePictures
    std::unique_ptr<TextCache> text;
    std::unique_ptr<PictureCache> pictures;  // software renderer only
    float outputScaleX = 1.0f, outputScaleY = 1.0f;  // output pixels per canvas pixel, this frame
    bool wholeOutput = false;            // the canvas covers the output exactly, this frame
    SDL_Surface* fillTarget = nullptr;   // the surface SDL's software renderer draws into, when whole
    bool clearPending = false;
    int shrinkLarge = 1;  // pictures and texts kept this many times smaller each way
    int textureAccess = SDL_TEXTUREACCESS_STATIC;  // of the atlas pages and own textures (streaming on software)
    std::unordered_map<std::string, TextureRegion> sprites;
    std::unordered_map<std::string, GlowEntry> glows;
    std::vector<SDL_Texture*> ownTextures;  // sprites too big for the atlas
    std::vector<Renderable*> drawList;
    std::vector<SDL_Vertex> scratchVertices;
    std::vector<int> scratchIndices;
    // The batch being collected: triangles of one texture and blend mode.
    std::vector<SDL_Vertex> batchVertices;
    std::vector<int> batchIndices;
    SDL_Texture* batchTexture = nullptr;
    Blend batchBlend = Blend::Alpha;
    glm::vec3 viewCentre{0.0f};
    float pixelsPerUnit = 100.0f;
    DrawCounts counts;
    DrawCounts lastCounts;
    SDL_Texture* lastTexture = nullptr;
    bool measurePresent = false;
    void (*glFinish)() = nullptr;  // OpenGL renderers only, while measuring
    double lastPresentMs = 0.0;
};

}  // namespace engine
