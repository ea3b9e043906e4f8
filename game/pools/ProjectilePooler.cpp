/*
 * Publishes this component through a static pointer in Awake, then initialises its pool in Start
 * with its own node.
 */
#include "game/pools/ProjectilePooler.h"

#include "game/combat/ProjectileController.h"

namespace game {

void ProjectilePooler::Describe(engine::TypeBuilder<ProjectilePooler>& t) {
    t.Field("projectilePooler", &ProjectilePooler::projectilePooler);
}

void ProjectilePooler::Awake() { instance = this; }

void ProjectilePooler::Start() { projectilePooler.Initialize(&GetNode()); }

void ProjectilePooler::OnDestroy() {
    // A pooler that has since taken over the pointer keeps it.
    if (instance == this) instance = nullptr;
}

ENGINE_REGISTER_COMPONENT(ProjectilePooler)

}  // namespace game
