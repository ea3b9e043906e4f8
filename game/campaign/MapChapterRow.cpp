/*
 * Passes the row's chapter number to the map's chest hook when served.
 */
#include "game/campaign/MapChapterRow.h"

#include "game/campaign/CampaignMapController.h"

namespace game {

ENGINE_REGISTER_COMPONENT(MapChapterRow)

void MapChapterRow::OpenChest() { CampaignMapController::e_OpenChest.InvokeIfServed(chapter); }

}  // namespace game
