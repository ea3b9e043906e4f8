#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Entity.h"
#include "engine/core/Routine.h"
#include "engine/core/UpdateList.h"

namespace engine {

struct MethodInfo;

// Owns its entities. Destroying an entity takes effect at the end of the frame.
// While a construction scope is open, new entities and components wait for their lifecycle
// (Awake, OnEnable) until the scope closes, so loaders can fill fields and links first.
class Scene {
public:
    Scene(std::string name, int buildIndex);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return name; }
    int BuildIndex() const { return buildIndex; }

    Entity& CreateEntity(std::string entityName, Node* parent = nullptr);
    // Copies an entity and its children with every registered field; links inside the copied
    // hierarchy point at the copies. The copy is placed under `parent` with the original's local placement.
    Entity& Instantiate(const Entity& original, Node* parent = nullptr);
    void Destroy(Entity& entity);
    Entity* Find(std::string_view entityName) const;  // first entity of that name
    std::vector<Entity*> Roots() const;
    const std::vector<std::unique_ptr<Entity>>& Entities() const { return entities; }

    class ConstructionScope {
    public:
        // With `activate` false the entities never get their lifecycle (content validation).
        explicit ConstructionScope(Scene& s, bool activate = true);
        ~ConstructionScope();
        ConstructionScope(const ConstructionScope&) = delete;
        ConstructionScope& operator=(const ConstructionScope&) = delete;

    private:
        Scene& scene;
        bool activate;
    };
    bool Constructing() const { return constructing > 0; }

    // Frame phases, run by the engine in this order.
    void RunStarts();
    void RunFixedUpdate();
    void RunUpdate();
    void RunDelayedCalls();
    void RunRoutines();
    void FlushDestroyed();
    // Unload: OnDisable then OnDestroy for everything, no deferred work left behind.
    void Unload();

    // Used by components.
    void AddDelayedCall(Component& target, const MethodInfo& method, float due);
    void CancelDelayedCalls(const Component& target, const MethodInfo* method);
    bool HasDelayedCall(const Component& target, const MethodInfo& method) const;
    void AddRoutine(Component& owner, Routine routine);
    void StopRoutines(const Component& owner);
    void QueueStart(Component& c);

    // Moving an entity tree to another scene (entities kept across scene loads).
    void MoveTo(Entity& root, Scene& other);

private:
    friend class Entity;
    friend class Component;
    void Register(Component& c);
    void Forget(Component& c);
    void LiveChanged(Component& c);  // after its live flag was set or cleared
    void CollectTree(Entity& root, std::vector<Entity*>& out);
    void DestroyNow(Entity& e);

    struct DelayedCall {
        Component* target;
        const MethodInfo* method;
        float due;
        std::uint64_t order;
    };
    struct RunningRoutine {
        Component* owner;
        Routine::Handle handle;
    };

    std::string name;
    int buildIndex;
    int constructing = 0;
    bool unloading = false;
    std::vector<std::unique_ptr<Entity>> entities;
    std::vector<Component*> components;  // creation order
    UpdateList updaters;       // the live ones with an Update of their own
    UpdateList fixedUpdaters;  // the live ones with a FixedUpdate of their own
    std::vector<Component*> pendingStart;
    std::vector<Entity*> pendingDestroy;
    std::vector<Entity*> constructed;
    std::vector<DelayedCall> delayed;
    std::vector<RunningRoutine> routines;
    std::uint64_t nextOrder = 0;
    std::uint64_t nextComponentOrder = 0;
};

}  // namespace engine
