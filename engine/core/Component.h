#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace engine {

class Entity;
class Node;
class Scene;
class Collider2D;
struct Collision2D;
class Routine;
class TypeInfo;

// The key of one component class (Component::kTypeKey).
struct ComponentClassKey {
    int index = -1;
};

// A behaviour on an entity. Lifecycle, in order: Awake (first activation), OnEnable (each activation),
// Start (before its first FixedUpdate or Update, once), FixedUpdate, Update, OnDisable (each deactivation
// and on unload), OnDestroy. Contacts arrive after the physics step that found them.
class Component {
public:
    Component() = default;
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    // Scenes make and unmake components by the thousand as they load and unload: the memory of
    // destroyed ones is kept by size (16-byte steps up to 512 bytes) and handed to the next ones.
    static void* operator new(std::size_t size);
    static void operator delete(void* memory, std::size_t size);

    Entity& GetEntity() const { return *entity; }
    Node& GetNode() const;
    Scene& GetScene() const;
    template <class T>
    T* GetComponent() const;

    bool IsEnabled() const { return enabled; }
    void SetEnabled(bool value);
    // Active in hierarchy and enabled: OnEnable has run and OnDisable has not.
    bool IsActiveAndEnabled() const { return live; }
    bool HasStarted() const { return started; }

    // This component's registered type (its fields and by-name methods).
    const TypeInfo& Type() const;

    // Delayed calls by method name, in game time. They run even while the entity is inactive,
    // and end with the component.
    void Invoke(std::string_view method, float delaySeconds);
    void CancelInvoke();
    void CancelInvoke(std::string_view method);
    bool IsInvoking(std::string_view method) const;

    // Stepped routines, owned by this component and cut short when its entity is deactivated.
    void StartRoutine(Routine routine);
    void StopAllRoutines();

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter2D(Collider2D& /*other*/) {}
    virtual void OnCollisionEnter2D(const Collision2D& /*collision*/) {}

    // One per component class: the address tells the classes apart; the index, handed out the first
    // time a cast asks about the class, numbers the classes for the casts' tables.
    using ClassKey = ComponentClassKey;
    template <class T>
    static inline ClassKey kTypeKey{};

private:
    friend class Entity;
    friend class Scene;
    void RefreshLiveState();

    Entity* entity = nullptr;
    mutable const TypeInfo* type = nullptr;
    bool enabled = true;
    bool awoken = false;
    bool live = false;
    bool started = false;
    bool destroyed = false;
    ClassKey* typeKey = nullptr;  // &kTypeKey<its class>
    bool runsUpdate = true;  // the class has an Update of its own
    bool runsFixedUpdate = true;
    std::uint64_t order = 0;  // when it was registered with its scene
};

}  // namespace engine

#include "engine/core/Entity.h"
