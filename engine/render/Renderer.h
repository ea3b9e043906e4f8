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

#include "engine/render/TextCache.h"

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
// then every UI canvas in hierarchy order. It always draws the 1080 x 1920 logical canvas; a window
// letterboxes it with SDL's logical size, an offscreen renderer draws into a surface of that size.
// Canvas coordinates handed to the draw calls have the origin at the bottom left and y up.
class Renderer {
public:
    static constexpr int kWidth = 1080;
    static constexpr int kHeight = 1920;

    enum class Blend { Alpha, Additive };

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
    // Writes the offscreen surface as a PNG. False (with the reason) for a window renderer or a failed write.
    bool SavePng(const std::string& path, std::string& error) const;
    // The colour of a canvas pixel of the offscreen surface (x right, y up), for tests.
    glm::vec4 PixelAt(int x, int y) const;

    // The view of this frame: world position -> canvas pixels, and pixels per world unit.
    glm::vec2 WorldToCanvas(const glm::vec3& world) const;
    float PixelsPerUnit() const { return pixelsPerUnit; }
    // The rectangle [x0,x1] x [y0,y1] of a node's local space (world units) in canvas pixels.
    CanvasQuad WorldQuad(const glm::mat4& localToWorld, float x0, float y0, float x1, float y1) const;

    // Textures by sprite name (loaded once; null when the sprite is missing).
    SDL_Texture* Texture(const std::string& sprite);
    // A white, blurred and widened silhouette of the sprite for the highlight glow, with the
    // padding (in source pixels) it adds on each side.
    SDL_Texture* GlowTexture(const std::string& sprite, float& paddingPixels);

    // Draw calls (canvas pixels). `texture` null draws a plain colour.
    void DrawQuad(SDL_Texture* texture, const CanvasQuad& quad, const glm::vec4& color, Blend blend = Blend::Alpha,
                  const UvRect& uv = UvRect{});
    // Batched geometry in SDL's coordinates (y down); callers fill the scratch buffers.
    std::vector<SDL_Vertex>& ScratchVertices() { return vertices; }
    std::vector<int>& ScratchIndices() { return indices; }
    void DrawScratch(SDL_Texture* texture, Blend blend = Blend::Alpha);
    SDL_Vertex Vertex(glm::vec2 canvas, const glm::vec4& color, float u, float v) const;

    TextCache& Text() { return *text; }
    SDL_Surface* Surface() const { return surface; }  // the offscreen surface; null for a window renderer
    SDL_Renderer* Sdl() const { return sdl; }

private:
    struct GlowEntry {
        SDL_Texture* texture;
        float padding;
    };
    void DrawWorld();
    void DrawUi();
    void SetBlend(SDL_Texture* texture, Blend blend);

    SDL_Renderer* sdl;
    SDL_Surface* surface = nullptr;  // offscreen only
    bool ownsRenderer = false;
    std::unique_ptr<TextCache> text;
    std::unordered_map<std::string, SDL_Texture*> textures;
    std::unordered_map<std::string, GlowEntry> glows;
    std::vector<Renderable*> drawList;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    glm::vec3 viewCentre{0.0f};
    float pixelsPerUnit = 100.0f;
};

}  // namespace engine
