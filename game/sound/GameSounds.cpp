/*
 * Gives each sound cue the name it is played by, so that callers pass a Cue and the strings stay
 * in one place.
 */
#include "game/sound/GameSounds.h"

#include "engine/audio/Audio.h"

namespace game {

const char* GameSounds::Name(Cue cue) {
    // Without a default label, compilers that warn about unhandled enumerators can point out a new
    // cue that has no name here.
    switch (cue) {
        case Cue::Tap: return "tap";
        case Cue::Purchase: return "purchase";
        case Cue::Refused: return "refused";
        case Cue::Land: return "land";
        case Cue::Aim: return "aim";
        case Cue::Shot: return "shot";
        case Cue::Rebound: return "rebound";
        case Cue::Settle: return "settle";
        case Cue::Merge: return "merge";
        case Cue::LevelUp: return "levelup";
        case Cue::Dagger: return "dagger";
        case Cue::Spear: return "spear";
        case Cue::Sword: return "sword";
        // The names do not always follow the enumerators (BowRelease is "bow", TutorialPanel is
        // "tutorial"), so they cannot be derived from them.
        case Cue::BowRelease: return "bow";
        case Cue::ArrowHit: return "arrow_hit";
        case Cue::Pop: return "pop";
        case Cue::Fall: return "fall";
        case Cue::Coin: return "coin";
        case Cue::Gem: return "gem";
        case Cue::WallHit: return "wall_hit";
        case Cue::WallCollapse: return "wall_collapse";
        case Cue::Danger: return "danger";
        case Cue::Victory: return "victory";
        case Cue::Defeat: return "defeat";
        case Cue::TutorialPanel: return "tutorial";
        case Cue::Unlock: return "unlock";
        case Cue::Upgrade: return "upgrade";
        case Cue::Star1: return "star1";
        case Cue::Star2: return "star2";
        case Cue::Star3: return "star3";
        case Cue::Chest: return "chest";
    }
    // Reached only by a value that matches no case, such as an out-of-range integer cast to Cue.
    return "";
}

void GameSounds::Play(Cue cue) { engine::Audio::Play(Name(cue)); }

}  // namespace game
