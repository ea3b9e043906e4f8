#pragma once
#include <array>
#include <string>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Fields.h"
#include "engine/render/Renderable.h"

namespace engine {

// A streak behind a moving node. While `emitting`, the node's world position is sampled every
// frame into a fixed ring of points (a new point once the node has moved `minVertexDistance`);
// points older than `time` seconds fade out. Drawn as a strip from `width` at the head to
// `endWidth` at the tail, coloured from `color` to `endColor`. The trail is cleared whenever it
// becomes active, so a reused entity never streaks from its old place.
class TrailRenderer : public Renderable {
public:
    static constexpr int kMaxPoints = 128;

    bool emitting = true;
    float time = 0.3f;                  // seconds a point lives
    float width = 0.6f;                 // world units at the head
    float endWidth = 0.0f;              // world units at the tail
    glm::vec4 color{1.0f, 1.0f, 1.0f, 0.8f};
    glm::vec4 endColor{1.0f, 1.0f, 1.0f, 0.0f};
    std::string sprite = "fx/trail";    // its middle column is stretched along the trail
    float minVertexDistance = 0.05f;

    void Clear();
    int PointCount() const { return pointCount; }

    void OnEnable() override;
    void Update() override;
    void Draw(Renderer& renderer, float alpha) override;

    static void Describe(TypeBuilder<TrailRenderer>& t) {
        t.Field("emitting", &TrailRenderer::emitting)
            .Field("time", &TrailRenderer::time)
            .Field("width", &TrailRenderer::width)
            .Field("endWidth", &TrailRenderer::endWidth)
            .Field("color", &TrailRenderer::color)
            .Field("endColor", &TrailRenderer::endColor)
            .Field("sprite", &TrailRenderer::sprite)
            .Field("minVertexDistance", &TrailRenderer::minVertexDistance)
            .Field("sortingOrder", &TrailRenderer::sortingOrder)
            .Method("Clear", &TrailRenderer::Clear);
    }

private:
    struct Point {
        glm::vec3 position;
        float born;
    };
    const Point& At(int i) const;       // 0 is the oldest live point

    std::array<Point, kMaxPoints> points{};
    int first = 0;
    int pointCount = 0;
};

}  // namespace engine
