/*
 * Tints a rectangle of a 32-bit surface in place. What the colour adds to each channel is worked
 * out once; each texel is then scaled by 255 - alpha and that amount is added. SSE2 takes groups
 * of four texels and the scalar loop the rest of the row, so a change to the formula has to be
 * made in both.
 */
#include "engine/render/BlendFill.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {
namespace {
// floor(v / 255) for 0 <= v <= 255 * 255.
inline unsigned Div255(unsigned v) { return (v + 1 + (v >> 8)) >> 8; }
}  // namespace

bool BlendFill(SDL_Surface* surface, const SDL_Rect& rect, SDL_Color color) {
    if (!surface || surface->format->BytesPerPixel != 4 || surface->format->Rmask != 0x00ff0000u ||
        surface->format->Gmask != 0x0000ff00u || surface->format->Bmask != 0x000000ffu)
        return false;
    SDL_Rect area;
    // A rectangle with nothing inside the clip rectangle is a success, not a refusal.
    if (!SDL_IntersectRect(&rect, &surface->clip_rect, &area)) return true;
    const bool keepAlpha = surface->format->Amask == 0xff000000u;
    // Alpha 0 and 255 need no case of their own: with inva = 255 a channel keeps its value
    // exactly, with inva = 0 only the colour remains.
    const unsigned a = color.a, inva = 255u - a;
    // The colour premultiplied, as SDL does before filling; the alpha channel (ARGB only) as SDL's
    // DRAW_SETPIXEL_BLEND computes it.
    const unsigned add[4] = {Div255(color.b * a), Div255(color.g * a), Div255(color.r * a), keepAlpha ? a : 0u};
    // On XRGB the unused top byte is written as 0.
    const Uint32 keepMask = keepAlpha ? 0xffffffffu : 0x00ffffffu;
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return false;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i mul = _mm_set1_epi16(static_cast<short>(inva));
    const __m128i one = _mm_set1_epi16(1);
    const __m128i plus = _mm_setr_epi16(static_cast<short>(add[0]), static_cast<short>(add[1]), static_cast<short>(add[2]),
                                        static_cast<short>(add[3]), static_cast<short>(add[0]), static_cast<short>(add[1]),
                                        static_cast<short>(add[2]), static_cast<short>(add[3]));
    const __m128i mask = _mm_set1_epi32(static_cast<int>(keepMask));
    const auto blend8 = [&](__m128i half) {
        // `half` holds two texels widened to 16 bits a channel. The product is at most 65025, so
        // its low 16 bits are the whole of it.
        const __m128i v = _mm_mullo_epi16(half, mul);
        const __m128i q = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(v, one), _mm_srli_epi16(v, 8)), 8);
        return _mm_add_epi16(q, plus);
    };
#endif
    for (int y = area.y; y < area.y + area.h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + static_cast<ptrdiff_t>(y) * surface->pitch) + area.x;
        int x = 0;
#if defined(__SSE2__)
        for (; x + 4 <= area.w; x += 4) {
            const __m128i px = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x));
            const __m128i lo = blend8(_mm_unpacklo_epi8(px, zero)), hi = blend8(_mm_unpackhi_epi8(px, zero));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(row + x), _mm_and_si128(_mm_packus_epi16(lo, hi), mask));
        }
#endif
        for (; x < area.w; ++x) {
            const Uint32 p = row[x];
            Uint32 out = 0;
            for (int c = 0; c < 4; ++c) {
                const unsigned channel = (p >> (8 * c)) & 0xffu;
                // Red 200 at alpha 128 over 100: 127 * 100 / 255 = 49, plus 200 * 128 / 255 = 100,
                // gives 149. Both are rounded down, so the sum stays within 255 and cannot spill
                // into the next channel.
                out |= (Div255(inva * channel) + add[c]) << (8 * c);
            }
            row[x] = out & keepMask;
        }
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    return true;
}

}  // namespace engine
