#pragma once
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "game/frame/GameTypes.h"
#include "game/pools/Pooler.h"

namespace game {

class ProjectileController;

// Holds the arrows pool of a battle scene; callers reach it through `instance`.
class ProjectilePooler : public engine::Component {
public:
    static inline ProjectilePooler* instance = nullptr;
    Pooler<ProjectileController, ProjectileType> projectilePooler;

    static void Describe(engine::TypeBuilder<ProjectilePooler>& t);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};

}  // namespace game
