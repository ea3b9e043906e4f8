#pragma once

namespace engine {

class Renderer;

// Something that draws itself through the renderer: the world's renderables and the UI's images
// and texts. `alpha` multiplies its own alpha (a UI element's canvas groups; the world passes 1).
// A world drawable on a UI entity is still drawn with the world only.
class Drawable {
public:
    virtual ~Drawable() = default;
    virtual void Draw(Renderer& renderer, float alpha) = 0;
    bool InWorld() const { return inWorld; }

protected:
    explicit Drawable(bool inWorld = false) : inWorld(inWorld) {}

private:
    bool inWorld;
};

}  // namespace engine
