#pragma once
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Fields.h"
#include "engine/render/Renderable.h"

namespace engine {

// A burst of particles. Play() emits `count` particles at the node's world position, flying out
// within `spread` degrees around the node's up axis; they live in world space (moving the node
// afterwards does not move them), fall with `gravity`, and shrink and fade from the start to the
// end size and colour. Particles come from a pool of `maxParticles` made once; a burst that
// does not fit emits only what fits. The effect keeps its own random generator, so visuals never
// change the game's random sequence.
class ParticleEffect : public Renderable {
public:
    ParticleEffect();

    std::string sprite = "fx/pop_particle";
    int count = 16;
    int maxParticles = 64;
    glm::vec2 lifetime{0.4f, 0.7f};     // seconds, min and max
    glm::vec2 speed{2.0f, 5.0f};        // world units per second, min and max
    float startSize = 0.35f;            // world units
    float endSize = 0.1f;
    glm::vec4 startColor{1.0f};
    glm::vec4 endColor{1.0f, 1.0f, 1.0f, 0.0f};
    glm::vec2 gravity{0.0f, -6.0f};     // world units per second squared
    float spread = 360.0f;              // degrees around the node's up axis
    float radius = 0.0f;                // particles start within this distance of the node
    bool playOnEnable = false;
    float repeatInterval = 0.0f;        // seconds; above 0 a new burst follows every interval while active
    bool unscaledTime = false;

    void Play();
    void Stop();                        // nothing new is emitted; live particles finish
    void Clear();                       // removes every live particle
    bool IsPlaying() const { return !particles.empty(); }
    int AliveCount() const { return static_cast<int>(particles.size()); }

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void Draw(Renderer& renderer, float alpha) override;

    static void Describe(TypeBuilder<ParticleEffect>& t) {
        t.Field("sprite", &ParticleEffect::sprite)
            .Field("count", &ParticleEffect::count)
            .Field("maxParticles", &ParticleEffect::maxParticles)
            .Field("lifetime", &ParticleEffect::lifetime)
            .Field("speed", &ParticleEffect::speed)
            .Field("startSize", &ParticleEffect::startSize)
            .Field("endSize", &ParticleEffect::endSize)
            .Field("startColor", &ParticleEffect::startColor)
            .Field("endColor", &ParticleEffect::endColor)
            .Field("gravity", &ParticleEffect::gravity)
            .Field("spread", &ParticleEffect::spread)
            .Field("radius", &ParticleEffect::radius)
            .Field("playOnEnable", &ParticleEffect::playOnEnable)
            .Field("repeatInterval", &ParticleEffect::repeatInterval)
            .Field("unscaledTime", &ParticleEffect::unscaledTime)
            .Field("sortingOrder", &ParticleEffect::sortingOrder)
            .Method("Play", &ParticleEffect::Play);
    }

private:
    struct Particle {
        glm::vec2 position;
        glm::vec2 velocity;
        float age;
        float life;
        float spin;
        float angle;
    };
    void Reserve();
    float Next(float min, float max);

    std::vector<Particle> particles;
    std::minstd_rand rng;
    float sinceBurst = 0.0f;
};

}  // namespace engine
