#pragma once
#include <vector>

#include <glm/ext/vector_uint4_sized.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace engine {
class SpriteRenderer;
}

namespace game {

// One dot of an aim preview: placed, faded and shrunk by the preview that owns it.
class TrajectoryDot : public engine::Component {
public:
    engine::SpriteRenderer* dotRenderer = nullptr;
    // The dot's base colour in bytes; its alpha is replaced by every SetDotTransparency.
    glm::u8vec4 color{0};

    static void Describe(engine::TypeBuilder<TrajectoryDot>& t);

    void Start() override;

    // Moves the dot to a world position and shows it.
    void SetDot(glm::vec3 pos);
    // Sets the base colour's alpha to the low byte of `transparency` and paints the sprite with it.
    void SetDotTransparency(int transparency);
    void SetDotSize(float size);

    // Makes `count` copies of `dotTemplate` under `holder`, each hidden, into `dots` (cleared first).
    // No template, or a count of 0 or less, makes none.
    static void CreateDots(const TrajectoryDot* dotTemplate, engine::Node* holder, int count,
                           std::vector<TrajectoryDot*>& dots, engine::Scene& scene);
    // The alpha byte of dot `index` of a path of `count` dots: 255 for the first, falling evenly.
    static int FadeAlpha(int index, int count);

private:
    // The base colour comes from the sprite once, before the first styling can overwrite the sprite.
    void TakeBaseColor();
    bool hasBaseColor = false;
};

}  // namespace game
