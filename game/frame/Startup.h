#pragma once

namespace game {

// Makes the save record load once per run: right after the first scene has been loaded, before any
// of its components runs its first frame. Call it after the engine has been created.
void InstallStartup();

}  // namespace game
