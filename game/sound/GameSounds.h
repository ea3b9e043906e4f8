#pragma once

namespace game {

// The game's sounds by what makes them; the one place that names the sounds of the catalogue
// (assets/sound/sounds.json). Components that have no hook for their moment call Play directly.
enum class Cue {
    Tap,           // a button pressed
    Purchase,      // a unit bought in battle
    Refused,       // a purchase pressed without the coins or gems for it
    Land,          // a bought unit lands on the launcher
    Aim,           // a press on the launcher starts aiming
    Shot,          // the unit leaves the launcher
    Rebound,       // a shot unit rebounds off a side edge
    Settle,        // a shot unit comes to rest and takes its cell
    Merge,         // three like units merge
    LevelUp,       // the merged unit reaches its next level
    Dagger,        // a weapon's blow
    Spear,
    Sword,
    BowRelease,    // a bow lets its arrow go
    ArrowHit,      // an arrow strikes
    Pop,           // a unit dies
    Fall,          // a cut-off enemy unit falls
    Coin,          // a coin reaches its counter
    Gem,           // a gem reaches its counter
    WallHit,       // a blow on the wall
    WallCollapse,  // the wall falls
    Danger,        // the danger zone's warning
    Victory,
    Defeat,
    TutorialPanel, // a tutorial panel shows
    Unlock,        // a unit kind bought in the store
    Upgrade,       // an upgrade, a merge unlock or a price upgrade bought in the menu
    Star1,         // the victory panel fills its first, second and third earned star
    Star2,
    Star3,
    Chest,         // a star chest opens
};

class GameSounds {
public:
    static const char* Name(Cue cue);
    static void Play(Cue cue);
};

}  // namespace game
