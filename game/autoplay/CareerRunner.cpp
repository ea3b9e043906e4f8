/*
 * Plays whole careers in a headless world and reduces them to rows, totals and text. Play steps
 * the world one fixed frame at a time; an AutoPlayer module does the acting, while Play watches
 * the active scene and keeps one Row per battle. Summarise then derives the totals from the rows.
 * PlayMany runs Play through a process pool, so a career comes back as the JSON of ToText and
 * FromText rebuilds it. Play works through shared static state, such as the save data and the
 * active scene, so careers that run side by side need separate processes.
 */
#include "game/autoplay/CareerRunner.h"

#include <algorithm>
#include <memory>

#include <nlohmann/json.hpp>

#include "engine/content/Content.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/ProcessPool.h"
#include "engine/platform/Storage.h"
#include "engine/world/World.h"
#include "game/autoplay/AutoPlayer.h"
#include "game/autoplay/ScratchFolder.h"
#include "game/campaign/BattleStarsController.h"
#include "game/frame/GameManager.h"
#include "game/frame/GameWorldDef.h"
#include "game/frame/SaveSystem.h"
#include "game/frame/SaveWriterModule.h"
#include "game/frame/Startup.h"
#include "game/grid/BubblesManager.h"
#include "game/hud/UIManager.h"
#include "game/hud/UnitUIGamePlaySlotController.h"
#include "game/shooting/ShooterController.h"
#include "game/units/BubbleController.h"

namespace game {

namespace {

// A fixed step handed to the world, not one measured from a clock, so the course of a career does
// not depend on how fast the machine computes its frames.
constexpr float kFrame = 1.0f / 60.0f;
// Real seconds without a new scene after which the career is given up (a screen nobody can leave).
constexpr float kStuckSeconds = 1800.0f;

// Goes through the entities in scene order and gives null when none has the component. The pointer
// is only borrowed from the scene, so Play looks its components up again after each load.
template <class T>
T* First(engine::Scene& scene) {
    for (const auto& e : scene.Entities())
        if (T* t = e->GetComponent<T>()) return t;
    return nullptr;
}

const char* OutcomeText(CareerRunner::Outcome o) {
    switch (o) {
        case CareerRunner::Outcome::Win: return "won";
        case CareerRunner::Outcome::Loss: return "lost";
        case CareerRunner::Outcome::Timeout: return "timeout";
    }
    // Reached only by a value outside the enum, which a cast from an integer, as in FromText, can
    // produce.
    return "?";
}

// Takes the base price, unlike FighterAffordable, which compares the money with the current price.
// With no slot shown the result is 0, and Overview leaves such rows out of its coin share.
int DearestSlot(const UIManager& hud) {
    int dearest = 0;
    for (const UnitUIGamePlaySlotController* slot : hud.unitUISlots)
        if (slot && slot->GetEntity().ActiveInHierarchy()) dearest = std::max(dearest, slot->originalPrice);
    return dearest;
}

// Whether a fighting kind's slot is shown and affordable (the money unit cannot fight).
bool FighterAffordable(const UIManager& hud) {
    for (const UnitUIGamePlaySlotController* slot : hud.unitUISlots)
        if (slot && slot->bubbleType != BubbleType::Money && slot->GetEntity().ActiveInHierarchy() &&
            hud.money >= slot->price)
            return true;
    return false;
}

// A scene without a registry counts as having no shot in flight, so the caller need not check for
// null.
bool ShotInFlight(const BubblesManager* registry) {
    if (!registry) return false;
    for (const BubbleController* unit : registry->playerUnits)
        if (unit && unit->isShot) return true;
    return false;
}

int Gems() { return SaveSystem::saveData.playerData.playerCurrencySaveData.currentGems; }

}  // namespace

CareerRunner::Career CareerRunner::Play(const Options& options) {
    Career career;
    career.seed = options.seed;
    // Declared before the world's block, so the folder is removed only after the world that saves
    // into it is gone and background writes are off.
    ScratchFolder folder;
    if (folder.path.empty()) {
        career.problem = "cannot make a scratch data folder";
        return career;
    }

    // The log is looked through and emptied after every battle, so a long career's memory stays flat.
    engine::LogCapture log;
    std::string firstError;
    // Keeps only the first error of the whole career, because firstError outlives each call. The
    // log is cleared every time, whether or not an error was found.
    auto takeErrors = [&log, &firstError] {
        for (const auto& line : log.Lines()) {
            if (line.level != engine::LogLevel::Error || !firstError.empty()) continue;
            firstError = line.text;
        }
        log.Clear();
    };
    SaveSystem::SetBackgroundWrites(true);
    {
        // The world is given pointers to these two modules, so both are declared before it and
        // outlive it. The enclosing block ends all three before background writes are switched
        // off.
        SaveWriterModule saveWriter;
        AutoPlayer player(AutoPlayer::Human(), options.seed);
        player.spend = options.policy == Policy::Spend;
        player.forbidden = options.forbidden;
        engine::WorldDef def = GameWorldDef();
        def.dataFolder = folder.path;
        def.seed = options.seed;
        def.modules = {&saveWriter, &player};
        def.watched = false;  // headless, and nothing is drawn
        engine::World world(def);
        game::InstallStartup();

        std::vector<std::string> errors;
        // Each step is tried only when the one before it worked. Any problem set here also keeps
        // the frame loop below from starting, so the career returns with no rows.
        if (!world.Problem().empty()) {
            career.problem = "cannot make a scratch data folder";
        } else if (!engine::Content::RegisterBuildList(errors)) {
            career.problem = errors.empty() ? "the build list cannot be read" : errors.front();
        } else if (!engine::SceneManager::LoadSceneNow(0)) {
            career.problem = "the first scene does not load";
        }

        // No load count equals -1, so the first pass through the loop treats the starting scene as
        // new and looks up its components.
        int seenLoads = -1;
        GameManager* game = nullptr;
        UIManager* hud = nullptr;
        ShooterController* shooter = nullptr;
        BubblesManager* registry = nullptr;
        bool ended = false;  // the current battle has ended
        bool awaitingMenu = false;
        float startedAt = 0.0f;
        int shotsAtStart = 0;
        float lastLoadAt = 0.0f;
        float idleSince = -1.0f;      // game time the current idle stretch began, or -1
        int purchasesSeen = 0;        // slot taps so far: an icon is on its way to the launcher
        float iconSentAt = -1.0f;
        constexpr float kIconFlight = 1.0f;  // game seconds an icon may take to land
        while (career.problem.empty()) {
            world.Frame(kFrame);
            engine::Scene* scene = engine::SceneManager::ActiveScene();
            if (!scene) {
                career.problem = "no scene is loaded";
                break;
            }
            // A changed load count means that the pointers below belong to a scene that may be
            // gone, so they are replaced before anything uses them. A scene counts as a battle
            // when it has a GameManager.
            if (engine::SceneManager::LoadCount() != seenLoads) {
                seenLoads = engine::SceneManager::LoadCount();
                takeErrors();
                lastLoadAt = engine::Time::UnscaledElapsed();
                game = First<GameManager>(*scene);
                hud = First<UIManager>(*scene);
                shooter = First<ShooterController>(*scene);
                registry = First<BubblesManager>(*scene);
                // The first scene without a GameManager after a battle is taken as the return to
                // the menu. The flag is set only once a battle has ended, so there is a row to
                // write to.
                if (awaitingMenu && !game) {
                    career.rows.back().gemsAfter = Gems();
                    awaitingMenu = false;
                }
                if (game) {
                    // A battle starts: what was bought since the last one belongs to that one's row.
                    if (!career.rows.empty()) career.rows.back().bought = player.TakePurchases();
                    // Checked after the purchases are stored, so the shopping that follows the
                    // last battle is included. With battles = 3 the loop goes on until a fourth
                    // battle scene loads, then stops without adding a row for it.
                    if (static_cast<int>(career.rows.size()) >= options.battles) break;
                    Row row;
                    row.battle = static_cast<int>(career.rows.size()) + 1;
                    row.fakeLevel = SaveSystem::saveData.playerData.levelSaveData.fakeLevel;
                    career.rows.push_back(row);
                    ended = false;
                    startedAt = engine::Time::Elapsed();
                    // The player's counters run through the whole career, so a battle's shots are
                    // a difference: 40 at the start and 65 at the end give 25.
                    shotsAtStart = player.GetStats().shots;
                    idleSince = -1.0f;
                    iconSentAt = -1.0f;
                    purchasesSeen = player.GetStats().purchases;
                }
            }
            if (engine::Time::UnscaledElapsed() - lastLoadAt > kStuckSeconds) {
                career.problem = "stuck in \"" + scene->Name() + "\"";
                break;
            }
            // Outside a battle there is nothing to measure. After a battle has ended the frames
            // still go on, which lets the player get through the panels and the menu to the next
            // one.
            if (!game || ended) continue;
            Row& row = career.rows.back();
            const float now = engine::Time::Elapsed();
            const float seconds = now - startedAt;
            // A rise in the purchase count starts the icon's flight. Until the icon lands the
            // launcher is empty and the money may not cover another unit, which would otherwise
            // pass for idleness. An icon sent at 12.0 holds that off until 13.0, or until the
            // launcher is loaded.
            if (player.GetStats().purchases != purchasesSeen) {
                purchasesSeen = player.GetStats().purchases;
                iconSentAt = now;
            }
            const bool loaded = shooter && shooter->GetBubble();
            if (loaded) iconSentAt = -1.0f;
            const bool iconOnItsWay = iconSentAt >= 0.0f && now - iconSentAt < kIconFlight;
            // All conditions must hold in the same frame, and without a HUD a battle is never
            // idle, since nothing can be said about what is affordable.
            const bool idle = !game->isGameOver && !loaded && !iconOnItsWay && !ShotInFlight(registry) && hud &&
                              !FighterAffordable(*hud);
            if (!idle) {
                idleSince = -1.0f;
            } else {
                if (idleSince < 0.0f) idleSince = now;
                // Keeps the longest single stretch, not the sum: idle from 30 to 38 and again from
                // 50 to 55 leaves 8 seconds.
                row.idleSeconds = std::max(row.idleSeconds, now - idleSince);
            }
            // The game's own end takes precedence over the time limit, so a battle decided in the
            // very frame that reaches the limit is still a win or a loss.
            if (game->isGameOver || seconds >= options.timeoutSeconds) {
                row.outcome = !game->isGameOver ? Outcome::Timeout : game->win ? Outcome::Win : Outcome::Loss;
                row.seconds = seconds;
                row.shots = player.GetStats().shots - shotsAtStart;
                row.coinsLeft = hud ? hud->money : 0;
                row.dearestSlot = hud ? DearestSlot(*hud) : 0;
                row.stars = BattleStarsController::e_GetBattleStars.InvokeIfServed().Count();
                ended = true;
                awaitingMenu = true;
                // A timeout ends the whole career, because the battle is still running and the way
                // to the next one leads through its end. The row stays, and Summarise counts it as
                // lost.
                if (row.outcome == Outcome::Timeout) {
                    career.problem = "battle " + std::to_string(row.battle) + " did not end";
                    break;
                }
            }
        }
        // The menu after the last battle has been shopped in (or the career stopped early).
        if (!career.rows.empty() && career.rows.back().bought.empty()) career.rows.back().bought = player.TakePurchases();
        // Read inside the block, while the player that holds the statistics still exists.
        career.gemsSpent = player.GetStats().gemsSpent;
        for (const UnitSaveData& unit : SaveSystem::saveData.playerData.unitsList)
            if (unit.isUnlocked) ++career.kindsOwned;
    }
    SaveSystem::SetBackgroundWrites(false);  // the scratch folder goes next
    // The capture outlives the world, so this also collects errors logged since the last scene
    // load and while the world was shut down.
    takeErrors();
    // A reason for stopping early outranks a logged error. A career that played all its battles
    // can therefore still carry a problem.
    if (career.problem.empty()) career.problem = firstError;
    Summarise(career);
    return career;
}

// Sets every total afresh, so it can be called again on the same career. Anything but a win counts
// as lost, timeouts included, and stars, both earned and possible, come from won battles only.
void CareerRunner::Summarise(Career& career) {
    career.won = career.lost = career.furthest = career.starsEarned = career.starsPossible = 0;
    std::vector<float> seconds;
    for (const Row& r : career.rows) {
        if (r.outcome == Outcome::Win) {
            ++career.won;
            career.starsEarned += r.stars;
            career.starsPossible += StarRules::kMaxStars;
            career.furthest = std::max(career.furthest, r.fakeLevel);
        } else {
            ++career.lost;
        }
        seconds.push_back(r.seconds);
    }
    career.medianSeconds = 0.0f;
    if (!seconds.empty()) {
        std::sort(seconds.begin(), seconds.end());
        const size_t n = seconds.size();
        // The middle value, or the mean of the two middle ones: 40, 50, 70 give 50, and 40, 50,
        // 70, 90 give (50 + 70) / 2 = 60.
        career.medianSeconds = n % 2 ? seconds[n / 2] : (seconds[n / 2 - 1] + seconds[n / 2]) / 2.0f;
    }
}

// Leaves out the totals that Summarise can work out from the rows. The keys must match those
// FromText reads, and the outcome travels as its enum number, so the order of Outcome is part of
// the format.
std::string CareerRunner::ToText(const Career& career) {
    nlohmann::json rows = nlohmann::json::array();
    for (const Row& r : career.rows)
        rows.push_back({{"battle", r.battle}, {"fakeLevel", r.fakeLevel}, {"outcome", static_cast<int>(r.outcome)},
                        {"seconds", r.seconds}, {"shots", r.shots}, {"coinsLeft", r.coinsLeft},
                        {"dearestSlot", r.dearestSlot}, {"gemsAfter", r.gemsAfter}, {"bought", r.bought}, {"stars", r.stars},
                        {"idle", r.idleSeconds}});
    const nlohmann::json j = {{"seed", career.seed},           {"rows", rows},
                              {"kindsOwned", career.kindsOwned}, {"gemsSpent", career.gemsSpent},
                              {"problem", career.problem}};
    return j.dump();
}

CareerRunner::Career CareerRunner::FromText(const std::string& text) {
    Career career;
    // Parsing with exceptions off turns broken text into a discarded value, which is not an
    // object, so it ends in the problem below instead of a throw.
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_object()) {
        career.problem = "the career's process gave no result";
        return career;
    }
    career.seed = j.value("seed", 0u);
    career.kindsOwned = j.value("kindsOwned", 0);
    career.gemsSpent = j.value("gemsSpent", 0);
    career.problem = j.value("problem", std::string());
    if (j.contains("rows") && j["rows"].is_array()) {
        for (const auto& r : j["rows"]) {
            Row row;
            row.battle = r.value("battle", 0);
            row.fakeLevel = r.value("fakeLevel", 0);
            // The fallback 1 is Outcome::Loss, the same default a Row has.
            row.outcome = static_cast<Outcome>(r.value("outcome", 1));
            row.seconds = r.value("seconds", 0.0f);
            row.shots = r.value("shots", 0);
            row.coinsLeft = r.value("coinsLeft", 0);
            row.dearestSlot = r.value("dearestSlot", 0);
            row.gemsAfter = r.value("gemsAfter", 0);
            row.bought = r.value("bought", std::vector<std::string>());
            row.stars = r.value("stars", 0);
            row.idleSeconds = r.value("idle", 0.0f);
            career.rows.push_back(row);
        }
    }
    // Needs the rows complete, since the totals are not in the text.
    Summarise(career);
    return career;
}

std::string CareerRunner::Table(const Career& career) {
    std::string out =
        "| battle | level | result | length (s) | shots | coins left | dearest slot | gems after | bought | stars | idle (s) |\n"
        "|---:|---:|---|---:|---:|---:|---:|---:|---|---:|---:|\n";
    char line[256];
    for (const Row& r : career.rows) {
        std::string bought;
        for (const std::string& b : r.bought) bought += (bought.empty() ? "" : ", ") + b;
        // Only numbers and the short outcome word go through the fixed buffer. The list of
        // purchases has no set length, so it is appended as a string.
        std::snprintf(line, sizeof line, "| %d | %d | %s | %.1f | %d | %d | %d | %d | ", r.battle, r.fakeLevel,
                      OutcomeText(r.outcome), r.seconds, r.shots, r.coinsLeft, r.dearestSlot, r.gemsAfter);
        out += line + (bought.empty() ? std::string("-") : bought) + " | " + std::to_string(r.stars) + " | ";
        std::snprintf(line, sizeof line, "%.1f |\n", r.idleSeconds);
        out += line;
    }
    return out;
}

std::string CareerRunner::SummaryLine(const Career& c) {
    char line[256];
    std::snprintf(line, sizeof line,
                  "Career: %d battles, %d won, %d lost, furthest battle %d, median length %.1f s, %d kinds owned, %d "
                  "gems spent",
                  static_cast<int>(c.rows.size()), c.won, c.lost, c.furthest, c.medianSeconds, c.kindsOwned,
                  c.gemsSpent);
    return line;
}

// Relies on the rows being in the order played. Battles 1 won, 2 lost, 2 lost, 2 won, 3 won give
// three first meetings, two first-try wins and a longest streak of 2 at battle 2.
CareerRunner::Curve CareerRunner::CurveOf(const Career& career) {
    Curve curve;
    int lastBattle = 0;  // rows go on at one battle number until it is won
    int streak = 0;
    for (const Row& r : career.rows) {
        const bool first = r.fakeLevel != lastBattle;
        if (first) {
            ++curve.firstMeetings;
            streak = 0;
            if (r.outcome == Outcome::Win) ++curve.firstTryWins;
        }
        lastBattle = r.fakeLevel;
        streak = r.outcome == Outcome::Win ? 0 : streak + 1;
        // The strict comparison keeps the earliest battle when two streaks are equally long.
        if (streak > curve.longestStreak) {
            curve.longestStreak = streak;
            curve.streakBattle = r.fakeLevel;
        }
        if (r.idleSeconds >= kIdleBattleSeconds) ++curve.idleBattles;
    }
    return curve;
}

std::string CareerRunner::CurveLine(const Career& career) {
    const Curve c = CurveOf(career);
    char line[256];
    std::snprintf(line, sizeof line, "Curve: first-try wins %d/%d, longest losing streak %d at battle %d, idle battles %d",
                  c.firstTryWins, c.firstMeetings, c.longestStreak, c.streakBattle, c.idleBattles);
    return line;
}

std::string CareerRunner::StarsLine(const Career& c) {
    return "Stars: " + std::to_string(c.starsEarned) + " of " + std::to_string(c.starsPossible);
}

// The work function returns text because that is all a career's process hands back. Both the
// progress lines and the returned careers are rebuilt from it.
std::vector<CareerRunner::Career> CareerRunner::PlayMany(const Options& options, int careers, int jobs,
                                                         std::FILE* progress) {
    auto play = [&](int i) {
        Options o = options;
        // Only the seed differs between careers: a base seed of 5 gives the career with i = 2 the
        // seed 7.
        o.seed = options.seed + static_cast<unsigned>(i);
        return ToText(Play(o));
    };
    auto report = [&](int i, const engine::ProcessPool::Result& result) {
        if (!progress) return;
        const Career c = FromText(result.text);
        // The dash and the reason appear only for a career that had a problem or whose process
        // failed; otherwise the line ends after the summary.
        std::fprintf(progress, "seed %u: %s%s%s\n", options.seed + static_cast<unsigned>(i), SummaryLine(c).c_str(),
                     c.problem.empty() && result.ok ? "" : " - ", result.ok ? c.problem.c_str() : "its process died");
        std::fflush(progress);
    };
    std::vector<Career> out;
    for (const auto& result : engine::ProcessPool::Run(careers, jobs, play, report)) {
        Career c = FromText(result.text);
        // Replaces whatever problem the text gave, so a failed process is reported as such and not
        // as a missing result.
        if (!result.ok) c.problem = "its process died";
        out.push_back(c);
    }
    return out;
}

std::string CareerRunner::Overview(const std::vector<Career>& careers) {
    std::string out =
        "| seed | battles | won | lost | furthest battle | median length (s) | kinds owned | gems spent |\n"
        "|---:|---:|---:|---:|---:|---:|---:|---:|\n";
    char line[256];
    int battles = 0, won = 0;
    std::vector<float> seconds, coinShare;
    for (const Career& c : careers) {
        std::snprintf(line, sizeof line, "| %u | %d | %d | %d | %d | %.1f | %d | %d |\n", c.seed,
                      static_cast<int>(c.rows.size()), c.won, c.lost, c.furthest, c.medianSeconds, c.kindsOwned,
                      c.gemsSpent);
        out += line;
        battles += static_cast<int>(c.rows.size());
        won += c.won;
        for (const Row& r : c.rows) {
            seconds.push_back(r.seconds);
            // Coins left are measured against the dearest slot, so 150 coins with a slot of 100
            // count as 1.5. Rows without a slot price are skipped, as they would divide by zero.
            if (r.dearestSlot > 0) coinShare.push_back(static_cast<float>(r.coinsLeft) / static_cast<float>(r.dearestSlot));
        }
    }
    // Takes its list by value, so sorting leaves the caller's order alone. It is applied to the
    // battles of all careers pooled together, not to the careers' own medians.
    auto median = [](std::vector<float> v) {
        if (v.empty()) return 0.0f;
        std::sort(v.begin(), v.end());
        const size_t n = v.size();
        return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2.0f;
    };
    // Both ends start from the first career, since a minimum starting at 0 would stay there.
    // Furthest battles of 12, 9 and 15 give 9-15.
    int furthestMin = careers.empty() ? 0 : careers.front().furthest, furthestMax = furthestMin;
    for (const Career& c : careers) {
        furthestMin = std::min(furthestMin, c.furthest);
        furthestMax = std::max(furthestMax, c.furthest);
    }
    // The 100.0 makes the division a floating-point one, so 7 won of 12 prints as 58 %, and the
    // check on the count gives 0 when no battle was played.
    std::snprintf(line, sizeof line,
                  "\nAll careers: %d battles, %d won (%.0f %%), furthest battle %d-%d, median length %.1f s, median "
                  "coins left %.2f times the dearest slot\n",
                  battles, won, battles ? 100.0 * won / battles : 0.0, furthestMin, furthestMax, median(seconds),
                  median(coinShare));
    out += line;
    int earned = 0, possible = 0;
    for (const Career& c : careers) {
        earned += c.starsEarned;
        possible += c.starsPossible;
    }
    std::snprintf(line, sizeof line, "All careers' stars: %d of %d (%.0f %%)\n", earned, possible,
                  possible ? 100.0 * earned / possible : 0.0);
    out += line;
    return out;
}

}  // namespace game
