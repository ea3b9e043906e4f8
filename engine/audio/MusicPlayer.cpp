/*
 * Asks Audio for the component's theme whenever the component is enabled.
 */
#include "engine/audio/MusicPlayer.h"

#include "engine/audio/Audio.h"
#include "engine/core/TypeInfo.h"

namespace engine {

void MusicPlayer::OnEnable() { Audio::PlayMusic(music); }

ENGINE_REGISTER_COMPONENT(MusicPlayer)

}  // namespace engine
