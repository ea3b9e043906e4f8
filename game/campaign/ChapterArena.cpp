/*
 * Looks up the running scene in the chapter list and swaps the battle's pictures for those of that
 * chapter's arena. The wall is reached through a hook, after the background is set, so the
 * background changes even when no wall answers.
 */
#include "game/campaign/ChapterArena.h"

#include "engine/core/Scene.h"
#include "engine/render/SpriteRenderer.h"
#include "game/campaign/ChapterList.h"
#include "game/front/PushingWallController.h"

namespace game {

ENGINE_REGISTER_COMPONENT(ChapterArena)

std::string ChapterArena::ArtOf(const std::string& arena, const std::string& picture) {
    return "arenas/" + arena + "/" + picture;
}

void ChapterArena::Start() {
    const ChapterList::Place place = ChapterList::Current().Find(GetScene().Name());
    if (!place) return;
    const std::string& arena = place.chapter->arena;
    if (background) background->SetSprite(ArtOf(arena, "background"));
    PushingWallController* wall = PushingWallController::e_GetPushingWall.InvokeIfServed();
    if (!wall) return;
    // wallSprites run from the ruin (wall_4) to the intact wall (wall_0).
    const size_t count = wall->wallSprites.size();
    // With five entries, entry 0 gets wall_4 and entry 4 gets wall_0.
    for (size_t i = 0; i < count; ++i) wall->wallSprites[i] = ArtOf(arena, "wall_" + std::to_string(count - 1 - i));
    // Before the wall has started, its view is given the last entry directly, the intact wall.
    if (wall->HasStarted()) wall->UpdateWallVisuals();
    else if (wall->wallSpriteView && count > 0) wall->wallSpriteView->SetSprite(wall->wallSprites.back());
}

}  // namespace game
