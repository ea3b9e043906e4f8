#pragma once
#include <array>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Fields.h"
#include "engine/render/Renderable.h"

namespace engine {

// Normal draws the sprite as it is; Highlight adds a glowing outline behind it and a brightening
// additive pass over it.
enum class SpriteMaterial { Normal, Highlight };

template <>
struct EnumNames<SpriteMaterial> {
    static constexpr std::array<const char*, 2> names{"Normal", "Highlight"};
};

// A picture in the world, centred on its node; node rotation and lossy scale apply.
class SpriteRenderer : public Renderable {
public:
    std::string sprite;                 // "units/dagger_player_1"; empty draws nothing
    glm::vec4 color{1.0f};              // tint and alpha
    SpriteMaterial material = SpriteMaterial::Normal;
    glm::vec2 size{0.0f};               // world units; (0,0) takes the PNG's size at 200 px per unit
    bool flipX = false;
    bool flipY = false;

    void SetSprite(std::string name) { sprite = std::move(name); }
    glm::vec2 Size() const;             // `size`, or the PNG's size when unset

    void Draw(Renderer& renderer, float alpha) override;

    static void Describe(TypeBuilder<SpriteRenderer>& t) {
        t.Field("sprite", &SpriteRenderer::sprite)
            .Field("color", &SpriteRenderer::color)
            .Field("material", &SpriteRenderer::material)
            .Field("sortingOrder", &SpriteRenderer::sortingOrder)
            .Field("size", &SpriteRenderer::size)
            .Field("flipX", &SpriteRenderer::flipX)
            .Field("flipY", &SpriteRenderer::flipY);
    }
};

}  // namespace engine
