/*
 * Leaves a ribbon behind a moving node. Update drops expired points from a ring and appends the
 * node's position, while Draw only reads the ring and builds two vertices for each point. Both
 * take ages from Time::Elapsed, and ring positions count from `first`, the oldest point.
 */
#include "engine/render/TrailRenderer.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/Audience.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/render/Renderer.h"

namespace engine {

// Wraps past the end of the array: with first = 126, At(3) reads slot 129 % 128 = 1. Callers keep
// `i` below pointCount.
const TrailRenderer::Point& TrailRenderer::At(int i) const { return points[static_cast<size_t>((first + i) % kMaxPoints)]; }

void TrailRenderer::Clear() {
    first = 0;
    pointCount = 0;
}

void TrailRenderer::OnEnable() {
    Renderable::OnEnable();
    Clear();
}

void TrailRenderer::Update() {
    if (!Audience::Present()) return;  // the points are drawn, never read
    const float now = Time::Elapsed();
    // Points lie in order of birth, so the loop can stop at the first one young enough. It comes
    // before the `emitting` test so that a stopped trail still dies away.
    while (pointCount > 0 && now - At(0).born > time) {
        first = (first + 1) % kMaxPoints;
        --pointCount;
    }
    if (!emitting) return;
    const glm::vec3 p = GetNode().Position();
    if (pointCount > 0) {
        const glm::vec3 d = p - At(pointCount - 1).position;
        // Depth is left out: a move along z alone adds no point.
        if (d.x * d.x + d.y * d.y < minVertexDistance * minVertexDistance) return;
    }
    if (pointCount == kMaxPoints) {  // full: the oldest point makes room
        first = (first + 1) % kMaxPoints;
        --pointCount;
    }
    points[static_cast<size_t>((first + pointCount) % kMaxPoints)] = Point{p, now};
    ++pointCount;
}

void TrailRenderer::Draw(Renderer& r, float alpha) {
    if (pointCount == 0 || time <= 0.0f || alpha <= 0.0f) return;
    const TextureRegion tex = r.Sprite(sprite);
    if (!tex && !sprite.empty()) return;
    // The strip runs from the oldest point to the head; while emitting the head is the node itself.
    const float now = Time::Elapsed();
    const glm::vec3 live = GetNode().Position();
    const int n = pointCount + (emitting ? 1 : 0);
    if (n < 2) return;
    auto pos = [&](int i) { return i < pointCount ? At(i).position : live; };
    auto age = [&](int i) { return i < pointCount ? std::clamp((now - At(i).born) / time, 0.0f, 1.0f) : 0.0f; };
    auto& verts = r.ScratchVertices();
    auto& idx = r.ScratchIndices();
    const float ppu = r.PixelsPerUnit();
    for (int i = 0; i < n; ++i) {
        // The direction at a point runs between its neighbours, clamped at both ends. Where they
        // coincide, straight up stands in, which avoids dividing by zero.
        const glm::vec2 a = r.WorldToCanvas(pos(std::max(i - 1, 0)));
        const glm::vec2 b = r.WorldToCanvas(pos(std::min(i + 1, n - 1)));
        glm::vec2 dir = b - a;
        const float len = std::sqrt(dir.x * dir.x + dir.y * dir.y);
        dir = len > 1e-4f ? dir / len : glm::vec2(0.0f, 1.0f);
        const float t = age(i);
        const float half = (width + (endWidth - width) * t) * 0.5f * ppu;
        glm::vec4 c = color + (endColor - color) * t;
        c.a *= alpha;
        const glm::vec2 centre = r.WorldToCanvas(pos(i));
        const glm::vec2 side(-dir.y * half, dir.x * half);
        verts.push_back(r.Vertex(centre + side, c, tex.U(0.5f), tex.V(0.0f)));
        verts.push_back(r.Vertex(centre - side, c, tex.U(0.5f), tex.V(1.0f)));
        if (i > 0) {
            const int k = 2 * i;
            // Two triangles join this pair of vertices to the previous one: i = 1 gives 0,1,2 and
            // 1,3,2. The numbering starts at 0, so the strip must come first in the scratch
            // buffers.
            for (int j : {k - 2, k - 1, k, k - 1, k + 1, k}) idx.push_back(j);
        }
    }
    r.DrawScratch(tex.texture);
}

ENGINE_REGISTER_COMPONENT(TrailRenderer)

}  // namespace engine
