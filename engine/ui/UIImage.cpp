/*
 * Draws a picture or plain rectangle as one quad, its tint combining colour, button state and
 * inherited alpha, its width cut to the fill amount.
 */
#include "engine/ui/UIImage.h"

#include <algorithm>

#include "engine/core/Entity.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprites.h"
#include "engine/ui/Button.h"

namespace engine {

glm::vec2 UIImage::RectSize() const {
    // One nonzero component is enough to use `size` unchanged: (100, 0) stays (100, 0).
    if (size.x != 0.0f || size.y != 0.0f || sprite.empty()) return size;
    glm::vec2 pixels(0.0f);
    return Sprites::PixelSize(sprite, pixels) ? pixels : glm::vec2(0.0f);
}

void UIImage::Draw(Renderer& r, float alpha) {
    const Button* button = nullptr;
    for (const auto& c : GetEntity().Components())
        if (c->IsEnabled() && (button = dynamic_cast<const Button*>(c.get()))) break;
    glm::vec4 tint = color * (button ? button->StateTint() : glm::vec4(1.0f));
    tint.a *= alpha;
    const float fill = std::clamp(fillAmount, 0.0f, 1.0f);
    if (tint.a <= 0.0f || fill <= 0.0f) return;
    const TextureRegion tex = r.Sprite(sprite);
    if (!tex && !sprite.empty()) return;
    const glm::vec2 rect = RectSize();
    // For a width of 200 and a fill of 0.25 the quad runs from -100 to -50. The texture's right
    // edge gets the same fraction, so the picture is cropped, not squeezed.
    const float x0 = -rect.x * 0.5f, x1 = x0 + rect.x * fill;
    UvRect uv;
    uv.u1 = fill;
    r.DrawQuad(tex, Renderer::UiQuad(GetNode().LocalToWorld(), x0, -rect.y * 0.5f, x1, rect.y * 0.5f), tint,
               Renderer::Blend::Alpha, uv);
}

ENGINE_REGISTER_COMPONENT(UIImage)

}  // namespace engine
