/*
 * Draws a label from a cached raster of its text, outline first and fill over it, both placed by
 * the same alignment.
 */
#include "engine/ui/UIText.h"

#include <cmath>

#include "engine/render/Renderer.h"

namespace engine {

void UIText::Draw(Renderer& r, float alpha) {
    if (text.empty()) return;
    const int px = static_cast<int>(std::lround(fontSize));
    const int outlinePx = static_cast<int>(std::lround(outline));
    const TextCache::Entry* e = r.Text().Get(this, renderCount, text, px, outlinePx, alignment);
    if (!e) return;
    glm::vec4 c = color;
    c.a *= alpha;
    // The text's box: aligned inside the label's rectangle, or at the node without one.
    const float half = size.x * 0.5f;
    // With a 200 wide rectangle and 80 wide text, Left starts at -100, Right at 20 and Center at
    // -40. With zero width, Left starts at the node and Right ends there.
    const float x0 = alignment == TextAlignment::Left    ? -half
                     : alignment == TextAlignment::Right ? half - e->size.x
                                                         : -e->size.x * 0.5f;
    const float y0 = -e->size.y * 0.5f;
    const glm::mat4 m = GetNode().LocalToWorld();
    if (e->outline) {
        glm::vec4 oc = outlineColor;
        // c.a already includes the inherited alpha, so the outline fades together with the text.
        oc.a *= c.a;
        const float o = static_cast<float>(e->outlinePixels);
        r.DrawQuad(e->outline,
                   Renderer::UiQuad(m, x0 - o, y0 - o, x0 - o + e->outlineSize.x, y0 - o + e->outlineSize.y), oc);
    }
    r.DrawQuad(e->fill, Renderer::UiQuad(m, x0, y0, x0 + e->size.x, y0 + e->size.y), c);
}

ENGINE_REGISTER_COMPONENT(UIText)

}  // namespace engine
