#pragma once
#include <string>

#include "engine/core/Entity.h"
#include "engine/core/Node.h"

namespace game {

// The first entity of that name anywhere below `e` (depth first, in child order), or null: the
// campaign's panels find their parts by name in the templates they build from.
inline engine::Entity* FindBelow(engine::Entity& e, const std::string& name) {
    for (engine::Node* child : e.GetNode().Children()) {
        engine::Entity& c = child->GetEntity();
        if (c.name == name) return &c;
        if (engine::Entity* found = FindBelow(c, name)) return found;
    }
    return nullptr;
}

// That entity's component of type T, or null.
template <class T>
T* FindComponentBelow(engine::Entity& e, const std::string& name) {
    engine::Entity* found = FindBelow(e, name);
    return found ? found->GetComponent<T>() : nullptr;
}

}  // namespace game
