/*
 * Publishes one units pool through a static pointer: Awake sets it and Start initialises the pool
 * with this entity's node.
 */
#include "game/pools/UnitsPooler.h"

#include "engine/core/RunState.h"

#include "game/units/BubbleController.h"

namespace game {
namespace {
[[maybe_unused]] const bool kInstanceReset = engine::RunState::Register([] { UnitsPooler::instance = nullptr; });
}  // namespace

void UnitsPooler::Describe(engine::TypeBuilder<UnitsPooler>& t) { t.Field("unitsPooler", &UnitsPooler::unitsPooler); }

void UnitsPooler::Awake() { instance = this; }

void UnitsPooler::Start() { unitsPooler.Initialize(&GetNode()); }

void UnitsPooler::OnDestroy() {
    // A later pooler may have taken the pointer over, so only its current holder clears it.
    if (instance == this) instance = nullptr;
}

ENGINE_REGISTER_COMPONENT(UnitsPooler)

}  // namespace game
