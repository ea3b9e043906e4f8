/*
 * Draws a picture on its node as up to three quads: a pulsing glow for highlighted sprites, the
 * tinted picture, then a brightening additive pass. The order matters, because later quads cover
 * earlier ones. Draw stops early when alpha is not positive or the sprite has no region, and flips
 * only swap texture coordinates, which the passes share.
 */
#include "engine/render/SpriteRenderer.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprites.h"

namespace engine {

glm::vec2 SpriteRenderer::Size() const {
    if (size.x != 0.0f || size.y != 0.0f) return size;
    return Sprites::WorldSize(sprite);
}

void SpriteRenderer::Draw(Renderer& r, float alpha) {
    const float a = color.a * alpha;
    if (a <= 0.0f) return;
    const TextureRegion tex = r.Sprite(sprite);
    if (!tex) return;
    const glm::vec2 s = Size() * 0.5f;
    const glm::mat4 m = GetNode().LocalToWorld();
    UvRect uv;
    if (flipX) std::swap(uv.u0, uv.u1);
    if (flipY) std::swap(uv.v0, uv.v1);

    if (material == SpriteMaterial::Highlight) {
        // A warm glow around the silhouette, pulsing gently so it reads at a glance.
        float padding = 0.0f;
        glm::vec2 pixels(0.0f);
        if (const TextureRegion glow = r.Glow(sprite, padding); glow && Sprites::PixelSize(sprite, pixels)) {
            // Turns padding from source pixels into world units: 20 pixels on a 200 pixel wide
            // picture drawn 1 unit wide add 20 / 200 * 1 = 0.1 on each side.
            const glm::vec2 grow = glm::vec2(padding) / pixels * (s * 2.0f);
            // Swings between 0.6 and 1.0, about once a second.
            const float pulse = 0.8f + 0.2f * std::sin(Time::UnscaledElapsed() * 6.0f);
            r.DrawQuad(glow, r.WorldQuad(m, -s.x - grow.x, -s.y - grow.y, s.x + grow.x, s.y + grow.y),
                       glm::vec4(1.0f, 0.9f, 0.35f, a * pulse), Renderer::Blend::Alpha, uv);
        }
    }
    const CanvasQuad quad = r.WorldQuad(m, -s.x, -s.y, s.x, s.y);
    r.DrawQuad(tex, quad, glm::vec4(glm::vec3(color), a), Renderer::Blend::Alpha, uv);
    if (material == SpriteMaterial::Highlight)
        r.DrawQuad(tex, quad, glm::vec4(0.45f, 0.45f, 0.4f, a), Renderer::Blend::Additive, uv);
}

ENGINE_REGISTER_COMPONENT(SpriteRenderer)

}  // namespace engine
