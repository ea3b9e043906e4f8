#include "engine/ui/UIImage.h"

#include "engine/render/Sprites.h"

namespace engine {

glm::vec2 UIImage::RectSize() const {
    if (size.x != 0.0f || size.y != 0.0f || sprite.empty()) return size;
    glm::vec2 pixels(0.0f);
    return Sprites::PixelSize(sprite, pixels) ? pixels : glm::vec2(0.0f);
}

ENGINE_REGISTER_COMPONENT(UIImage)

}  // namespace engine
