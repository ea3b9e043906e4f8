#include "engine/core/Entity.h"

#include <algorithm>
#include <new>

#include "engine/core/Scene.h"

namespace engine {
namespace {
std::vector<Entity::DestroyListener>& DestroyListeners() {
    static std::vector<Entity::DestroyListener> listeners;
    return listeners;
}

// The memory of destroyed entities, for the next ones (entities live on the game thread only).
// An address sanitiser build keeps the plain heap, so that it still sees an entity used after its end.
#if defined(__SANITIZE_ADDRESS__)  // gcc
constexpr bool kReuseMemory = false;
#elif defined(__has_feature)  // clang
constexpr bool kReuseMemory = !__has_feature(address_sanitizer);
#else
constexpr bool kReuseMemory = true;
#endif
struct FreeEntity {
    FreeEntity* next;
};
FreeEntity* freeEntities = nullptr;
}  // namespace

void* Entity::operator new(std::size_t size) {
    if (kReuseMemory && size == sizeof(Entity) && freeEntities) {
        FreeEntity* memory = freeEntities;
        freeEntities = memory->next;
        return memory;
    }
    return ::operator new(size);
}

void Entity::operator delete(void* memory, std::size_t size) {
    if (kReuseMemory && size == sizeof(Entity)) {
        freeEntities = ::new (memory) FreeEntity{freeEntities};
        return;
    }
    ::operator delete(memory);
}

void Entity::AddDestroyListener(DestroyListener listener) {
    auto& all = DestroyListeners();
    if (std::find(all.begin(), all.end(), listener) == all.end()) all.push_back(listener);
}

void Entity::RemoveDestroyListener(DestroyListener listener) { std::erase(DestroyListeners(), listener); }

Entity::Entity(Scene& s, std::string n) : name(std::move(n)), scene(&s), node(*this) {}

Entity::~Entity() {
    auto& all = DestroyListeners();
    for (size_t i = 0; i < all.size(); ++i) all[i](*this);
}

void Entity::UpdateActiveInHierarchy() {
    const Entity* up = Parent();
    const bool active = activeSelf && (!up || up->activeInHierarchy);
    if (active == activeInHierarchy) return;  // so nothing below changes either
    activeInHierarchy = active;
    for (Node* child : node.Children()) child->GetEntity().UpdateActiveInHierarchy();
}

void Entity::SetActive(bool active) {
    if (activeSelf == active || destroyed) return;
    bool was = ActiveInHierarchy();
    activeSelf = active;
    UpdateActiveInHierarchy();
    HierarchyActivityMayHaveChanged(was);
}

void Entity::HierarchyActivityMayHaveChanged(bool wasActiveInHierarchy) {
    if (wasActiveInHierarchy == ActiveInHierarchy()) return;
    if (scene->Constructing()) return;
    RefreshTree();
}

void Entity::RefreshTree() {
    for (auto& c : components) c->RefreshLiveState();
    // Children may be re-parented by the callbacks above; walk a stable copy only when needed.
    for (int i = 0; i < node.ChildCount(); ++i) node.GetChild(i)->GetEntity().RefreshTree();
}

void Entity::Attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    c.entity = this;
    if (components.empty()) components.reserve(4);  // most entities hold a few: one allocation, not three
    components.push_back(std::move(component));
    ++structureVersion;
    scene->Register(c);
    if (!scene->Constructing()) c.RefreshLiveState();
}

}  // namespace engine
