/*
 * Runs the audio update in each frame's late step, through LateFrame.
 */
#include "engine/audio/AudioModule.h"

#include "engine/audio/Audio.h"

namespace engine {

void AudioModule::LateFrame() { Audio::Update(); }

}  // namespace engine
