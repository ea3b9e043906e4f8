#include "game/frame/SaveWriterModule.h"

#include "engine/core/SceneManager.h"
#include "game/frame/SaveSystem.h"

void SaveWriterModule::BeginFrame() {
    if (engine::SceneManager::HasPendingLoad()) SaveSystem::WaitForWrites();
}
