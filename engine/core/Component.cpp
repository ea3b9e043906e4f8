/*
 * Gives components pooled memory, runs their Awake, OnEnable and OnDisable callbacks, and passes
 * delayed calls and routines to the scene. RefreshLiveState compares what the entity and the
 * enabled flag ask for with the stored live flag and acts on a difference. StartRoutine relies on
 * that same flag. Methods named by string are looked up through Type(), which caches the registry
 * entry.
 */
#include "engine/core/Component.h"

#include <string>

#include "engine/core/BlockPool.h"
#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/TypeInfo.h"

namespace engine {
namespace {
// Class 32 is the last one pooled: 100 bytes take a 112-byte block of class 7, while 513 bytes
// round up to class 33 and go to the heap.
constinit BlockPool<16, 33> blocks;  // components up to 512 bytes
}  // namespace

void* Component::operator new(std::size_t size) { return blocks.Take(size); }
// The size picks the free list, so it must equal the one passed to operator new.
void Component::operator delete(void* memory, std::size_t size) { blocks.Give(memory, size); }

Node& Component::GetNode() const { return entity->GetNode(); }
Scene& Component::GetScene() const { return entity->GetScene(); }

const TypeInfo& Component::Type() const {
    if (!type) {
        // typeid sees the type under construction, so a call from a base constructor would cache
        // the wrong entry for good.
        type = TypeRegistry::Get().Find(std::type_index(typeid(*this)));
        if (!type) {
            static TypeInfo unregistered{"(unregistered component)"};
            type = &unregistered;
        }
    }
    return *type;
}

void Component::SetEnabled(bool value) {
    if (enabled == value) return;
    enabled = value;
    if (!entity->GetScene().Constructing()) RefreshLiveState();
}

void Component::RefreshLiveState() {
    if (destroyed) return;
    const bool entityActive = entity->ActiveInHierarchy() && !entity->IsDestroyed();
    if (entityActive && !awoken) {
        // Set before the callback, so a nested refresh can't run Awake twice. Awake doesn't wait
        // for the component to be enabled.
        awoken = true;
        Guard(*this, "Awake", [this] { Awake(); });
    }
    const bool shouldLive = entityActive && enabled && !destroyed && !entity->IsDestroyed();
    if (shouldLive && !live) {
        // Re-check after each callback: a callback may have deactivated the entity again.
        live = true;
        entity->GetScene().LiveChanged(*this);
        Guard(*this, "OnEnable", [this] { OnEnable(); });
        if (live && !started) entity->GetScene().QueueStart(*this);
    } else if (!shouldLive && live) {
        live = false;
        entity->GetScene().LiveChanged(*this);
        Guard(*this, "OnDisable", [this] { OnDisable(); });
        // Disabling just the component on an active entity leaves its routines in place.
        if (!entity->ActiveInHierarchy()) StopAllRoutines();
    }
}

void Component::Invoke(std::string_view method, float delaySeconds) {
    const MethodInfo* m = Type().FindMethod(method);
    if (!m) {
        Log::Error(Type().name + " has no method \"" + std::string(method) + "\" to call by name");
        return;
    }
    entity->GetScene().AddDelayedCall(*this, *m, Time::Elapsed() + delaySeconds);
}

void Component::CancelInvoke() { entity->GetScene().CancelDelayedCalls(*this, nullptr); }

// An unknown name is ignored here, while Invoke logs an error for it.
void Component::CancelInvoke(std::string_view method) {
    if (const MethodInfo* m = Type().FindMethod(method)) entity->GetScene().CancelDelayedCalls(*this, m);
}

bool Component::IsInvoking(std::string_view method) const {
    const MethodInfo* m = Type().FindMethod(method);
    return m && entity->GetScene().HasDelayedCall(*this, *m);
}

void Component::StartRoutine(Routine routine) {
    // The flag is set after Awake but before OnEnable, so a routine begun in a component's first
    // Awake is refused and one begun in OnEnable is accepted.
    if (!live) {
        Log::Warning("a routine of " + Type().name + " was not started: its entity is inactive");
        return;
    }
    entity->GetScene().AddRoutine(*this, std::move(routine));
}

void Component::StopAllRoutines() { entity->GetScene().StopRoutines(*this); }

}  // namespace engine
