#include "engine/render/TextLabel.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "engine/render/Renderer.h"

namespace engine {

void TextLabel::Draw(Renderer& r, float alpha) {
    const float a = color.a * alpha;
    if (text.empty() || a <= 0.0f || fontSize <= 0.0f) return;
    const float ppu = r.PixelsPerUnit();
    const int px = static_cast<int>(std::lround(fontSize * ppu));
    const int outlinePx = static_cast<int>(std::lround(outline * ppu));
    const TextCache::Entry* e = r.Text().Get(this, renderCount, text, px, outlinePx, alignment);
    if (!e) return;
    // The texture was drawn at the label's on-screen size, so one texture pixel is 1/ppu world units
    // (scaled by the actual pixel size when it was clamped).
    float unit = fontSize / static_cast<float>(e->pixelSize);
    if (maxWidth > 0.0f && e->size.x * unit > maxWidth) unit = maxWidth / e->size.x;
    const glm::vec2 size = e->size * unit;
    const float x0 = alignment == TextAlignment::Left ? 0.0f : alignment == TextAlignment::Right ? -size.x : -size.x * 0.5f;
    const float y0 = -size.y * 0.5f;
    glm::mat4 m = GetNode().LocalToWorld();
    if (upright) {
        // Keep the place and the scale, drop the turn.
        m = glm::mat4(glm::vec4(glm::length(glm::vec3(m[0])), 0.0f, 0.0f, 0.0f), glm::vec4(0.0f, glm::length(glm::vec3(m[1])), 0.0f, 0.0f),
                      glm::vec4(0.0f, 0.0f, glm::length(glm::vec3(m[2])), 0.0f), m[3]);
    }
    if (e->outline) {
        const float o = static_cast<float>(e->outlinePixels) * unit;
        glm::vec4 oc = outlineColor;
        oc.a *= a;
        r.DrawQuad(e->outline, r.WorldQuad(m, x0 - o, y0 - o, x0 - o + e->outlineSize.x * unit, y0 - o + e->outlineSize.y * unit),
                   oc);
    }
    r.DrawQuad(e->fill, r.WorldQuad(m, x0, y0, x0 + size.x, y0 + size.y), glm::vec4(glm::vec3(color), a));
}

ENGINE_REGISTER_COMPONENT(TextLabel)

}  // namespace engine
