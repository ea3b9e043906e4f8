/*
 * Plays a range of levels several times over and boils the results down to one row per level. Run
 * numbers the battles as tasks for a process pool, and a task calls PlayBattle, which simulates
 * one battle in its own world and data folder. The result crosses the process boundary as text,
 * through ToText and FromText. Summarise then counts the outcomes and takes medians, and Table
 * prints them. A battle starts out as Failed and changes only when the simulation reaches an end
 * or a time limit.
 */
#include "game/autoplay/BalanceRunner.h"

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/content/Content.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/ProcessPool.h"
#include "game/frame/SaveWriterModule.h"
#include "engine/platform/Storage.h"
#include "engine/world/World.h"
#include "game/autoplay/AutoPlayer.h"
#include "game/autoplay/ScratchFolder.h"
#include "game/frame/GameManager.h"
#include "game/frame/GameWorldDef.h"
#include "game/frame/StateHash.h"
#include "game/frame/SaveSystem.h"
#include "game/hud/UIManager.h"

namespace game {

namespace {

// The battle advances by this fixed step however long a frame really takes, so a 600 s limit comes
// to about 36000 frames.
constexpr float kFrame = 1.0f / 60.0f;

template <class T>
T* First(engine::Scene& scene) {
    for (const auto& e : scene.Entities())
        if (T* t = e->GetComponent<T>()) return t;
    return nullptr;
}

// Takes its list by value, so sorting leaves the caller's order alone. An even count averages the
// middle pair, and with int the half is dropped: {3, 4} gives 3. An empty list gives zero.
template <class T>
T Median(std::vector<T> values) {
    if (values.empty()) return T{};
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Failed leaves the switch for the last return, which also catches a number outside the enum that
// FromText may have cast.
const char* OutcomeText(BalanceRunner::Outcome o) {
    switch (o) {
        case BalanceRunner::Outcome::Win: return "win";
        case BalanceRunner::Outcome::Loss: return "loss";
        case BalanceRunner::Outcome::Timeout: return "timeout";
        case BalanceRunner::Outcome::Failed: break;
    }
    return "not played";
}

}  // namespace

const std::vector<BalanceRunner::Unlock>& BalanceRunner::UnlockPlan() {
    // The store's order of prices (gems): Spear 200, Sword 300, Ranger 400, Shield 500, Money 100
    // (no weapon, bought late), Ultra 600; a merge unlock costs 150-500 more. A player who spends
    // the gems of about two battles per kind gets one new kind every other battle and its merge the
    // battle after. Dagger comes with the first battle, able to merge.
    static const std::vector<Unlock> plan = {
        {BubbleType::Dagger, 1, 1}, {BubbleType::Spear, 2, 3},  {BubbleType::Sword, 4, 5},
        {BubbleType::Ranger, 6, 7}, {BubbleType::Shield, 8, 9}, {BubbleType::Money, 10, 11},
        {BubbleType::Ultra, 12, 13},
    };
    return plan;
}

// Starts from the template and changes only what depends on the level. A unit whose kind is not in
// the unlock plan keeps the template's flags.
SaveData BalanceRunner::StartingSave(int level) {
    SaveData save = SaveSystem::LoadTemplate();
    for (UnitSaveData& unit : save.playerData.unitsList) {
        for (const Unlock& u : UnlockPlan()) {
            if (u.kind != unit.bubbleType) continue;
            // Both bounds are inclusive. At level 4 Sword is unlocked (4 >= 4) but cannot merge
            // yet (4 < 5), while Spear can do both.
            unit.isUnlocked = level >= u.unlockedAt;
            unit.unitMergeData.canMerge = level >= u.mergesFrom;
        }
    }
    LevelSaveData& progress = save.playerData.levelSaveData;
    progress.levelIndex = level;
    progress.fakeLevel = level;
    save.finishedTutorial = level > 1;
    return save;
}

// Returns a result in every case. Where the battle cannot be played, only `problem` is filled in
// and the outcome stays Failed.
BalanceRunner::Battle BalanceRunner::PlayBattle(int level, unsigned seed, float timeoutSeconds, bool watched) {
    Battle battle;
    ScratchFolder folder;
    if (folder.path.empty()) {
        battle.problem = "cannot make a scratch data folder";
        return battle;
    }

    engine::LogCapture log;
    // Switched on before the block that holds the save writer and off again after it, when the
    // writer and the world are gone but the folder still exists.
    SaveSystem::SetBackgroundWrites(true);
    {
        SaveWriterModule saveWriter;
        AutoPlayer player(AutoPlayer::Human(), seed);
        player.playOn = false;
        engine::WorldDef def = GameWorldDef();
        def.dataFolder = folder.path;
        def.seed = seed;
        // The world gets plain pointers, so both modules are declared before it and are destroyed
        // after it.
        def.modules = {&saveWriter, &player};
        def.watched = watched;
        engine::World world(def);

        std::vector<std::string> errors;
        const std::string sceneName = "Level " + std::to_string(level);
        // A branch runs only if the checks before it passed, and the first failure names the
        // problem. The prepared save must be on disk before LoadSaveData reads it, and the build
        // list must be registered before a scene is looked up by name.
        if (!world.Problem().empty()) {
            battle.problem = "cannot make a scratch data folder";
        } else if (!engine::Storage::WriteText(SaveSystem::SavePath(), SaveSystem::ToJson(StartingSave(level)))) {
            battle.problem = "cannot write the prepared save";
        } else if (!engine::Content::RegisterBuildList(errors)) {
            battle.problem = errors.empty() ? "the build list cannot be read" : errors.front();
        } else if (const int index = engine::SceneManager::IndexOf(sceneName); index < 0) {
            battle.problem = "no scene \"" + sceneName + "\" in the build list";
        } else {
            SaveSystem::LoadSaveData();  // the template, then the prepared file over it
            if (!engine::SceneManager::LoadSceneNow(index) || !engine::SceneManager::ActiveScene()) {
                battle.problem = "scene \"" + sceneName + "\" does not load";
            } else {
                engine::Scene* scene = engine::SceneManager::ActiveScene();
                GameManager* game = First<GameManager>(*scene);
                UIManager* hud = First<UIManager>(*scene);
                if (!game) battle.problem = "scene \"" + sceneName + "\" has no GameManager";
                // Time standing still for a long while (a tutorial step nobody closes) ends it too.
                const float realLimit = 2.0f * timeoutSeconds + 60.0f;
                // Stops on the game clock or on the unscaled one. With a timeout of 600 the second
                // limit is 2 * 600 + 60 = 1260 seconds, which still runs out while game time is
                // paused.
                while (game) {
                    world.Frame(kFrame);
                    // Checked before `game` is read, because that pointer belongs to the
                    // remembered scene.
                    if (engine::SceneManager::ActiveScene() != scene) {
                        battle.problem = "the battle scene was left before the battle ended";
                        break;
                    }
                    // Tested before the time limits, so a battle decided on the very frame the
                    // time runs out still counts as a win or loss.
                    if (game->isGameOver) {
                        battle.outcome = game->win ? Outcome::Win : Outcome::Loss;
                        battle.seconds = engine::Time::Elapsed();
                        battle.gems = hud ? hud->collectedGems : 0;
                        break;
                    }
                    if (engine::Time::Elapsed() >= timeoutSeconds || engine::Time::UnscaledElapsed() >= realLimit) {
                        battle.outcome = Outcome::Timeout;
                        battle.seconds = engine::Time::Elapsed();
                        battle.gems = hud ? hud->collectedGems : 0;
                        break;
                    }
                }
                battle.shots = player.GetStats().shots;
                battle.stateHash = StateHash::Compute(scene);
            }
        }
    }
    SaveSystem::SetBackgroundWrites(false);  // the scratch folder goes next
    // An error does not change the outcome: a won battle can carry a problem too. A problem found
    // earlier is kept over the logged ones.
    for (const auto& line : log.Lines()) {
        if (line.level == engine::LogLevel::Warning) ++battle.warnings;
        if (line.level != engine::LogLevel::Error) continue;
        ++battle.errors;
        if (battle.problem.empty()) battle.problem = line.text;
    }
    return battle;
}

// Failed battles are counted but stay out of the medians. Timeouts give their gems and shots but
// not their length, which would only repeat the limit: wins of 40 s and 60 s plus a timeout at 600
// s give a median of 50 s.
BalanceRunner::Level BalanceRunner::Summarise(int level, const std::vector<Battle>& battles) {
    Level s;
    s.level = level;
    std::vector<float> seconds;
    std::vector<int> gems, shots;
    for (const Battle& b : battles) {
        switch (b.outcome) {
            case Outcome::Win: ++s.wins; break;
            case Outcome::Loss: ++s.losses; break;
            case Outcome::Timeout: ++s.timeouts; break;
            case Outcome::Failed: ++s.failed; break;
        }
        s.warnings += b.warnings;
        s.errors += b.errors;
        if (s.problem.empty()) s.problem = b.problem;
        if (b.outcome == Outcome::Failed) continue;
        if (b.outcome != Outcome::Timeout) seconds.push_back(b.seconds);
        gems.push_back(b.gems);
        shots.push_back(b.shots);
    }
    s.medianSeconds = Median(seconds);
    s.medianGems = Median(gems);
    s.medianShots = Median(shots);
    return s;
}

// The outcome travels as its enum number, so writer and reader must agree on the enum's order. The
// state hash is not written, and a battle read back has 0 there.
std::string BalanceRunner::ToText(const Battle& b) {
    const nlohmann::json j = {{"outcome", static_cast<int>(b.outcome)}, {"seconds", b.seconds}, {"gems", b.gems},
                              {"shots", b.shots}, {"warnings", b.warnings}, {"errors", b.errors},
                              {"problem", b.problem}};
    return j.dump();
}

// Parsing is told not to throw, so empty or broken text gives a value that is no object and ends
// as a Failed battle. Missing keys fall back to defaults.
BalanceRunner::Battle BalanceRunner::FromText(const std::string& text) {
    Battle b;
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_object()) {
        b.problem = "the battle's process gave no result";
        return b;
    }
    b.outcome = static_cast<Outcome>(j.value("outcome", static_cast<int>(Outcome::Failed)));
    b.seconds = j.value("seconds", 0.0f);
    b.gems = j.value("gems", 0);
    b.shots = j.value("shots", 0);
    b.warnings = j.value("warnings", 0);
    b.errors = j.value("errors", 0);
    b.problem = j.value("problem", std::string());
    return b;
}

std::vector<BalanceRunner::Level> BalanceRunner::Run(const Options& options, std::FILE* progress) {
    const int levelCount = options.lastLevel - options.firstLevel + 1;
    const int count = levelCount * options.runs;
    // Tasks run through the runs of one level before the next. With first level 3 and 4 runs, task
    // 9 is level 3 + 9 / 4 = 5, run 9 % 4 = 1.
    auto levelOf = [&](int task) { return options.firstLevel + task / options.runs; };
    auto runOf = [&](int task) { return task % options.runs; };
    auto play = [&](int task) {
        const int level = levelOf(task);
        // The seed depends on level and run, not on which process plays the task or when. Base
        // seed 1, level 5, run 1 gives 1 + 4000 + 1 = 4002; levels start 1000 apart, so more than
        // 1000 runs would reuse the next level's seeds.
        return ToText(PlayBattle(level, RunSeed(options.seed, level, runOf(task)), options.timeoutSeconds));
    };
    auto report = [&](int task, const engine::ProcessPool::Result& result) {
        if (!progress) return;
        const int level = levelOf(task);
        const Battle b = result.ok ? FromText(result.text) : Battle{};
        std::fprintf(progress, "Level %d run %d (seed %u): %s after %.1f s, %d shots, %d gems%s%s\n", level,
                     runOf(task) + 1, RunSeed(options.seed, level, runOf(task)), OutcomeText(b.outcome), b.seconds,
                     b.shots, b.gems, b.problem.empty() && result.ok ? "" : " - ",
                     result.ok ? b.problem.c_str() : "its process died");
        std::fflush(progress);
    };
    const std::vector<engine::ProcessPool::Result> results =
        engine::ProcessPool::Run(count, options.jobs, play, report);

    std::vector<Level> levels;
    for (int l = 0; l < levelCount; ++l) {
        std::vector<Battle> battles;
        for (int run = 0; run < options.runs; ++run) {
            // The inverse of levelOf and runOf: results are looked up by task number, not by the
            // order in which battles finished.
            const engine::ProcessPool::Result& result = results[static_cast<size_t>(l * options.runs + run)];
            Battle b = FromText(result.text);
            if (!result.ok) b.problem = "its process died";
            battles.push_back(b);
            // A level that cannot be played at all counts once.
            if (b.outcome == Outcome::Failed && b.errors == 0) break;
        }
        levels.push_back(Summarise(options.firstLevel + l, battles));
    }
    return levels;
}

std::string BalanceRunner::Table(const std::vector<Level>& levels) {
    std::string out =
        "| battle | wins | losses | timeouts | median length (s) | median shots | median gems |\n"
        "|---|---:|---:|---:|---:|---:|---:|\n";
    char row[256];
    for (const Level& l : levels) {
        // With no battle played to an end or a timeout the medians would be bare zeros, so the row
        // gives the reason instead.
        if (l.wins + l.losses + l.timeouts == 0) {
            std::snprintf(row, sizeof row, "| Level %d | not played: %s | | | | | |\n", l.level, l.problem.c_str());
        } else {
            std::snprintf(row, sizeof row, "| Level %d | %d | %d | %d | %.1f | %d | %d |\n", l.level, l.wins, l.losses,
                          l.timeouts, l.medianSeconds, l.medianShots, l.medianGems);
        }
        out += row;
    }
    return out;
}

}  // namespace game
