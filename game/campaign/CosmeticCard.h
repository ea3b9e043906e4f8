#pragma once
#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace game {

// One card of the looks shop; its button asks the shop to buy, claim, wear or take off its cosmetic.
class CosmeticCard : public engine::Component {
public:
    int index = -1;  // in the shop's list, set by the shop as it makes the card

    static void Describe(engine::TypeBuilder<CosmeticCard>& t) {
        t.Field("index", &CosmeticCard::index).Method("Press", &CosmeticCard::Press);
    }

    // The card's button.
    void Press();
};

}  // namespace game
