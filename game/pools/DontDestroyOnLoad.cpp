/*
 * Hands its own entity to the scene manager in Start and keeps no state.
 */
#include "game/pools/DontDestroyOnLoad.h"

#include "engine/core/Fields.h"
#include "engine/core/SceneManager.h"

namespace game {

void DontDestroyOnLoad::Start() { engine::SceneManager::DontDestroyOnLoad(GetEntity()); }

ENGINE_REGISTER_COMPONENT(DontDestroyOnLoad)

}  // namespace game
