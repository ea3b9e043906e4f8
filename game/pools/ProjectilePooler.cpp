/*
 * Publishes the projectile pool through a static pointer in Awake and builds its copies in Start;
 * a spawn requested before Start finds no kind and yields null.
 */
#include "game/pools/ProjectilePooler.h"

#include "engine/core/RunState.h"

#include "game/combat/ProjectileController.h"

namespace game {
namespace {
[[maybe_unused]] const bool kInstanceReset = engine::RunState::Register([] { ProjectilePooler::instance = nullptr; });
}  // namespace

void ProjectilePooler::Describe(engine::TypeBuilder<ProjectilePooler>& t) {
    t.Field("projectilePooler", &ProjectilePooler::projectilePooler);
}

void ProjectilePooler::Awake() { instance = this; }

void ProjectilePooler::Start() { projectilePooler.Initialize(&GetNode()); }

void ProjectilePooler::OnDestroy() {
    // Another pooler's Awake may have replaced the pointer already, and that one must stay
    // reachable.
    if (instance == this) instance = nullptr;
}

ENGINE_REGISTER_COMPONENT(ProjectilePooler)

}  // namespace game
