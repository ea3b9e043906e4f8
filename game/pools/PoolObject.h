#pragma once
// What a pool needs of the things it pools: a component (its entity is the pooled thing) or a plain node.
#include <type_traits>

#include "engine/core/Entity.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"

namespace game {

template <class T>
class PoolObject {
public:
    static engine::Entity& EntityOf(T& object) { return object.GetEntity(); }

    static engine::Node& NodeOf(T& object) {
        if constexpr (std::is_same_v<T, engine::Node>)
            return object;
        else
            return object.GetNode();
    }

    // A copy of the template's entity under `parent` (in the parent's scene, or the template's when
    // there is no parent); null when there is no template.
    static T* Copy(T* original, engine::Node* parent) {
        if (!original) return nullptr;
        engine::Entity& source = EntityOf(*original);
        engine::Scene& scene = parent ? parent->GetEntity().GetScene() : source.GetScene();
        engine::Entity& copy = scene.Instantiate(source, parent);
        if constexpr (std::is_same_v<T, engine::Node>)
            return &copy.GetNode();
        else
            return copy.GetComponent<T>();
    }

    // Destroys the object's entity (at the end of the frame).
    static void Destroy(T* object) {
        if (!object) return;
        engine::Entity& e = EntityOf(*object);
        e.GetScene().Destroy(e);
    }
};

}  // namespace game
