/*
 * Passes both frame times to the tweens each LateFrame and kills all tweens on destruction.
 */
#include "engine/tween/TweenModule.h"

#include "engine/core/Time.h"
#include "engine/tween/Tweens.h"

namespace engine {

TweenModule::~TweenModule() { Tweens::KillAll(); }

void TweenModule::LateFrame() { Tweens::Advance(Time::Delta(), Time::UnscaledDelta()); }

}  // namespace engine
