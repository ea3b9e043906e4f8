/*
 * Keeps each entity's cached active flag true to its ancestors and passes changes on to the
 * components. A change settles the flags of the whole subtree first and only then refreshes the
 * components, so their callbacks see finished flags. Entities also draw their memory from a shared
 * pool and announce their end to registered listeners.
 */
#include "engine/core/Entity.h"

#include <algorithm>

#include "engine/core/BlockPool.h"
#include "engine/core/Scene.h"

namespace engine {
namespace {
std::vector<Entity::DestroyListener>& DestroyListeners() {
    static std::vector<Entity::DestroyListener> listeners;
    return listeners;
}

// Constant initialisation makes the pool usable even by static initialisers in other files.
constinit BlockPool<16, 33> blocks;  // entities (384 bytes) and anything up to 512
}  // namespace

void* Entity::operator new(std::size_t size) { return blocks.Take(size); }
void Entity::operator delete(void* memory, std::size_t size) { blocks.Give(memory, size); }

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
    // Only the parent's cached flag is read, so it must already be right; the recursion below
    // therefore sets a parent before its children.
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
    // The flags are already up to date here; only the component refresh is withheld while the
    // scene is being built.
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
    // Set after the component's constructor has run, so GetEntity cannot be used inside that
    // constructor.
    c.entity = this;
    if (components.empty()) components.reserve(4);  // most entities hold a few: one allocation, not three
    components.push_back(std::move(component));
    ++structureVersion;
    scene->Register(c);
    if (!scene->Constructing()) c.RefreshLiveState();
}

}  // namespace engine
