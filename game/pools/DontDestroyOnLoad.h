#pragma once
#include "engine/core/Component.h"

// Keeps its entity (with the whole tree it roots) alive across scene loads, from its first frame on.
class DontDestroyOnLoad : public engine::Component {
public:
    void Start() override;
};
