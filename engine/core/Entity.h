#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Node.h"

namespace engine {

class Scene;

// An object of a scene: name, tag, layer, active flag, one node and its components.
// Active in hierarchy only while it and all its ancestors are active.
class Entity {
public:
    Entity(Scene& scene, std::string name);
    ~Entity();
    Entity(const Entity&) = delete;
    Entity& operator=(const Entity&) = delete;

    // Scenes make and unmake entities by the thousand as they load and unload: the memory of
    // destroyed entities is kept and handed to the next ones.
    static void* operator new(std::size_t size);
    static void operator delete(void* memory, std::size_t size);

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;

    Node& GetNode() { return node; }
    const Node& GetNode() const { return node; }
    Scene& GetScene() const { return *scene; }
    Entity* Parent() const { return node.Parent() ? &node.Parent()->GetEntity() : nullptr; }

    bool ActiveSelf() const { return activeSelf; }
    bool ActiveInHierarchy() const { return activeInHierarchy; }
    void SetActive(bool active);
    bool CompareTag(std::string_view t) const { return tag == t; }
    bool IsDestroyed() const { return destroyed; }

    template <class T>
    T& AddComponent() {
        static_assert(std::is_base_of_v<Component, T>);
        auto owned = std::make_unique<T>();
        T& ref = *owned;
        // A class that keeps the empty Update or FixedUpdate of Component is left out of that phase.
        ref.runsUpdate = !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
        ref.runsFixedUpdate = !std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>;
        ref.typeKey = &Component::kTypeKey<T>;
        Attach(std::move(owned));
        return ref;
    }
    template <class T>
    T* GetComponent() const {
        for (const auto& c : components)
            if (T* t = As<T>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        for (const auto& c : components)
            if (T* t = As<T>(c.get())) out.push_back(t);
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !ActiveInHierarchy()) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Node* child : node.Children())
            if (T* t = child->GetEntity().GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !ActiveInHierarchy()) return;
        GetComponents(out);
        for (Node* child : node.Children()) child->GetEntity().GetComponentsInChildren(out, includeInactive);
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const Entity* e = this; e; e = e->Parent())
            if (T* t = e->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return components; }

    // `c` as a T, or nullptr. What dynamic_cast says for each class of component is remembered in a
    // table by the class's index, so a search asks the C++ runtime once per pair of classes only.
    template <class T>
    static T* As(Component* c) {
        if constexpr (std::is_same_v<T, Component>) {
            return c;
        } else {
            enum : std::uint8_t { kUnasked, kIs, kIsNot };
            struct Known {
                std::ptrdiff_t offset = 0;  // from the Component to the T inside it
                std::uint8_t answer = kUnasked;
            };
            static std::vector<Known> known;
            if (!c->typeKey) return dynamic_cast<T*>(c);
            const size_t index = ClassIndex(*c->typeKey);
            if (index < known.size() && known[index].answer != kUnasked)
                return known[index].answer == kIs ? reinterpret_cast<T*>(reinterpret_cast<char*>(c) + known[index].offset)
                                                  : nullptr;
            T* t = dynamic_cast<T*>(c);
            if (index >= known.size()) known.resize(index + 1);
            known[index] = {t ? reinterpret_cast<char*>(t) - reinterpret_cast<char*>(c) : 0, t ? kIs : kIsNot};
            return t;
        }
    }

    // Called by Node when re-parenting may have changed whether this subtree is active.
    void HierarchyActivityMayHaveChanged(bool wasActiveInHierarchy);

    // Told about every entity as it is destroyed (its own destruction or its scene's unload), before
    // its memory goes. Facilities that keep plain pointers to entities (tweens) drop them here.
    // A listener compares pointers only: the entity's relatives may already be gone.
    using DestroyListener = void (*)(Entity& entity);
    static void AddDestroyListener(DestroyListener listener);  // adding one twice is a no-op
    static void RemoveDestroyListener(DestroyListener listener);

    // Changes whenever a parent link changes or components come or go, in any scene: caches of
    // searches up or down the hierarchy (the body a collider sits on) compare it.
    static std::uint64_t StructureVersion() { return structureVersion; }

private:
    // The class's index, handed out on first ask.
    static size_t ClassIndex(Component::ClassKey& key) {
        static int next = 0;
        if (key.index < 0) key.index = next++;
        return static_cast<size_t>(key.index);
    }

    friend class Node;
    friend class Scene;
    friend class SceneManager;
    static inline std::uint64_t structureVersion = 1;
    void Attach(std::unique_ptr<Component> component);
    void RefreshTree();
    // Makes `activeInHierarchy` true to this entity's and its ancestors' own flags again, and those below it.
    void UpdateActiveInHierarchy();

    Scene* scene;
    Node node;
    std::vector<std::unique_ptr<Component>> components;
    bool activeSelf = true;
    // Every ancestor's and its own `activeSelf`, kept up to date as they and the parents change.
    bool activeInHierarchy = true;
    bool destroyed = false;
};

template <class T>
T* Component::GetComponent() const {
    return entity->GetComponent<T>();
}

}  // namespace engine
