#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "game/frame/SaveData.h"

namespace game {

// Plays battles headless with the built-in player, each in a fresh data folder with a save prepared
// for that battle, and sums up wins, losses and battle lengths per level (docs/balance.md).
class BalanceRunner {
public:
    struct Options {
        int firstLevel = 1;
        int lastLevel = 1;
        int runs = 1;
        unsigned seed = 1;
        float timeoutSeconds = 600.0f;  // simulated seconds
        int jobs = 1;                   // battles played at once, each in a process of its own
    };

    enum class Outcome { Win, Loss, Timeout, Failed };
    struct Battle {
        Outcome outcome = Outcome::Failed;
        float seconds = 0.0f;  // simulated (game) seconds from the scene load to the end
        int gems = 0;          // gems collected in the battle
        int shots = 0;
        int warnings = 0;
        int errors = 0;
        std::string problem;  // why it could not be played, or the first error logged
        std::uint64_t stateHash = 0;  // StateHash of the battle as it ended
    };
    struct Level {
        int level = 0;
        int wins = 0;
        int losses = 0;
        int timeouts = 0;
        int failed = 0;
        float medianSeconds = 0.0f;  // of the battles that ended
        int medianGems = 0;
        int medianShots = 0;
        int warnings = 0;
        int errors = 0;
        std::string problem;
    };

    // The unit kinds a player has unlocked (and may merge) on reaching battle K.
    struct Unlock {
        BubbleType kind;
        int unlockedAt;
        int mergesFrom;
    };
    static const std::vector<Unlock>& UnlockPlan();

    // The save of a player about to play "Level K": the template, the kinds of the unlock plan,
    // no stat or price upgrades, the tutorial finished after the first battle, levelIndex and
    // fakeLevel K (so the enemy power-up for battle K applies).
    static SaveData StartingSave(int level);
    // The seed of run `run` (from 0) of a level.
    static unsigned RunSeed(unsigned seed, int level, int run) { return seed + 1000u * static_cast<unsigned>(level - 1) + static_cast<unsigned>(run); }

    // One battle of "Level K", headless, in a fresh data folder that is removed afterwards; nobody
    // watches it (engine::Audience) unless `watched`.
    static Battle PlayBattle(int level, unsigned seed, float timeoutSeconds, bool watched = false);

    // Every level of the options, `runs` times each; `progress` (may be null) gets a line per battle.
    static std::vector<Level> Run(const Options& options, std::FILE* progress);
    // A battle's result as one line of text and back (how a battle's process reports it).
    static std::string ToText(const Battle& battle);
    static Battle FromText(const std::string& text);
    static Level Summarise(int level, const std::vector<Battle>& battles);
    // The summary as a Markdown table.
    static std::string Table(const std::vector<Level>& levels);
};

}  // namespace game
