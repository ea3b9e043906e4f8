#include "engine/core/Entity.h"

#include "engine/core/Scene.h"

namespace engine {

Entity::Entity(Scene& s, std::string n) : name(std::move(n)), scene(&s), node(*this) {}

Entity::~Entity() = default;

bool Entity::ActiveInHierarchy() const {
    for (const Entity* e = this; e; e = e->Parent())
        if (!e->activeSelf) return false;
    return true;
}

void Entity::SetActive(bool active) {
    if (activeSelf == active || destroyed) return;
    bool was = ActiveInHierarchy();
    activeSelf = active;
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
    components.push_back(std::move(component));
    scene->Register(c);
    if (!scene->Constructing()) c.RefreshLiveState();
}

}  // namespace engine
