#pragma once
#include <memory>
#include <vector>

#include "engine/core/Engine.h"

namespace engine {

class PhysicsWorld;
class Rigidbody;
class Scene;

// The physics turn of the frame. Keeps one Box2D world (gravity zero) for each scene that has
// bodies, created when the first body of that scene appears and dropped after its last body goes
// (so an unloaded scene leaves nothing behind). Each fixed step: bring bodies and colliders up to
// date with their nodes, step every world (8 velocity, 3 position iterations), write the moving
// bodies back to their nodes, move the 3D bodies, then deliver the contacts the step found.
// Components reach the running world's module through Current().
class PhysicsModule : public EngineModule {
public:
    PhysicsModule();
    ~PhysicsModule() override;
    PhysicsModule(const PhysicsModule&) = delete;
    PhysicsModule& operator=(const PhysicsModule&) = delete;

    static PhysicsModule* Current();  // the running world's, or none

    void FixedStep(float dt) override;
    void LateFrame() override;

    // The world of a scene, made on first use.
    PhysicsWorld& WorldFor(Scene& scene);
    // The worlds that queries look at, in the order they were made.
    const std::vector<std::unique_ptr<PhysicsWorld>>& Worlds() const { return worlds; }
    // Brings every world up to date with nodes and colliders (before a step and before queries).
    void SyncAll();
    // Refreshes the collision filters of every fixture (after a layer matrix change).
    void RefilterAll();
    // The 3D bodies moved each step.
    void AddBody3D(Rigidbody& body);
    void RemoveBody3D(Rigidbody& body);

private:
    void DropEmptyWorlds();

    std::vector<std::unique_ptr<PhysicsWorld>> worlds;
    std::vector<Rigidbody*> bodies3D;
    bool stepping = false;
};

}  // namespace engine
