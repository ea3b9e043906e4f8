#pragma once
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Entity.h"
#include "game/pools/RectBounds.h"

namespace game {

// Small vector and list helpers of the pool library.
class Vector3Extention {
public:
    // A point with each axis drawn independently and uniformly between that axis of `min` and of
    // `max`, both ends included. `myVector` is not used.
    static glm::vec3 Random(const glm::vec3& myVector, const glm::vec3& min, const glm::vec3& max);

    // For each entity in order its component of type T; entities without one are left out.
    template <class T>
    static std::vector<T*> TryGetComponents(const std::vector<engine::Entity*>& entities) {
        std::vector<T*> found;
        found.reserve(entities.size());
        for (engine::Entity* e : entities)
            if (T* c = e ? e->GetComponent<T>() : nullptr) found.push_back(c);
        return found;
    }

    // A 2D rectangle (x, y, width, height) laid around a position on the X-Z plane: the rectangle's
    // y runs along world Z, and both corners keep the position's height (world Y).
    static RectBounds GetBounds(const glm::vec4& rect, const glm::vec3& playerPosition);

    static glm::vec3 SetY(glm::vec3 myVector, float y);
};

}  // namespace game
