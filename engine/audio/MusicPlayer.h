#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace engine {

// Plays a theme of the sound catalogue while its scene is active: a scene with another theme
// crossfades to it; one with the same theme lets it play on.
class MusicPlayer : public Component {
public:
    std::string music;

    void OnEnable() override;

    static void Describe(TypeBuilder<MusicPlayer>& t) { t.Field("music", &MusicPlayer::music); }
};

}  // namespace engine
