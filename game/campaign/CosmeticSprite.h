#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace game {

// Shows the cosmetic the player wears in one slot on this entity's sprite: the launcher's skin, or the
// arena's banner. With nothing worn a launcher keeps its own picture and a banner hides.
class CosmeticSprite : public engine::Component {
public:
    std::string slot;  // "launcher" or "banner"

    static void Describe(engine::TypeBuilder<CosmeticSprite>& t) { t.Field("slot", &CosmeticSprite::slot); }

    void Start() override;

    // The id worn in `slot` ("" for none).
    static const std::string& Worn(const std::string& slot);
};

}  // namespace game
