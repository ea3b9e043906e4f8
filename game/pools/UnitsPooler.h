#pragma once
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "game/frame/GameTypes.h"
#include "game/pools/Pooler.h"

namespace game {

class BubbleController;

// Holds the units pool of a battle scene; callers reach it through `instance`.
class UnitsPooler : public engine::Component {
public:
    static inline UnitsPooler* instance = nullptr;
    Pooler<BubbleController, BubbleType> unitsPooler;

    static void Describe(engine::TypeBuilder<UnitsPooler>& t);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};

}  // namespace game
