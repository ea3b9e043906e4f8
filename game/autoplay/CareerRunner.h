#pragma once
#include <cstdio>
#include <string>
#include <vector>

namespace game {

// Plays a whole career headless with the built-in player: from a fresh save, through the first-run
// tutorial, the end panels, the main menu and the next battle, exactly as the game routes a player,
// acting only through the pointer (docs/balance.md). A lost battle is played again from the menu.
class CareerRunner {
public:
    enum class Policy { Spend, Hoard };
    struct Options {
        int battles = 1;
        Policy policy = Policy::Spend;
        unsigned seed = 1;
        int forbidden = -1;             // a kind (BubbleType value) the player may not buy, or -1
        float timeoutSeconds = 600.0f;  // simulated seconds a battle may last
    };

    enum class Outcome { Win, Loss, Timeout };
    struct Row {
        int battle = 0;     // 1, 2, ... in the order played
        int fakeLevel = 0;  // the shown battle number
        Outcome outcome = Outcome::Loss;
        float seconds = 0.0f;  // game seconds from the scene load to the end
        int shots = 0;
        int coinsLeft = 0;    // money not spent when the battle ended
        int dearestSlot = 0;  // the highest base price among the slots it showed
        int gemsAfter = 0;    // on coming back to the menu
        std::vector<std::string> bought;  // in the menu after the battle
        // The longest idle stretch in game seconds: the launcher empty, no shot in flight, no slot of a
        // fighting kind affordable (the money unit cannot fight), and the battle going on.
        float idleSeconds = 0.0f;
        int stars = 0;        // earned by the battle (0 when lost)
    };
    // The course of a career: how often new battles fall at the first try, where it stalled longest
    // and how many battles left the player with nothing to do.
    struct Curve {
        int firstMeetings = 0;  // battle numbers met for the first time
        int firstTryWins = 0;   // of them, won at the first attempt
        int longestStreak = 0;  // the most losses in a row at one battle number
        int streakBattle = 0;   // that battle number
        int idleBattles = 0;    // battles with an idle stretch of kIdleBattleSeconds or more
    };
    static constexpr float kIdleBattleSeconds = 20.0f;
    struct Career {
        unsigned seed = 0;
        std::vector<Row> rows;
        int won = 0;
        int lost = 0;
        int furthest = 0;  // the highest shown battle number won
        int starsEarned = 0;    // in the battles won
        int starsPossible = 0;  // three for every battle won
        float medianSeconds = 0.0f;
        int kindsOwned = 0;
        int gemsSpent = 0;
        std::string problem;  // why it stopped early
    };

    static Career Play(const Options& options);
    // The totals, from the rows (and the kinds owned and gems spent, which the rows do not hold).
    static void Summarise(Career& career);

    // A career as text and back (how a career's process reports it).
    static std::string ToText(const Career& career);
    static Career FromText(const std::string& text);

    // The rows as a Markdown table, and the one-line summary:
    // "Career: N battles, W won, L lost, furthest battle F, median length X s, K kinds owned, G gems spent".
    static std::string Table(const Career& career);
    static std::string SummaryLine(const Career& career);
    // "Curve: first-try wins F/T, longest losing streak S at battle B, idle battles I".
    static Curve CurveOf(const Career& career);
    static std::string CurveLine(const Career& career);
    // "Stars: E of P": stars earned of those possible in the battles won.
    static std::string StarsLine(const Career& career);
    // Careers of seeds S, S+1, ..., `jobs` at a time; `progress` (may be null) gets a line per career.
    static std::vector<Career> PlayMany(const Options& options, int careers, int jobs, std::FILE* progress);
    // One line per career and the figures the balance aims are stated in.
    static std::string Overview(const std::vector<Career>& careers);
};

}  // namespace game
