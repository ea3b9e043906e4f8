/*
 * Waits for queued saves in a frame with a scene load pending, and otherwise just polls the
 * writer.
 */
#include "game/frame/SaveWriterModule.h"

#include "engine/core/SceneManager.h"
#include "engine/platform/FileWriter.h"
#include "game/frame/SaveSystem.h"

namespace game {

void SaveWriterModule::BeginFrame() {
    if (engine::SceneManager::HasPendingLoad())
        SaveSystem::WaitForWrites();
    else
        engine::FileWriter::Poll();
}

}  // namespace game
