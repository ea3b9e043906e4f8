/*
 * Simulates and draws short-lived particles held in one vector whose capacity is the pool. Play()
 * appends a burst, Update() ages, moves and removes particles, and Draw() turns the rest into
 * quads in the renderer's shared scratch lists. Without an audience both Play() and Update()
 * return early, so nothing is emitted or advanced.
 */
#include "engine/render/ParticleEffect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Audience.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/render/Renderer.h"

namespace engine {
namespace {
// Each new effect takes the next seed, so effects made one after another do not repeat the same
// burst.
std::uint32_t nextSeed = 12345;
constexpr int kPoolLimit = 4096;
}  // namespace

ParticleEffect::ParticleEffect() : rng(nextSeed++) {}

float ParticleEffect::Next(float min, float max) {
    // An empty or reversed range gives `min` and takes no number from the generator.
    if (max <= min) return min;
    const float t = static_cast<float>(rng() - rng.min()) / static_cast<float>(rng.max() - rng.min());
    return min + (max - min) * t;
}

void ParticleEffect::Reserve() {
    const int cap = std::clamp(maxParticles, 0, kPoolLimit);
    if (particles.capacity() < static_cast<size_t>(cap)) particles.reserve(static_cast<size_t>(cap));
}

void ParticleEffect::Awake() { Reserve(); }

void ParticleEffect::OnEnable() {
    Renderable::OnEnable();
    if (playOnEnable) Play();
}

void ParticleEffect::Play() {
    Reserve();
    if (!Audience::Present()) return;
    sinceBurst = 0.0f;
    const glm::vec3 origin = GetNode().Position();
    const glm::vec3 up = GetNode().Up();
    const float base = std::atan2(up.y, up.x);
    const float halfSpread = glm::radians(std::clamp(spread, 0.0f, 360.0f)) * 0.5f;
    // Filling only up to the capacity means push_back never reallocates: with room for 64 and 60
    // alive, a count of 16 emits 4.
    const int room = static_cast<int>(particles.capacity()) - static_cast<int>(particles.size());
    const int n = std::min(std::max(count, 0), room);
    for (int i = 0; i < n; ++i) {
        const float dir = base + Next(-halfSpread, halfSpread);
        const float at = Next(0.0f, 6.2831853f);
        // The square root spreads starts evenly over the disc: a draw of 0.25 gives half the
        // radius, and that inner disc is a quarter of the area.
        const float dist = radius > 0.0f ? radius * std::sqrt(Next(0.0f, 1.0f)) : 0.0f;
        Particle p;
        p.position = glm::vec2(origin) + glm::vec2(std::cos(at), std::sin(at)) * dist;
        p.velocity = glm::vec2(std::cos(dir), std::sin(dir)) * Next(speed.x, speed.y);
        p.age = 0.0f;
        // The floor keeps `age / life` in Draw() from dividing by zero.
        p.life = std::max(0.01f, Next(lifetime.x, lifetime.y));
        p.angle = Next(0.0f, 360.0f);
        p.spin = Next(-180.0f, 180.0f);
        particles.push_back(p);
    }
}

void ParticleEffect::Stop() {}

void ParticleEffect::Clear() { particles.clear(); }

void ParticleEffect::Update() {
    if (!Audience::Present()) return;  // particles are drawn, never read (and draw on their own generator)
    const float dt = unscaledTime ? Time::UnscaledDelta() : Time::Delta();
    sinceBurst += dt;
    if (repeatInterval > 0.0f && sinceBurst >= repeatInterval) Play();
    for (size_t i = 0; i < particles.size();) {
        Particle& p = particles[i];
        p.age += dt;
        if (p.age >= p.life) {
            // The last particle fills the gap, so removal is cheap but order is not kept. `i`
            // stays put because the particle moved in has not been aged yet.
            p = particles.back();
            particles.pop_back();
            continue;
        }
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
        p.angle += p.spin * dt;
        ++i;
    }
}

void ParticleEffect::Draw(Renderer& r, float alpha) {
    if (particles.empty() || alpha <= 0.0f) return;
    const TextureRegion tex = r.Sprite(sprite);
    // A named sprite without a region draws nothing; an empty name goes on untextured, as plain
    // coloured squares.
    if (!tex && !sprite.empty()) return;
    auto& verts = r.ScratchVertices();
    auto& idx = r.ScratchIndices();
    const float ppu = r.PixelsPerUnit();
    for (const Particle& p : particles) {
        const float t = p.age / p.life;
        glm::vec4 c = startColor + (endColor - startColor) * t;
        c.a *= alpha;
        if (c.a <= 0.0f) continue;
        // Half the side in canvas pixels: sizes 0.35 and 0.1 at t = 0.5 give 0.225 units, so 11.25
        // pixels at 100 pixels per unit.
        const float half = (startSize + (endSize - startSize) * t) * 0.5f * ppu;
        const glm::vec2 centre = r.WorldToCanvas(glm::vec3(p.position, 0.0f));
        const float a = glm::radians(p.angle);
        const glm::vec2 ax = glm::vec2(std::cos(a), std::sin(a)) * half;
        const glm::vec2 ay(-ax.y, ax.x);
        // Indices count from the vertices already in the list, so every quad refers to its own
        // four corners.
        const int base = static_cast<int>(verts.size());
        verts.push_back(r.Vertex(centre - ax - ay, c, tex.U(0.0f), tex.V(1.0f)));
        verts.push_back(r.Vertex(centre + ax - ay, c, tex.U(1.0f), tex.V(1.0f)));
        verts.push_back(r.Vertex(centre + ax + ay, c, tex.U(1.0f), tex.V(0.0f)));
        verts.push_back(r.Vertex(centre - ax + ay, c, tex.U(0.0f), tex.V(0.0f)));
        for (int k : {0, 1, 2, 0, 2, 3}) idx.push_back(base + k);
    }
    r.DrawScratch(tex.texture);
}

ENGINE_REGISTER_COMPONENT(ParticleEffect)

}  // namespace engine
