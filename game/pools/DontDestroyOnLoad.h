#pragma once
#include "engine/core/Component.h"

namespace game {

// Keeps its entity alive across scene loads from its first frame on (with its whole tree: the root
// of the entity moves to the persistent scene).
class DontDestroyOnLoad : public engine::Component {
public:
    void Start() override;
};

}  // namespace game
