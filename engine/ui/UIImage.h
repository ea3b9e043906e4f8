#pragma once
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/render/Drawable.h"

namespace engine {

// A picture on a canvas, centred on its node (pivot in the middle). Without a sprite it is a plain
// rectangle of its colour. `fillAmount` below 1 shows only the left part (bars).
class UIImage : public Component, public Drawable {
public:
    std::string sprite;                 // "ui/coin"; drawn at its pixel size unless `size` is set
    glm::vec4 color{1.0f};
    glm::vec2 size{0.0f};               // canvas pixels; (0,0) takes the PNG's size
    bool raycastTarget = true;          // takes part in presses and the pointer-over-UI test
    float fillAmount = 1.0f;            // 0..1, horizontal from the left

    void SetSprite(std::string name) { sprite = std::move(name); }
    glm::vec2 RectSize() const;
    // Tinted by the state of an enabled Button on the same entity.
    void Draw(Renderer& renderer, float alpha) override;

    static void Describe(TypeBuilder<UIImage>& t) {
        t.Field("sprite", &UIImage::sprite)
            .Field("color", &UIImage::color)
            .Field("size", &UIImage::size)
            .Field("raycastTarget", &UIImage::raycastTarget)
            .Field("fillAmount", &UIImage::fillAmount);
    }
};

}  // namespace engine
