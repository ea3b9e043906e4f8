#pragma once
#include <string>

#include <glm/vec4.hpp>

#include "engine/core/Fields.h"
#include "engine/render/Renderable.h"
#include "engine/render/TextAlignment.h"

namespace engine {

// A text in the world (health and money labels). The text is rasterised once per change of its
// text, size or outline; colour, alpha and node scale are applied when drawing.
class TextLabel : public Renderable {
public:
    std::string text;
    float fontSize = 0.5f;              // world units (the font's em height)
    glm::vec4 color{1.0f};
    TextAlignment alignment = TextAlignment::Center;
    float outline = 0.0f;               // world units; 0 draws no outline
    float maxWidth = 0.0f;              // world units; a wider text is drawn smaller to fit (0: no limit)
    glm::vec4 outlineColor{0.169f, 0.129f, 0.251f, 1.0f};
    bool upright = false;               // drawn without the node's rotation, so a spinning owner's label stays readable

    void SetText(std::string value) { text = std::move(value); }
    // How many times this label's text was rasterised (tests check the cache with it).
    int RenderCount() const { return renderCount; }

    void Draw(Renderer& renderer, float alpha) override;

    static void Describe(TypeBuilder<TextLabel>& t) {
        t.Field("text", &TextLabel::text)
            .Field("fontSize", &TextLabel::fontSize)
            .Field("color", &TextLabel::color)
            .Field("alignment", &TextLabel::alignment)
            .Field("sortingOrder", &TextLabel::sortingOrder)
            .Field("outline", &TextLabel::outline)
            .Field("outlineColor", &TextLabel::outlineColor)
            .Field("maxWidth", &TextLabel::maxWidth)
            .Field("upright", &TextLabel::upright);
    }

private:
    int renderCount = 0;
};

}  // namespace engine
