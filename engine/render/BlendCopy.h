#pragma once
#include <SDL.h>

namespace engine {

// Texels of an ARGB8888 picture (the w x h block at `pixels`, rows `pitch` bytes apart).
struct Texels {
    const Uint32* pixels = nullptr;
    int pitch = 0;
    int w = 0, h = 0;
};

// Copies a picture 1 to 1 onto a 32-bit surface (XRGB8888 or ARGB8888) with its top left at (x, y),
// texel for texel as SDL's blitter copies a surface of that picture in the same blend mode and
// colour and alpha modulation:
// - blended and unmodulated: as SDL's MMX blitter, `(s * a >> 8) + (d * (255 - a) >> 8)` a channel,
//   texels of alpha 0 left alone and of alpha 255 copied;
// - blended and modulated: as SDL's generic blitter, the channels modulated, the colour premultiplied
//   by the modulated alpha and the surface kept by (255 - alpha) / 255, each rounded down;
// - unblended: the channels modulated and copied (the unused byte of XRGB cleared, as SDL does).
// SDL takes one texel at a time there (most of a frame at 1080 x 1920); this takes four where SSE2
// is there. The copy is clipped to the surface's clip rectangle. False (nothing done) for another
// format of the surface or a blend mode other than SDL_BLENDMODE_BLEND and SDL_BLENDMODE_NONE.
bool BlendCopy(const Texels& from, SDL_Surface* surface, int x, int y, SDL_Color modulate, SDL_BlendMode blend);

}  // namespace engine
