/*
 * Reads the id saved for this entity's slot and points the sprite at that cosmetic's picture in
 * Start, so a later change of the saved id does not show by itself.
 */
#include "game/campaign/CosmeticSprite.h"

#include "engine/core/Entity.h"
#include "engine/render/SpriteRenderer.h"
#include "game/frame/SaveSystem.h"

namespace game {

ENGINE_REGISTER_COMPONENT(CosmeticSprite)

const std::string& CosmeticSprite::Worn(const std::string& slot) {
    // Static because Worn returns a reference, which has to outlive the call.
    static const std::string none;
    const CampaignSaveData& campaign = SaveSystem::saveData.campaignSaveData;
    if (slot == "launcher") return campaign.launcherSkin;
    if (slot == "banner") return campaign.arenaBanner;
    return none;
}

void CosmeticSprite::Start() {
    const std::string& worn = Worn(slot);
    if (worn.empty()) {
        if (slot == "banner") GetEntity().SetActive(false);
        return;
    }
    if (engine::SpriteRenderer* sprite = GetComponent<engine::SpriteRenderer>()) sprite->sprite = "cosmetics/" + worn;
}

}  // namespace game
