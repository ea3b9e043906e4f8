/*
 * Runs the 2D worlds and the 3D bodies through a fixed step in phases: every world is synced
 * before the first one steps, and contacts go out only after the bodies have moved. WorldFor may
 * add a world in the middle of a phase, while DropEmptyWorlds erases them only outside a step.
 */
#include "engine/physics/PhysicsModule.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Service.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

PhysicsModule* PhysicsModule::Current() { return Service<PhysicsModule>::Find(); }

PhysicsModule::PhysicsModule() { bodies3D.reserve(16); }

PhysicsModule::~PhysicsModule() {
    worlds.clear();  // detaches every body and collider; their later OnDisable finds no world
}

PhysicsWorld& PhysicsModule::WorldFor(Scene& scene) {
    for (auto& w : worlds)
        if (w->GetScene() == &scene) return *w;
    // Growing the vector moves only the pointers, so references handed out earlier stay valid.
    worlds.push_back(std::make_unique<PhysicsWorld>(*this, scene));
    return *worlds.back();
}

void PhysicsModule::SyncAll() {
    // By index: Sync can move a body to another scene's world and append that world here, which
    // would invalidate iterators. The size is read afresh, so the new world is synced too.
    for (size_t i = 0; i < worlds.size(); ++i) worlds[i]->Sync();
}

void PhysicsModule::RefilterAll() {
    for (auto& w : worlds) w->Refilter();
}

void PhysicsModule::AddBody3D(Rigidbody& body) {
    // A second entry would integrate the body twice a step.
    if (std::find(bodies3D.begin(), bodies3D.end(), &body) == bodies3D.end()) bodies3D.push_back(&body);
}

void PhysicsModule::RemoveBody3D(Rigidbody& body) {
    bodies3D.erase(std::remove(bodies3D.begin(), bodies3D.end(), &body), bodies3D.end());
}

void PhysicsModule::FixedStep(float dt) {
    DropEmptyWorlds();
    // Holds off DropEmptyWorlds, so that no world is erased while the loops below run.
    stepping = true;
    for (size_t i = 0; i < worlds.size(); ++i) worlds[i]->Sync(dt);
    for (size_t i = 0; i < worlds.size(); ++i) worlds[i]->Step(dt);
    for (size_t i = 0; i < bodies3D.size(); ++i) bodies3D[i]->Integrate(dt);
    for (size_t i = 0; i < worlds.size(); ++i) worlds[i]->Deliver();
    stepping = false;
    DropEmptyWorlds();
}

void PhysicsModule::LateFrame() { DropEmptyWorlds(); }

void PhysicsModule::DropEmptyWorlds() {
    if (stepping) return;
    worlds.erase(std::remove_if(worlds.begin(), worlds.end(), [](const auto& w) { return w->Empty(); }),
                 worlds.end());
}

}  // namespace engine
