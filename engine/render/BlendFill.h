#pragma once
#include <SDL.h>

namespace engine {

// Blends a colour over a rectangle of a 32-bit surface (XRGB8888 or ARGB8888), texel for texel as
// SDL's software renderer fills a rectangle in SDL_BLENDMODE_BLEND (the colour premultiplied by its
// alpha, the surface kept by (255 - alpha) / 255, rounded down), four texels at a time where SSE2
// is there. SDL's own loop takes a texel at a time; a full-screen dim at 1080 x 1920 cost it most
// of a frame. The rectangle is clipped to the surface's clip rectangle. False (nothing done) for
// another format.
bool BlendFill(SDL_Surface* surface, const SDL_Rect& rect, SDL_Color color);

}  // namespace engine
