/*
 * Draws a picture into a 32-bit surface with integer arithmetic. BlendCopy checks the format,
 * clips, then runs each visible row through one of three formulas: plain blend, modulated blend or
 * unblended copy. Each formula exists twice, as a scalar function and as an SSE2 lambda for four
 * texels. A row can use both, so the two must agree bit for bit, or the last texels of a row would
 * differ from the rest.
 */
#include "engine/render/BlendCopy.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {
namespace {
// floor(v / 255) for 0 <= v <= 255 * 255.
inline unsigned Div255(unsigned v) { return (v + 1 + (v >> 8)) >> 8; }
inline unsigned Channel(Uint32 p, int c) { return (p >> (8 * c)) & 0xffu; }

// SDL's MMX blend of one texel (no modulation): the alpha channel is kept by 255 where the colour
// is kept by alpha.
inline Uint32 Plain(Uint32 s, Uint32 d) {
    const unsigned a = s >> 24;
    // Alpha 0 and 255 leave early because the shift below divides by 256, not 255: an opaque 255
    // would come out as 255 * 255 >> 8 = 254.
    if (a == 0) return d;
    if (a == 255) return s;
    Uint32 out = 0;
    // With a = 128, a colour of 200 over 100 gives (200 * 128 >> 8) + (100 * 127 >> 8) = 100 + 49
    // = 149. The two parts never sum past 255, so no channel carries into the next.
    for (int c = 0; c < 4; ++c)
        out |= (((Channel(s, c) * (c == 3 ? 255u : a)) >> 8) + ((Channel(d, c) * (255u - a)) >> 8)) << (8 * c);
    return out;
}

// SDL's generic blend of one modulated texel.
inline Uint32 Modulated(Uint32 s, Uint32 d, const unsigned m[4], Uint32 keep) {
    unsigned t[4];
    for (int c = 0; c < 4; ++c) t[c] = Div255(Channel(s, c) * m[c]);
    // The blend weighs by the alpha after modulation. A colour of 200 in an opaque texel, all
    // modulated by 128, becomes 100 with a = 128; over 100 that gives 50 + 49 = 99.
    const unsigned a = t[3];
    Uint32 out = 0;
    for (int c = 0; c < 4; ++c) out |= (Div255(t[c] * (c == 3 ? 255u : a)) + Div255((255u - a) * Channel(d, c))) << (8 * c);
    return out & keep;
}

inline Uint32 Unblended(Uint32 s, const unsigned m[4], Uint32 keep) {
    Uint32 out = 0;
    for (int c = 0; c < 4; ++c) out |= Div255(Channel(s, c) * m[c]) << (8 * c);
    return out & keep;
}

#if defined(__SSE2__)
// Div255 on eight unsigned 16-bit lanes. The largest sum, 65025 + 1 + 254 = 65280, still fits a
// lane, and the logical shift keeps values above 32767 from counting as negative.
inline __m128i Div255x8(__m128i v) {
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(v, _mm_set1_epi16(1)), _mm_srli_epi16(v, 8)), 8);
}
#endif
}  // namespace

bool BlendCopy(const Texels& from, SDL_Surface* surface, int x, int y, SDL_Color modulate, SDL_BlendMode blend) {
    if (!surface || !from.pixels || surface->format->BytesPerPixel != 4 || surface->format->Rmask != 0x00ff0000u ||
        surface->format->Gmask != 0x0000ff00u || surface->format->Bmask != 0x000000ffu ||
        (blend != SDL_BLENDMODE_BLEND && blend != SDL_BLENDMODE_NONE))
        return false;
    const SDL_Rect rect{x, y, from.w, from.h};
    SDL_Rect area;
    // A picture wholly outside the clip rectangle, or an empty one, counts as drawn.
    if (!SDL_IntersectRect(&rect, &surface->clip_rect, &area)) return true;
    const Uint32 keep = surface->format->Amask == 0xff000000u ? 0xffffffffu : 0x00ffffffu;
    // Ordered as the channels lie in a texel, from the low byte up: blue, green, red, alpha.
    const unsigned m[4] = {modulate.b, modulate.g, modulate.r, modulate.a};
    const bool modulated = (modulate.r & modulate.g & modulate.b & modulate.a) != 255;
    const bool blended = blend == SDL_BLENDMODE_BLEND;
    // `surface->pixels` is read only after this, since SDL may not have it valid before the lock.
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return false;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i all255 = _mm_set1_epi16(255);
    const __m128i alphaLane = _mm_setr_epi16(0, 0, 0, 255, 0, 0, 0, 255);
    const __m128i mod = _mm_setr_epi16(static_cast<short>(m[0]), static_cast<short>(m[1]), static_cast<short>(m[2]),
                                       static_cast<short>(m[3]), static_cast<short>(m[0]), static_cast<short>(m[1]),
                                       static_cast<short>(m[2]), static_cast<short>(m[3]));
    const __m128i keepMask = _mm_set1_epi32(static_cast<int>(keep));
    const __m128i alpha255 = _mm_set1_epi32(255);
    // Four texels of SDL's MMX blend.
    const auto plain4 = [&](__m128i s, __m128i d) {
        const __m128i a = _mm_srli_epi32(s, 24);
        const __m128i none = _mm_cmpeq_epi32(a, zero), full = _mm_cmpeq_epi32(a, alpha255);
        if (_mm_movemask_epi8(none) == 0xffff) return d;
        if (_mm_movemask_epi8(full) == 0xffff) return s;
        // Spreads each alpha over the four 16-bit lanes of its texel: first into both halves of
        // its 32 bits, then doubled by the unpack.
        const __m128i a2 = _mm_or_si128(a, _mm_slli_epi32(a, 16));
        const auto half = [&](__m128i s16, __m128i d16, __m128i a16) {
            // The OR makes the alpha channel's source factor 255; the XOR gives 255 - a, since a
            // is at most 255.
            const __m128i fs = _mm_or_si128(a16, alphaLane), fd = _mm_xor_si128(a16, all255);
            return _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(s16, fs), 8), _mm_srli_epi16(_mm_mullo_epi16(d16, fd), 8));
        };
        const __m128i lo = half(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero), _mm_unpacklo_epi32(a2, a2));
        const __m128i hi = half(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero), _mm_unpackhi_epi32(a2, a2));
        const __m128i mixed = _mm_packus_epi16(lo, hi);
        // Picks d, s or the mix for each texel, matching the early returns of Plain.
        return _mm_or_si128(_mm_and_si128(none, d),
                            _mm_andnot_si128(none, _mm_or_si128(_mm_and_si128(full, s), _mm_andnot_si128(full, mixed))));
    };
    // Four texels of SDL's generic modulated blend.
    const auto modulated4 = [&](__m128i s, __m128i d) {
        const auto half = [&](__m128i s16, __m128i d16) {
            const __m128i t = Div255x8(_mm_mullo_epi16(s16, mod));
            const __m128i a16 = _mm_shufflehi_epi16(_mm_shufflelo_epi16(t, 0xff), 0xff);
            const __m128i fs = _mm_or_si128(a16, alphaLane), fd = _mm_xor_si128(a16, all255);
            return _mm_add_epi16(Div255x8(_mm_mullo_epi16(t, fs)), Div255x8(_mm_mullo_epi16(d16, fd)));
        };
        return _mm_and_si128(_mm_packus_epi16(half(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero)),
                                              half(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero))),
                             keepMask);
    };
    const auto unblended4 = [&](__m128i s) {
        if (!modulated) return _mm_and_si128(s, keepMask);
        const __m128i lo = Div255x8(_mm_mullo_epi16(_mm_unpacklo_epi8(s, zero), mod));
        const __m128i hi = Div255x8(_mm_mullo_epi16(_mm_unpackhi_epi8(s, zero), mod));
        return _mm_and_si128(_mm_packus_epi16(lo, hi), keepMask);
    };
#endif
    for (int row = 0; row < area.h; ++row) {
        // What is clipped off the left or top is skipped in the picture too: at x = -10 with a
        // clip from 0, area.x - x starts at texel 10. Pitches count bytes, hence the byte
        // pointers.
        const Uint32* src = reinterpret_cast<const Uint32*>(reinterpret_cast<const Uint8*>(from.pixels) +
                                                            static_cast<ptrdiff_t>(area.y - y + row) * from.pitch) +
                            (area.x - x);
        Uint32* dst = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) +
                                                static_cast<ptrdiff_t>(area.y + row) * surface->pitch) +
                      area.x;
        int i = 0;
#if defined(__SSE2__)
        // A width of 10 takes two groups here and leaves two texels to the scalar loop, which does
        // the whole row without SSE2.
        for (; i + 4 <= area.w; i += 4) {
            const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
            __m128i out;
            if (!blended) {
                out = unblended4(s);
            } else {
                const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
                out = modulated ? modulated4(s, d) : plain4(s, d);
            }
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), out);
        }
#endif
        for (; i < area.w; ++i)
            dst[i] = !blended ? Unblended(src[i], m, keep) : modulated ? Modulated(src[i], dst[i], m, keep) : Plain(src[i], dst[i]);
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    return true;
}

}  // namespace engine
