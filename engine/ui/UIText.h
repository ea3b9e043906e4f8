#pragma once
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/render/Drawable.h"
#include "engine/render/TextAlignment.h"

namespace engine {

// A text on a canvas. With a `size` the text is centred vertically in that rectangle and placed at
// its left edge, centre or right edge by `alignment`; without one it is anchored at the node like a
// world label. Rasterised once per change of text, size or outline; "\n" starts a new line.
class UIText : public Component, public Drawable {
public:
    std::string text;
    float fontSize = 48.0f;             // canvas pixels
    glm::vec4 color{1.0f};
    TextAlignment alignment = TextAlignment::Center;
    glm::vec2 size{0.0f};               // canvas pixels
    float outline = 0.0f;               // canvas pixels; 0 draws no outline
    glm::vec4 outlineColor{0.169f, 0.129f, 0.251f, 1.0f};
    bool raycastTarget = false;

    void SetText(std::string value) { text = std::move(value); }
    int RenderCount() const { return renderCount; }

    void Draw(Renderer& renderer, float alpha) override;

    static void Describe(TypeBuilder<UIText>& t) {
        t.Field("text", &UIText::text)
            .Field("fontSize", &UIText::fontSize)
            .Field("color", &UIText::color)
            .Field("alignment", &UIText::alignment)
            .Field("size", &UIText::size)
            .Field("outline", &UIText::outline)
            .Field("outlineColor", &UIText::outlineColor)
            .Field("raycastTarget", &UIText::raycastTarget);
    }

private:
    int renderCount = 0;
};

}  // namespace engine
