/*
 * Makes the units pool reachable from Awake on, but initialises it in Start, so callers must wait
 * until then to use it.
 */
#include "game/pools/UnitsPooler.h"

#include "game/units/BubbleController.h"

namespace game {

void UnitsPooler::Describe(engine::TypeBuilder<UnitsPooler>& t) { t.Field("unitsPooler", &UnitsPooler::unitsPooler); }

void UnitsPooler::Awake() { instance = this; }

void UnitsPooler::Start() { unitsPooler.Initialize(&GetNode()); }

void UnitsPooler::OnDestroy() {
    // Clears the pointer only while it still names this pooler.
    if (instance == this) instance = nullptr;
}

ENGINE_REGISTER_COMPONENT(UnitsPooler)

}  // namespace game
