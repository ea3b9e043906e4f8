/*
 * Passes a card's button press to the shop as the card's index.
 */
#include "game/campaign/CosmeticCard.h"

#include "game/campaign/CosmeticsShopController.h"

namespace game {

ENGINE_REGISTER_COMPONENT(CosmeticCard)

void CosmeticCard::Press() { CosmeticsShopController::e_PressCosmetic.InvokeIfServed(index); }

}  // namespace game
