#pragma once
#include "engine/core/Node.h"
#include "game/pools/Pooler.h"

namespace game {

// The single-template pool written for plain nodes: it always makes its own parent for the copies,
// under the default parent given at initialisation.
class TransformPooler : public Pooler<engine::Node> {
public:
    TransformPooler() { alwaysParentUnderDefault = true; }

    static void Describe(engine::TypeBuilder<TransformPooler>& t) { t.Field("m_Pool", &TransformPooler::m_Pool); }
};

}  // namespace game
