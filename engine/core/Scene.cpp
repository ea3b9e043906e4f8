/*
 * Owns a scene's entities and drives their components through starting, updating, delayed calls,
 * routines and destruction. New components wait in a start queue, and RunUpdate and RunFixedUpdate
 * call those that are live and started. Destroy only queues an entity, and FlushDestroyed hands
 * the queue to DestroyNow, which runs the callbacks and frees the tree. Callbacks may change the
 * very lists being walked, so several loops go by index or empty a slot instead of erasing it. The
 * component lists hold plain pointers into the entities, so they must be purged before the
 * entities are freed.
 */
#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/core/Fields.h"
#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/TypeInfo.h"

namespace engine {

Scene::Scene(std::string n, int index) : name(std::move(n)), buildIndex(index) {
    delayed.reserve(256);
    routines.reserve(256);
    pendingStart.reserve(256);
}

Scene::~Scene() { Unload(); }

// With a parent, the local values are kept rather than the world placement, so the new entity
// starts at the parent's origin. Inside a ConstructionScope it is also noted for the refresh at
// the scope's end.
Entity& Scene::CreateEntity(std::string entityName, Node* parent) {
    entities.push_back(std::make_unique<Entity>(*this, std::move(entityName)));
    Entity& e = *entities.back();
    if (parent) e.GetNode().SetParent(parent, false);
    if (constructing) constructed.push_back(&e);
    return e;
}

Scene::ConstructionScope::ConstructionScope(Scene& s, bool a) : scene(s), activate(a) { ++scene.constructing; }

// Only the outermost scope acts: with two nested scopes the count goes from 2 to 1 and returns,
// then from 1 to 0 and refreshes everything made in both. The list is swapped out first, so a
// scope opened during the refresh fills a list of its own. Without `activate` the entities are
// left unrefreshed.
Scene::ConstructionScope::~ConstructionScope() {
    if (--scene.constructing > 0) return;
    std::vector<Entity*> made;
    made.swap(scene.constructed);
    if (!activate) return;
    for (Entity* e : made) {
        if (e->IsDestroyed()) continue;
        for (auto& c : e->components) c->RefreshLiveState();
    }
}

namespace {
// First pass of a copy: builds the entities and components depth first and records each original
// with its copy, but copies no component fields yet. A component whose type has no `create` is
// logged and left out, so it has no entry in `map` or `pairs`.
Entity& CloneTree(Scene& scene, const Entity& original, Node* parent, CloneMap& map,
                  std::vector<std::pair<Component*, const Component*>>& pairs) {
    Entity& copy = scene.CreateEntity(original.name, parent);
    copy.tag = original.tag;
    copy.layer = original.layer;
    copy.SetActive(original.ActiveSelf());
    const Node& from = original.GetNode();
    Node& to = copy.GetNode();
    to.SetLocalPosition(from.LocalPosition());
    to.SetLocalRotation(from.LocalRotation());
    to.SetLocalScale(from.LocalScale());
    map.Add(&original, &copy);
    for (const auto& c : original.Components()) {
        const TypeInfo& type = c->Type();
        if (!type.create) {
            Log::Error("cannot copy a component of type " + type.name + " on '" + original.name + "'");
            continue;
        }
        Component& made = type.create(copy);
        made.SetEnabled(c->IsEnabled());
        map.Add(c.get(), &made);
        pairs.emplace_back(&made, c.get());
    }
    for (Node* child : from.Children()) CloneTree(scene, child->GetEntity(), &to, map, pairs);
    return copy;
}
}  // namespace

Entity& Scene::Instantiate(const Entity& original, Node* parent) {
    // Declared first, so it ends last: the copies' live state is refreshed only after their fields
    // have been filled in.
    ConstructionScope scope(*this);
    CloneMap map;
    std::vector<std::pair<Component*, const Component*>> pairs;
    Entity& root = CloneTree(*this, original, parent, map, pairs);
    // Fields are copied only once the whole tree is in the map, so a field can be matched to a
    // copy made later than its own component.
    map.Seal();
    for (auto& [made, source] : pairs) {
        made->type = &source->Type();  // made by that type's own create, so the very same
        made->Type().CopyFields(static_cast<Component*>(made), static_cast<const Component*>(source), map);
    }
    return root;
}

// The entity stays in place, and Find still returns it, until FlushDestroyed runs. A second
// request for a queued entity changes nothing.
void Scene::Destroy(Entity& entity) {
    if (entity.destroyed || unloading) return;
    if (std::find(pendingDestroy.begin(), pendingDestroy.end(), &entity) == pendingDestroy.end())
        pendingDestroy.push_back(&entity);
}

// Returns the first match in list order, inactive entities included, or nullptr when there is
// none.
Entity* Scene::Find(std::string_view entityName) const {
    for (const auto& e : entities)
        if (!e->destroyed && e->name == entityName) return e.get();
    return nullptr;
}

std::vector<Entity*> Scene::Roots() const {
    std::vector<Entity*> roots;
    for (const auto& e : entities)
        if (!e->destroyed && !e->Parent()) roots.push_back(e.get());
    return roots;
}

// `order` is the key under which the update lists know the component, so it must be set before
// LiveChanged joins it to them.
void Scene::Register(Component& c) {
    components.push_back(&c);
    c.order = nextComponentOrder++;
    if (c.live) LiveChanged(c);
}

// Leaves the update lists by the current `order`, so this has to run before another Register
// overwrites that number.
void Scene::Forget(Component& c) {
    components.erase(std::remove(components.begin(), components.end(), &c), components.end());
    if (c.runsUpdate) updaters.Leave(c.order);
    if (c.runsFixedUpdate) fixedUpdaters.Leave(c.order);
}

void Scene::LiveChanged(Component& c) {
    if (c.live) {
        if (c.runsUpdate) updaters.Join(c, c.order);
        if (c.runsFixedUpdate) fixedUpdaters.Join(c, c.order);
    } else {
        if (c.runsUpdate) updaters.Leave(c.order);
        if (c.runsFixedUpdate) fixedUpdaters.Leave(c.order);
    }
}

void Scene::QueueStart(Component& c) { pendingStart.push_back(&c); }

// Lists a parent before its children and appends to `out` without clearing it.
void Scene::CollectTree(Entity& root, std::vector<Entity*>& out) {
    out.push_back(&root);
    for (Node* child : root.GetNode().Children()) CollectTree(child->GetEntity(), out);
}

// Walks by index because a Start may queue further components, which then start in this same pass.
// `started` is set before the call, so a component queued twice starts once. One that is not live
// when reached is dropped from the queue and needs queueing again to start.
void Scene::RunStarts() {
    for (size_t i = 0; i < pendingStart.size(); ++i) {
        Component* c = pendingStart[i];
        if (!c || c->destroyed || !c->live || c->started) continue;
        c->started = true;
        Guard(*c, "Start", [c] { c->Start(); });
    }
    pendingStart.clear();
}

void Scene::RunFixedUpdate() {
    // A live component joins the list even before its Start has run, hence the check of `started`
    // here.
    fixedUpdaters.Run([](Component& c) {
        if (c.live && c.started) Guard(c, "FixedUpdate", [&c] { c.FixedUpdate(); });
    });
}

void Scene::RunUpdate() {
    updaters.Run([](Component& c) {
        if (c.live && c.started) Guard(c, "Update", [&c] { c.Update(); });
    });
}

// `due` is on the Time::Elapsed clock. Only the address of `method` is kept, so it must outlive
// the call.
void Scene::AddDelayedCall(Component& target, const MethodInfo& method, float due) {
    if (unloading) return;
    delayed.push_back({&target, &method, due, nextOrder++});
}

// A null `method` cancels every delayed call of the target.
void Scene::CancelDelayedCalls(const Component& target, const MethodInfo* method) {
    std::erase_if(delayed, [&](const DelayedCall& d) { return d.target == &target && (!method || d.method == method); });
}

bool Scene::HasDelayedCall(const Component& target, const MethodInfo& method) const {
    return std::any_of(delayed.begin(), delayed.end(),
                       [&](const DelayedCall& d) { return d.target == &target && d.method == &method; });
}

// Runs due calls by earliest time, then by order of request, searching afresh after each one
// because a call may add or cancel others. With calls 5 (due 2.0), 6 (due 1.5) and 7 (due 1.5) at
// time 2.1, the sequence is 6, 7, 5. The limit is then 8, so a call added meanwhile gets number 8
// or more and waits.
void Scene::RunDelayedCalls() {
    const std::uint64_t limit = nextOrder;  // calls made by these calls wait for a later frame
    for (;;) {
        auto best = delayed.end();
        for (auto it = delayed.begin(); it != delayed.end(); ++it) {
            if (it->order >= limit || it->due > Time::Elapsed()) continue;
            if (best == delayed.end() || it->due < best->due || (it->due == best->due && it->order < best->order))
                best = it;
        }
        if (best == delayed.end()) return;
        // Copied and erased before it runs, since the call may change `delayed` and invalidate the
        // iterator.
        DelayedCall call = *best;
        delayed.erase(best);
        if (!call.target->destroyed) Guard(*call.target, call.method->name.c_str(), [&] { call.method->call(*call.target); });
    }
}

namespace {
// The routine being resumed, its owner, and whether it was stopped meanwhile. A coroutine frame
// must not be destroyed while its code is executing, so StopRoutines sets the flag and the code
// that resumed the routine destroys it afterwards.
Routine::Handle running{};
const Component* runningOwner = nullptr;
bool runningKilled = false;
}  // namespace

// Takes over the frame and runs it at once to its first wait. A routine that ends or is stopped in
// that first run is destroyed here and never enters the list.
void Scene::AddRoutine(Component& owner, Routine routine) {
    if (unloading) return;
    Routine::Handle h = routine.Release();
    if (!h) return;
    // A routine may start another one, so the outer routine's state is saved and put back after
    // the inner one returns.
    Routine::Handle outer = running;
    const Component* outerOwner = runningOwner;
    bool outerKilled = runningKilled;
    running = h;
    runningOwner = &owner;
    runningKilled = false;
    h.resume();
    bool killed = runningKilled;
    running = outer;
    runningOwner = outerOwner;
    runningKilled = outerKilled;
    if (h.done() || killed) {
        h.destroy();
        return;
    }
    routines.push_back({&owner, h});
}

void Scene::StopRoutines(const Component& owner) {
    for (RunningRoutine& r : routines) {
        if (r.owner != &owner || !r.handle) continue;
        if (r.handle == running) {
            runningKilled = true;
            r.owner = nullptr;
            continue;
        }
        // The slot is emptied, not erased, because RunRoutines may be walking the list by index.
        r.handle.destroy();
        r.handle = {};
        r.owner = nullptr;
    }
    // The routine running right now (perhaps just being started, so not in the list yet).
    if (running && runningOwner == &owner) runningKilled = true;
}

void Scene::RunRoutines() {
    // Routines added during the pass lie beyond this count. They have already run to their first
    // wait and are next looked at in a later pass.
    const size_t count = routines.size();
    for (size_t i = 0; i < count; ++i) {
        Routine::Handle h = routines[i].handle;
        if (!h || !routines[i].owner) continue;
        RoutineWait* wait = h.promise().wait;
        if (wait && !wait->Ready()) continue;
        running = h;
        runningOwner = routines[i].owner;
        runningKilled = false;
        h.resume();
        running = {};
        runningOwner = nullptr;
        if (h.done() || runningKilled) {
            h.destroy();
            routines[i].handle = {};
            routines[i].owner = nullptr;
        }
    }
    std::erase_if(routines, [](const RunningRoutine& r) { return !r.handle; });
}

void Scene::DestroyNow(Entity& root) {
    if (root.destroyed) return;
    std::vector<Entity*> tree;
    CollectTree(root, tree);
    ++Entity::structureVersion;
    // The whole tree is marked before the first callback, so callbacks no longer get any of it
    // from Find or Roots, and Destroy ignores it.
    for (Entity* e : tree) e->destroyed = true;
    for (Entity* e : tree) {
        for (auto& c : e->components) {
            if (c->live) {
                c->live = false;
                LiveChanged(*c);
                Guard(*c, "OnDisable", [&] { c->OnDisable(); });
            }
            // OnDestroy goes only to components that were awoken. Delayed calls and routines are
            // dropped after it, which also catches those it has just added.
            if (c->awoken) Guard(*c, "OnDestroy", [&] { c->OnDestroy(); });
            c->destroyed = true;
            CancelDelayedCalls(*c, nullptr);
            StopRoutines(*c);
        }
    }
    // Unlinked after the callbacks, so that they still see the root under its parent.
    if (Node* p = root.GetNode().parent) {
        auto& siblings = p->children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), &root.GetNode()), siblings.end());
        root.GetNode().parent = nullptr;
        root.GetNode().StampReshape();
        root.UpdateActiveInHierarchy();
        root.GetNode().Changed();
    }
    // These tests read the components themselves, so both lists must be purged before the entities
    // that own the components are erased.
    std::erase_if(components, [](Component* c) { return c->destroyed; });
    std::erase_if(pendingStart, [](Component* c) { return !c || c->destroyed; });
    std::erase_if(entities, [](const std::unique_ptr<Entity>& e) { return e->destroyed; });
    ++Entity::structureVersion;
}

void Scene::FlushDestroyed() {
    for (size_t i = 0; i < pendingDestroy.size(); ++i) DestroyNow(*pendingDestroy[i]);
    pendingDestroy.clear();
}

// The flag is set first, so callbacks can no longer add delayed calls or routines or queue
// entities for destruction. It stays set, so the destructor's call after an explicit Unload does
// nothing. Unlike in DestroyNow, all OnDisable calls come before the first OnDestroy.
void Scene::Unload() {
    if (unloading) return;
    unloading = true;
    for (size_t i = 0; i < components.size(); ++i) {
        Component* c = components[i];
        if (c->live) {
            c->live = false;
            Guard(*c, "OnDisable", [c] { c->OnDisable(); });
        }
    }
    for (size_t i = 0; i < components.size(); ++i) {
        Component* c = components[i];
        if (c->awoken && !c->destroyed) Guard(*c, "OnDestroy", [c] { c->OnDestroy(); });
        c->destroyed = true;
    }
    // Frames go while the components still exist, as destroying a frame runs the destructors of
    // its locals.
    for (RunningRoutine& r : routines)
        if (r.handle) r.handle.destroy();
    routines.clear();
    delayed.clear();
    pendingStart.clear();
    pendingDestroy.clear();
    components.clear();
    updaters.Clear();
    fixedUpdaters.Clear();
    for (auto& e : entities) e->destroyed = true;
    entities.clear();
    ++Entity::structureVersion;
}

// Detaches the root with its world placement kept, then hands over ownership of the tree entity by
// entity. The objects themselves do not move in memory, so pointers to them stay valid.
void Scene::MoveTo(Entity& root, Scene& other) {
    if (&other == this) return;
    if (root.Parent()) root.GetNode().SetParent(nullptr, true);
    std::vector<Entity*> tree;
    CollectTree(root, tree);
    for (Entity* e : tree) {
        auto it = std::find_if(entities.begin(), entities.end(), [e](const auto& p) { return p.get() == e; });
        if (it == entities.end()) continue;
        other.entities.push_back(std::move(*it));
        entities.erase(it);
        e->scene = &other;
        for (auto& c : e->components) {
            Forget(*c);
            other.Register(*c);
            auto sit = std::find(pendingStart.begin(), pendingStart.end(), c.get());
            if (sit != pendingStart.end()) {
                *sit = nullptr;  // not erased: RunStarts may be walking this list right now
                other.pendingStart.push_back(c.get());
            }
            for (auto dit = delayed.begin(); dit != delayed.end();) {
                if (dit->target == c.get()) {
                    other.delayed.push_back(*dit);
                    dit = delayed.erase(dit);
                } else {
                    ++dit;
                }
            }
            for (RunningRoutine& r : routines)
                if (r.owner == c.get() && r.handle) {
                    other.routines.push_back(r);
                    r = {};
                }
        }
    }
    std::erase_if(routines, [](const RunningRoutine& r) { return !r.handle; });
}

}  // namespace engine
